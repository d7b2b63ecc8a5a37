// The sample game: a small original game in the real formats.
#pragma once

#include "Formats/DiscBuilder.h"

namespace sample {

/// Adds every area's files, tables and digests to one of the two discs.
void addSampleGame(DiscBuilder& disc);

} // namespace sample
