// The stage record's floor as it lies in the record: corners, and triangles over them that name their neighbours.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct FloorCorner {
    s16 x = 0, y = 0, z = 0;
};

struct FloorTriangle {
    std::array<s16, 3> corners{};
    std::array<s16, 3> neighbours{}; ///< Triangle indices; negative for none.
    u8 attribute = 0;
};

} // namespace corvath
