// The wave in which the previous picture leaves the screen at a battle's start, or the battle's own picture at
// its closing capture. The session keeps one for the start, the objects world one for its capture, and the
// renderer a copy that it steps alike.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleScreenWave {
public:
    /// Kind 0 to 3 at the start, 4 for the closing capture.
    void reset(u8 kind);
    /// One step, in phase 0 or 1.
    void step(u8 phase);
};

} // namespace corvath
