// How hard a gear's move strikes: the gear table's byte for the move, scaled under the game's rules by the gear's
// strength percentage.
#pragma once

#include "arena/data/SkirrowArchive.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {

/// Move 0 is the plain blow; moves 1 to 14 are the special moves, whose strengths follow it in the table entry.
s32 moveStrength(const SkirrowGearTableEntry& entry, u8 move, SkirrowRules rules);

} // namespace corvath
