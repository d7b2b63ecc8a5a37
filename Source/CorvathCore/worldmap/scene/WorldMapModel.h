// A placed model of the world map's scene, built from the archive's placements, and the puffs that drift over the
// wrapping world.
#pragma once

#include "kernel/geometry/Matrix.h"

#include <array>

namespace corvath {

struct WorldMapModel {
    u16 hidden = 0;          ///< nonzero: not drawn and not linked into the hierarchy this frame
    u16 mesh = 0;            ///< the scene model's part to draw
    u16 kind = 0;            ///< the drawing kind
    s32 x = 0, y = 0, z = 0; ///< whole units; z as drawn, the placement's negated
    s32 cleared = 0;
    s16 angleX = 0, angleY = 0, angleZ = 0;
    Matrix transform;
    s32 parent = -1;
    s16 state = -1; ///< -1 when built; scene routines set 3
    s16 overridePage = 0;
    s16 overrideClut = 0;
    u16 overrideClutUsed = 0;
    u8 blink = 0;
    std::array<u8, 2> blinkPick{}; ///< one for each frame parity
    std::array<std::array<u8, 3>, 2> overrideColour{};
    u16 override = 0; ///< 1: drawn with the override fields above
    u8 drawFlags = 0;
};

/// The world they drift in is 8,192 units square and wraps.
struct DriftObject {
    s32 x = 0, y = 0, z = 0; ///< 20.12
    s16 speedX = 0;
    s16 variant = 0; ///< 0 or 1
    s16 speedZ = 0;
};

inline constexpr s32 kDriftObjectCount = 80;

} // namespace corvath
