// What the objects' drawing keeps between frames: the pool of weapon-trail segments with its free hint, and the
// projected vertices that every drawn part reuses.
#pragma once

#include "kernel/geometry/GteContext.h"

#include <array>
#include <vector>

namespace corvath {

/// A stretch of a weapon trail, fading from its start colour over its life.
struct TrailSegment {
    static constexpr s16 kFree = -1;

    s16 age = kFree;
    u16 mode = 0; ///< 0: the corners are screen points.
    /// The first point's previous and current corner, then the second point's.
    std::array<ShortVector, 4> corners{};
    u16 life = 0;
    std::array<u16, 3> colour{}; ///< 10.6 fixed point.
    std::array<u16, 3> fade{};   ///< Taken off the colour at each step.
    u8 flag = 0;
};

struct ObjectDrawState {
    /// Made by the stage: the last record is a scratch record that takes segments when the others are in use,
    /// and is never drawn or aged.
    std::vector<TrailSegment> trailPool;
    u16 trailHint = 0; ///< The lowest record that may be free.
    std::vector<ProjectedVertex> projected;
};

} // namespace corvath
