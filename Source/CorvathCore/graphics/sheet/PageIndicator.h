// The row of dots between the two shoulder buttons that tells which page of a long list the Menu shows.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {

class SpriteSheet;

struct PageIndicator {
    bool shown = false;

    /// Two to a dot.
    s32 current = 0;
    s32 count = 0;

    /// Draws nothing where there would be fewer than two dots.
    void draw(const SpriteSheet& sheet, std::vector<GpuPrimitive>& output) const;
};

} // namespace corvath
