// The pad table that Shop, Enter Name and Member Change read their commands from, and whose first eight rows begin
// the gear shop's: the four directions, Cross and Circle as commands 0 to 5 (the directions repeat while held),
// Triangle and Square as 6 and 7, L1, R1, Start and Select as 10, 9, 11 and 12, and L2 matched as no command.
#pragma once

#include "menu/base/MenuModule.h"

#include <array>

namespace corvath {

/// The rows of the directions and the four face buttons, which every module's table begins with.
constexpr size_t kModuleFaceButtonRows = 8;

/// The table with the cue that a direction plays and the one that Circle plays; 0 for none.
constexpr std::array<PadCommandRow, 13> modulePadTable(u8 moveCue, u8 cancelCue)
{
    return {{
        {0x2000, PadCommandRow::PressedOrRepeating, 0, moveCue},
        {0x4000, PadCommandRow::PressedOrRepeating, 1, moveCue},
        {0x8000, PadCommandRow::PressedOrRepeating, 2, moveCue},
        {0x1000, PadCommandRow::PressedOrRepeating, 3, moveCue},
        {0x0020, PadCommandRow::Pressed, 4, 0},
        {0x0040, PadCommandRow::Pressed, 5, cancelCue},
        {0x0080, PadCommandRow::Pressed, 6, 0},
        {0x0010, PadCommandRow::Pressed, 7, 0},
        {0x0004, PadCommandRow::Pressed, 10, 0},
        {0x0008, PadCommandRow::Pressed, 9, 0},
        {0x0800, PadCommandRow::Pressed, 11, 0},
        {0x0100, PadCommandRow::Pressed, 12, 0},
        {0x0001, PadCommandRow::Pressed, kNoPadCommand, 0},
    }};
}

} // namespace corvath
