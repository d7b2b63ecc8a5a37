// The arena's frame: it runs what the arena's state asks for this frame (the menus, the bout, the round's
// decision, the replay, the demonstration, the winner's page, the tutorial or the round's result), then what every
// frame needs: the gears' poses, the flames and the count of vertical blanks.
#pragma once

#include "arena/state/SkirrowInput.h"

namespace corvath {

class SkirrowArena;

/// Once per arena frame. Does nothing once the arena holds a fault or asked to leave.
void tickSkirrowArena(SkirrowArena& arena, const SkirrowInputFrame& input);

} // namespace corvath
