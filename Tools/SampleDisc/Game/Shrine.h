// The knight's shrine, map 293, through the gate at the west end of the path home: an old frame of bones stands on
// its stones, field gear model 57, which shows nothing of its own. Coming in by the gate while the hero goes in her
// other form (the fourth of the character forms), the field lays the old knight over the frame's skeleton by the
// pairing table of gear 15, and he stands there in his frame.
#pragma once

#include "base/Types.h"

namespace sample {

using namespace corvath;

inline constexpr u32 kShrineFrameModel = 57;
/// The frame is battle gear 15; the knight is the model of entry 0 of scene 70's graphics.
inline constexpr u32 kShrineFrameBattleGear = 15;
inline constexpr u32 kKnightScene = 70;
/// The frame's two files in the battle's gear model directory, from the base's next on.
inline constexpr u8 kShrineFrameBaseFile = 9;

} // namespace sample
