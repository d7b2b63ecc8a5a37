// The sample game's small letters: capitals, digits, a stroke, a point, a colon, a times sign and the signs five
// pixels wide and seven high, for the result screen and the Menu's numbers, whose lines lie eight pixels apart.
#pragma once

#include "Formats/IndexedPicture.h"

namespace sample {

/// A line of the small letters in palette index `ink` on index 0, six pixels to a character. A character without a
/// small letter, a lower-case one among them, is refused rather than left out of the line, save the space.
IndexedPicture drawSmallLettering(std::string_view text, int ink);

} // namespace sample
