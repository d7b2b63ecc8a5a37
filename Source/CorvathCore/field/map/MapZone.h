// An area of a map that scripts ask about.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

/// Three words without the pad of a ShortVector.
struct MapPoint {
    s16 x = 0, y = 0, z = 0;

    bool operator==(const MapPoint&) const = default;
};

/// Four corners, wound in (x, z). The first one's y is the zone's height line.
using MapZone = std::array<MapPoint, 4>;
static_assert(sizeof(MapZone) == 24);

} // namespace corvath
