// The words, numbers and names of script text. The other line-based formats of mods are read the same way.
#pragma once

#include "base/Types.h"

#include <optional>
#include <string_view>

namespace corvath {

using Words = std::vector<std::string_view>;

/// The words of one line, up to its first ';'.
Words splitWords(std::string_view line);

/// An optional '-', then decimal digits or "0x" and hexadecimal ones; none unless it lies in the range.
std::optional<s64> parseScriptNumber(std::string_view word, s64 lowest, s64 highest);

/// A letter or '_', then letters, digits, '_' and '.': a label or definition in script text, a label or message
/// name in a map mod.
bool isMapModName(std::string_view word);

} // namespace corvath
