// The little that the text code needs of UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace corvath {

/// The bytes (1 to 4) of the character that the text begins with; 0 when it is malformed or cut short. Overlong
/// forms and surrogates pass.
size_t utf8SequenceLength(std::string_view text);

std::string encodeUtf8(char32_t character);

} // namespace corvath
