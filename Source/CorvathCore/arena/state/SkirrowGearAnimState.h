// Where a gear stands in the animation it plays: the frame reached and a decoder for each of the animation's keyed
// channels.
#pragma once

#include "base/Types.h"

#include <vector>

namespace corvath {

/// A keyed channel's stream: one byte or two for each frame's change, or a run repeating the last one.
struct KeyStreamDecoder {
    /// From the start of the gear file.
    u32 offset = 0;
    u16 repeat = 0;
    s16 value = 0;
    s16 lastDelta = 0;
};

inline constexpr s16 kSkirrowNoAnimation = -1;

struct SkirrowGearAnimState {
    s16 animation = kSkirrowNoAnimation;
    u16 frame = 0;
    std::vector<KeyStreamDecoder> decoders;
};

} // namespace corvath
