// The sample game's letters, for the pictures that have writing on them.
#pragma once

#include "Formats/IndexedPicture.h"

namespace sample {

/// A line of ASCII text in palette index `ink` on index 0, eight pixels to a character.
IndexedPicture drawLettering(std::string_view text, int ink);

} // namespace sample
