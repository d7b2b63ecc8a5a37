/*
 * Turns a stick's two bytes into an angle and a strength, both in fixed point, and a strength into
 * a share of the full pace.
 */
#include "kernel/pad/AnalogStick.h"

#include "kernel/geometry/Trigonometry.h"
#include "kernel/geometry/Vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvath {
namespace {

/// A fifth of the stick's travel does nothing, and full strength comes at nine tenths.
constexpr double kDeadZone = 25.6;
constexpr double kLiveTravel = 89.6;

} // namespace

std::optional<StickReading> readAnalogStick(GameButtons held, GameButtons stick, u8 stickX, u8 stickY)
{
    // A direction held from anywhere but the stick takes over, and there is no reading.
    if (!stick.hasAny(kGameDirections) || held.without(stick).hasAny(kGameDirections))
        return std::nullopt;
    const double x = stickX - kStickCentre;
    const double y = stickY - kStickCentre;
    const double travel = std::hypot(x, y);
    if (travel < kDeadZone)
        return std::nullopt;
    // Turns run from -0.5 to 0.5; the mask below folds the negative half into the upper half of a
    // full turn.
    const double turns = std::atan2(y, x) / (2 * std::numbers::pi);
    // Strength grows from 0 at the dead zone's edge: travel 70.4 gives 0.5, and 115.2 or more
    // gives 1.
    const double strength = std::min((travel - kDeadZone) / kLiveTravel, 1.0);
    return StickReading{wrap32(std::lround(turns * kFullTurn)) & kAngleMask, wrap32(std::lround(strength * kFixedOne))};
}

s32 scaledPaceRatio(const StickReading& reading, s32 fullPaceStrength)
{
    // However weak the reading, the pace stays at a third or more.
    return std::clamp(divide(reading.strength * kFixedOne, fullPaceStrength), kFixedOne / 3, kFixedOne);
}

} // namespace corvath
