// The sample game's small letters: capitals, digits and a stroke five pixels wide and seven high, for the result
// screen, whose lines lie eight pixels apart.
#pragma once

#include "Formats/IndexedPicture.h"

namespace sample {

/// A line of the small letters in palette index `ink` on index 0, six pixels to a character. A character without a
/// small letter is a space.
IndexedPicture drawSmallLettering(std::string_view text, int ink);

} // namespace sample
