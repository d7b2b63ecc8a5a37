// How far the party is from its next random encounter: countdowns to the encounter moments of the current period.
#pragma once

#include "base/Types.h"
#include "kernel/settings/GameSettings.h"

#include <array>

namespace corvath {

struct EncounterCounter {
    std::array<s16, 16> stepsLeft{}; ///< one countdown for each encounter moment of the period
    s32 periodLeft = 0;              ///< steps left in the period; a new one is drawn at 0
    s32 period = 0;                  ///< 768, or 384
    s32 count = 0;                   ///< moments in a period
    s32 due = 0;                     ///< moments reached at the last step
    EncounterRate rate = EncounterRate::Original;
};

/// A fresh counter: a new period at the next step, of 768 steps when `longPeriod`, else 384, with one moment.
void resetEncounterCounter(EncounterCounter& counter, bool longPeriod);

} // namespace corvath
