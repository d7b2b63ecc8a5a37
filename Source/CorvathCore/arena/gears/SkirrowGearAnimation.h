// Playing a gear file's animation on a gear's joints: starting it, and advancing it some frames, either setting
// the joints' values or blending toward them.
#pragma once

#include "arena/state/SkirrowGearAnimState.h"
#include "arena/state/SkirrowGearModel.h"

namespace corvath {

/// Restarts `state` at frame 0 on `animation`, or on none when the file lacks that animation.
void startAnimation(SkirrowGearAnimState& state, const SkirrowGearFile& file, s32 animation);

struct SkirrowAnimationStep {
    bool finished = false;
    u16 frame = 0;
};

/// Moves on `frames` frames. With `blend` - `frames` of 2 or more the joints move that fraction of the way toward
/// the animation's values; otherwise they take them. Finished when nothing plays, or unblended at the last frame.
SkirrowAnimationStep advanceAnimation(SkirrowGearAnimState& state, const SkirrowGearFile& file,
                                      std::vector<SkirrowGearJoint>& joints, s32 frames, s32 blend);

} // namespace corvath
