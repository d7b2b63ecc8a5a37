// The hit test of a bout frame: the opponent's flying projectiles, then its armed hit slots, against one gear's
// body, the upright span from its feet to its body point with the body record's hit radius. The first projectile and
// the first slot that land are weighed under the match's rules and reported as the frame's hit.
#pragma once

#include "arena/state/SkirrowArena.h"

namespace corvath {

void testSkirrowHits(SkirrowArena& arena, SkirrowGear& target);

} // namespace corvath
