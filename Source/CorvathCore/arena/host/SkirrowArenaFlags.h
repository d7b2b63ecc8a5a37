// The arena's word in the game state: whether it holds the player's choices, the two vibration switches, the wins a
// match needs, the computer's level, and whether every opponent has been beaten.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct SkirrowSavedChoices {
    std::array<bool, 2> vibration{};
    u8 winsNeeded = 2;
    u8 computerLevel = 0;
    /// Every opponent has been beaten once.
    bool allBeaten = false;
};

/// Bits 0 to 3 hold 1 once the arena has stored its choices.
bool skirrowFlagsValid(u32 flags);
SkirrowSavedChoices readSkirrowFlags(u32 flags);
/// Keeps the upper half as it is, the all-beaten bit among it.
u32 storeSkirrowChoices(u32 flags, const SkirrowSavedChoices& choices);
/// The first visit's word: two wins needed, level EASY and both vibrations off.
u32 firstSkirrowFlags(u32 flags);
u32 withAllSkirrowOpponentsBeaten(u32 flags);

} // namespace corvath
