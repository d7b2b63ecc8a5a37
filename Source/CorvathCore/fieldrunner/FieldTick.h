// One tick of the field's world: the pad, the scripts, the actors, the camera and all that moves with them.
#pragma once

#include "base/Result.h"
#include "kernel/PlayTime.h"
#include "kernel/pad/PadSample.h"

namespace corvath {

class SpriteDrawHooks;
struct FieldState;

struct FieldTickInput {
    PadReading pad{};
    PlayTime playTime{};
    s16 viewAngle = 0;
    SpriteDrawHooks* scene = nullptr;
};

Outcome tickField(FieldState& state, const FieldTickInput& input);

// Steps of the tick that the frame driver also takes on their own.
void takePlayTime(FieldState& state, const PlayTime& time);
void tickMessageWindows(FieldState& state, s32 vblanks);

} // namespace corvath
