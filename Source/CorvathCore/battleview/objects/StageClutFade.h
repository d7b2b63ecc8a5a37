// The stage's palette changes. The stage model (object slot 31) runs CLUT animations of its own; while the stage's
// lighting is changed, the objects' own animation (the collector) holds the stage's palette colours and every
// running stage animation feeds it instead of writing to VRAM, so that the lighting works on what they make.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleMachine;
struct BattleVramRect;

/// Steps each of the stage model's CLUT animations, in order, by `count` further frames.
void stepStageClutAnimations(BattleMachine& machine, s32 count);
/// Starts the collector on the palette colours of `rect` (a width or height of 0 counts as 256) and points the
/// stage's running animations at it; ignored while the collector runs.
void startStageClutFade(BattleMachine& machine, const BattleVramRect& rect);
/// Points the stage's running animations back at VRAM and stops the collector, whose colours go back over their
/// rectangle; nothing while it does not run.
void stopStageClutFade(BattleMachine& machine);

} // namespace corvath
