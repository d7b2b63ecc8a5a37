// A game frame's picture as primitives, as a program hands it to the renderer.
#pragma once

#include "graphics/glyphs/GlyphRequests.h"
#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {

struct PrimitiveCamera {
    /// About x, y and z, in 4096ths of a turn.
    ShortVector angles{};
    LongVector translation{};
};

struct GpuPrimitiveList {
    /// In drawing order.
    std::vector<GpuPrimitive> primitives;
    PrimitiveCamera camera;

    /// Their indices count primitives.
    std::vector<TextGlyphRequest> textGlyphs;
};

} // namespace corvath
