// A place on the screen in whole pixels, as the windows and the Menu's pages lay out what they draw.
#pragma once

#include "base/Types.h"

namespace corvath {

struct ScreenPoint {
    s32 x = 0;
    s32 y = 0;

    friend constexpr bool operator==(ScreenPoint, ScreenPoint) = default;
};

} // namespace corvath
