// The computer player: once a bout frame it drives each computer-controlled gear in place of a pad, by a state
// machine of holding, attacking, retreating and approaching with random choices from the gear's profile, steering
// the stick and queueing the commands a player's buttons would. In practice it plays the partner on side 1 by the
// behaviour the practice menu picked.
#pragma once

#include "arena/state/SkirrowArena.h"

namespace corvath {

/// After every reset of the gear: at each round's start and for the match winner page.
void initSkirrowAi(SkirrowArena& arena, SkirrowGear& gear);

/// For each gear of an ordinary bout, at the menu's COM level.
void tickSkirrowAi(SkirrowArena& arena, SkirrowGear& gear);

/// Nothing unless the gear is computer-controlled; `level` is 0 easy, 1 normal, 2 hard.
void runSkirrowAi(SkirrowArena& arena, SkirrowGear& gear, u8 level);

/// For side 1 of a practice bout, in place of `tickSkirrowAi`.
void tickPracticeAi(SkirrowArena& arena, SkirrowGear& gear);

} // namespace corvath
