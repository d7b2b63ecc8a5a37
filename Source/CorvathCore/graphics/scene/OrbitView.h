// The world map's camera, which circles a point, as float transforms that can be rebuilt for any view angles.
#pragma once

#include "base/Types.h"
#include "kernel/geometry/FloatMatrix.h"

namespace corvath {

struct OrbitCamera {
    /// The y of the point that it circles.
    s16 height = 0;

    /// 4.12; only the whole part counts.
    s32 distance = 0;

    /// In 4096ths of a turn.
    s16 pitch = 0;
    s16 yaw = 0;
    s16 roll = 0;
};

/// What the player has added to the game's camera. The offsets are in degrees.
struct ViewAngles {
    float distanceScale = 1;
    float pitchOffset = 0;
    float yawOffset = 0;

    friend bool operator==(const ViewAngles&, const ViewAngles&) = default;
};

FloatMatrix orbitView(const OrbitCamera& orbit, const ViewAngles& angles);

/// The same with the yaw taken out of the rotation, for the backdrop, which does not turn.
FloatMatrix orbitViewLevel(const OrbitCamera& orbit, const ViewAngles& angles);

} // namespace corvath
