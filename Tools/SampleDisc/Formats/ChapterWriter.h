// Writes the file of the chapters' titles.
#pragma once

#include "Formats/BuildError.h"

namespace sample {

/// One title for each step of the story, padded to the game's 15 characters.
Bytes writeChapterTitles(const std::vector<std::string>& titles);

} // namespace sample
