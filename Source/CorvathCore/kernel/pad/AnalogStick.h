// Walking with the analogue stick: its heading and strength, and the pace that the strength gives.
#pragma once

#include "kernel/pad/PadSample.h"

#include <optional>

namespace corvath {

struct StickReading {
    /// 0 to 4095: 0 is to the right, 1024 downward.
    s32 angle = 0;

    /// 0 to 4096.
    s32 strength = 0;

    bool operator==(const StickReading&) const = default;
};

/// Nothing inside the dead zone, when the stick makes no direction, or while a direction key is held.
std::optional<StickReading> readAnalogStick(GameButtons held, GameButtons stick, u8 stickX, u8 stickY);

/// The share of full pace in 4.12, from a third to one.
s32 scaledPaceRatio(const StickReading& reading, s32 fullPaceStrength);

} // namespace corvath
