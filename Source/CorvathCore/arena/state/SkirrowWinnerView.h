// How the match winner page shows its gear: which side, turning at its spin speed, seen from the offsets, scale and
// angle of that gear's body record.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct SkirrowWinnerView {
    u8 side = 0;
    s32 pageCounter = 0;
    /// Added to the angle each frame: -128 to 128.
    s32 spinSpeed = 0;
    /// The first tilts the view, the third and fourth move it up and back; the second is not used.
    std::array<s32, 4> offsets{};
    s32 scale = 0;
    s16 angle = 0;
};

} // namespace corvath
