// A gear's figures for the turn of the party member who rides it, which the HUD shows and its attacks read.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct GearTurnFigures {
    std::array<u16, 15> fuelCosts;
    u16 fuelPerCharge;
    u16 attackFigure;
    u8 agility;
    u8 wear;
    u8 boosterChance; ///< 0 to 99.
    u16 displayWord;
    u8 gearFlag;
    u8 attackLevel; ///< 4 while the booster runs.
};

} // namespace corvath
