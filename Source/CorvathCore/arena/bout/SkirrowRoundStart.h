// The start of a round: the gears reset and face each other across the arena's centre, the countdown wound back to
// 90 and the round's bookkeeping cleared.
#pragma once

namespace corvath {

class SkirrowArena;

void startSkirrowRound(SkirrowArena& arena);

} // namespace corvath
