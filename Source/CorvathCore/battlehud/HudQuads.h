// Placing an axis-aligned quad of the HUD: its corners on the screen and its texels, in the vertex order of a
// console quad (top left, top right, bottom left, bottom right).
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {

inline void setCorners(GpuPrimitive& primitive, s32 left, s32 top, s32 right, s32 bottom)
{
    const std::array<s32, 4> xs{left, right, left, right}, ys{top, top, bottom, bottom};
    for (size_t k = 0; k < 4; ++k) {
        primitive.vertices[k].x = static_cast<s16>(xs[k]);
        primitive.vertices[k].y = static_cast<s16>(ys[k]);
    }
}

/// Each coordinate taken as a byte.
inline void setTexels(GpuPrimitive& primitive, s32 left, s32 top, s32 right, s32 bottom)
{
    const std::array<s32, 4> us{left, right, left, right}, vs{top, top, bottom, bottom};
    for (size_t k = 0; k < 4; ++k) {
        primitive.vertices[k].u = static_cast<u8>(us[k]);
        primitive.vertices[k].v = static_cast<u8>(vs[k]);
    }
}

} // namespace corvath
