// What a gear does on the frame it is hit: the reaction motion, the knock-back, the knock-down and the rumble,
// by the match's rules and the hits it has taken in a row.
#pragma once

namespace corvath {

class SkirrowArena;
struct SkirrowGear;

/// The gear's hit reaction is nonzero this frame. False when the gear does nothing more this frame.
bool reactToHit(SkirrowGear& gear, SkirrowArena& arena);

} // namespace corvath
