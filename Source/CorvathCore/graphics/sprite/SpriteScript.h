// Writes sprite scripts a step and an instruction at a time, for the files that Corvath makes or mends itself.
#pragma once

#include "base/Types.h"
#include "graphics/sprite/SpriteOpcode.h"

#include <optional>

namespace corvath {

/// `SpriteScript().step(SpriteStep::NextInList, 4).op(SpriteOp::Restart)`. A looping animation should restart, not
/// jump back: a figure that turns finds its frame again by going over the script without following jumps.
struct SpriteScript {
    Bytes bytes;
    /// The first wait that a step could not hold; that step was left out.
    std::optional<int> refusedWait;

    /// Waits 1 to 16 units.
    SpriteScript& step(SpriteStep kind, int units);

    /// `operand` fills the operand bytes that the instruction has, low byte first.
    SpriteScript& op(SpriteOp code, s32 operand = 0);
};

} // namespace corvath
