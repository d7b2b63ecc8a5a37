// What the scene objects put in the party's way this frame: upright cylinders that travel tests a move against.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct ObstacleEntry {
    s16 owner = 0;           ///< the task slot that registered it
    s32 x = 0, y = 0, z = 0; ///< the base point, 20.12
    s32 height = 0;          ///< whole units
    s32 radius = 0;          ///< whole units
};

struct ObstacleList {
    static constexpr s32 kCapacity = 32;
    std::array<ObstacleEntry, kCapacity> entries{};
    s32 count = 0;
};

} // namespace corvath
