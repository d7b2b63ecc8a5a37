// When the player may have the party board its gears, or leave them.
#pragma once

#include "field/gears/PartyGears.h"

#include <optional>

namespace corvath {

struct FieldState;

/// Works out `leaderGearForm`, which is set where nobody may do either.
void updateLeaderGearForm(FieldState& state);

/// Answers once for each press of L2 and R2 together; `latch` remembers that they are still held.
std::optional<GearChanges> checkGearBoarding(FieldState& state, bool& latch);

} // namespace corvath
