// How the field's sentences name a map and its unreadable scripts.
#pragma once

#include "base/Strings.h"

namespace corvath {

inline constexpr std::string_view kUnreadableMap = "its scripts, sprite files or messages cannot be read";

/// What sentences about a map open with. The number's flag bits are left out.
std::string mapName(s32 map);

} // namespace corvath
