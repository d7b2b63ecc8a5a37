// The stage's floor: a mesh of triangles over the stage record's corners, which answers which triangle lies under
// a point, seen from above, and how high the floor is there.
#pragma once

#include "kernel/geometry/Vector.h"

#include <vector>

namespace corvath {

class StageFloor {
public:
    struct Corner {
        s16 x = 0, y = 0, z = 0;
    };
    struct Triangle {
        std::array<u16, 3> corners{};
        std::array<s16, 3> neighbours{};
    };

    std::vector<Corner> corners;
    std::vector<Triangle> triangles;
};

} // namespace corvath
