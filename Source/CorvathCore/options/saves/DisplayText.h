// File, folder and content names as the game's message font can show them: one "?" for each character it lacks.
#pragma once

#include <string>
#include <string_view>

namespace corvath {

/// Byte by byte: a UTF-8 character beyond ASCII becomes one "?", '_' a space, and an ASCII character the font lacks
/// "?".
std::string displayText(std::string_view text);

/// `displayText`, cut to `limit` characters ending "..".
std::string displayTextFitted(std::string_view text, size_t limit);

} // namespace corvath
