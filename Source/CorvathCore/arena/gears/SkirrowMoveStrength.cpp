#include "arena/gears/SkirrowMoveStrength.h"

namespace corvath {

s32 moveStrength(const SkirrowGearTableEntry& entry, u8 move, SkirrowRules rules)
{
    // The plain blow's strength is the last byte of the computer's profile, just before the special moves'.
    const s32 base = move == 0 ? entry.computerProfile[3]
                               : entry.specialStrengths[std::min<size_t>(move - 1u, kSkirrowSpecialMoves - 1)];
    return rules == SkirrowRules::Game ? base * entry.strengthPercent / 100 : base;
}

} // namespace corvath
