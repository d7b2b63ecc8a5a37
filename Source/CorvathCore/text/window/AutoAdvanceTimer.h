// The timer that confirms a waiting window for the player, later the more there is to read.
#pragma once

#include "base/Types.h"
#include "kernel/settings/GameSettings.h"

namespace corvath {

/// Counts `frames` (at least one) on the caller's timer while `active`, and says whether the time is up.
bool stepAutoAdvance(s32& timer, AutoAdvance mode, bool active, s32 glyphCount, s32 frames);

} // namespace corvath
