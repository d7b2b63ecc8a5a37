// The light values that the programs light models with, in the geometry's own layout. The kernel keeps one set; no
// part of the game that is known sets it, so it stays at rest (no light, no back colour) until something does.
#pragma once

#include "kernel/geometry/GteContext.h"

namespace corvath {

struct ModelLightValues {
    /// Row i is light i's direction.
    Matrix light{};
    /// Column i is light i's colour.
    Matrix colorMatrix{};
    std::array<s32, 3> backColor{};

    /// A geometry state that lights by these values, with nothing else set.
    GteContext lightContext() const
    {
        GteContext gte;
        gte.light = light;
        gte.colorMatrix = colorMatrix;
        gte.backColor = backColor;
        return gte;
    }
};

} // namespace corvath
