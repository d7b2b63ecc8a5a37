// The numbers by which the game's programs name one another.
#pragma once

#include "base/Types.h"

#include <string_view>

namespace corvath {

/// Scripts can name any number up to 127, so values past Movie occur.
enum class ProgramId : u8 { DebugMenu, Field, Battle, WorldMap, Arena, Menu, Movie };

/// The program's name as sentences use it: "the Field program".
std::string_view programName(ProgramId id);

} // namespace corvath
