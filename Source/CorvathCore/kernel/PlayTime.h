// The clock that the Menu and the saves show.
#pragma once

#include "base/Types.h"

namespace corvath {

struct PlayTime {
    u8 frames = 0;
    u8 seconds = 0;
    u8 minutes = 0;
    u8 hours = 0;
    bool stopped = false; ///< For good, at 100 hours.

    bool operator==(const PlayTime&) const = default;
};

/// One counted frame.
void stepPlayTime(PlayTime& time);

} // namespace corvath
