// Reading back which frame of the fixture's sheet a primitive shows, and where.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

namespace corvath::test {

/// The fixture's sheet puts frame f at texel (8 (f mod 32), 8 (f / 32)).
inline int frameOf(const GpuPrimitive& piece)
{
    return piece.vertices[0].v / 8 * 32 + piece.vertices[0].u / 8;
}

/// A frame and the screen point of its first corner.
struct Placed {
    int frame;
    s16 x, y;

    friend bool operator==(const Placed&, const Placed&) = default;
};

} // namespace corvath::test
