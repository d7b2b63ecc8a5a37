// Random battles: a window of steered frames, with a mark in it for each battle.
#pragma once

#include "kernel/settings/GameSettings.h"

namespace corvath {

struct EncounterSchedule;
struct FieldState;

s32 stretchedPeriod(s32 period, EncounterRate balance);

/// Starts a new window. False when it has no room for distinct marks.
bool reshuffle(EncounterSchedule& schedule, u32& seed, EncounterRate balance);

/// One steered frame. False without a random seed, or when a new window fails.
bool encounterStep(FieldState& state);

} // namespace corvath
