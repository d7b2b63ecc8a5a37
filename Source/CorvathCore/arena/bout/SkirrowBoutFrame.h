// The bout's frame: the only place where the gears read their pads, move, fight and are judged, in a fixed order,
// gear 0 before gear 1. It runs in the bout, the demonstration and inside the tutorial's frame.
#pragma once

#include "arena/state/SkirrowInput.h"

namespace corvath {

class SkirrowArena;

/// One bout frame on the frame's input records; a fault stops it at once, and the arena holds it.
void tickSkirrowBout(SkirrowArena& arena, const SkirrowInputFrame& input);

/// Side 0's last special move, its strength and its frames, for practice.
void writePracticeReadout(SkirrowArena& arena);

} // namespace corvath
