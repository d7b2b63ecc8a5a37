// The game ends in a script that loops for ever. This is the way out of it.
#pragma once

#include "kernel/pad/PadSample.h"

#include <span>

namespace corvath {

struct FieldState;

/// Whether the field stands in the closing map's endless loop.
bool isInScriptSelfLoop(const FieldState& state);

/// Waits for the player to confirm once the loop has stood for a while, and then fades the screen.
class SelfLoopWatch {
public:
    /// True in the frame in which the fade has ended.
    bool watchSelfLoop(FieldState& state, std::span<const PadSample> samples, bool exchangeFaceButtons);
    bool isLeaving() const { return selfLoopFade_ >= 0; }

private:
    s32 selfLoopFrames_ = 0;
    bool selfLoopButtonHeld_ = true;
    s32 selfLoopFade_ = -1;
};

} // namespace corvath
