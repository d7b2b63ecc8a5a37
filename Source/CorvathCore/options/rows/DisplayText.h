// File, folder and mod names as the game's message font can show them: one "?" for each character it lacks.
#pragma once

#include <string>
#include <string_view>

namespace corvath {

/// Each non-ASCII character becomes one "?", an underscore a space, and an ASCII character without a glyph "?".
std::string displayText(std::string_view text);

/// `displayText`, cut to `limit` characters ending "..".
std::string displayTextFitted(std::string_view text, size_t limit);

} // namespace corvath
