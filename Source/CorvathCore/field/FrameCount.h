// Stretches a count of frames by the kind of frame that it is counted in.
#pragma once

#include "base/Types.h"

#include <algorithm>

namespace corvath {

constexpr s32 scaleFrameCount(s32 count, s32 kind)
{
    switch (kind) {
    case 1: return count * 4;
    case 2: return count * 2;
    case 4: return std::max(count / 2, 1);
    default: return count;
    }
}

} // namespace corvath
