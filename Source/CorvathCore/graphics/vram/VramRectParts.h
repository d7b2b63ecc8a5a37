// Where two rectangles of VRAM meet, and what is left of one around the other, for the maps that follow what
// VRAM holds.
#pragma once

#include "graphics/vram/VramRect.h"

#include <algorithm>
#include <array>

namespace corvath {

/// Without wrapping; empty when they do not meet.
constexpr VramRect intersection(VramRect a, VramRect b)
{
    const int left = std::max(a.x, b.x), right = std::min(a.right(), b.right());
    const int top = std::max(a.y, b.y), bottom = std::min(a.bottom(), b.bottom());
    return left < right && top < bottom ? VramRect::of(left, top, right - left, bottom - top) : VramRect{};
}

/// What is left of `whole` around `hole`, which lies inside it: the strips above and below the hole, then those to
/// its left and right. Any of them may be empty.
constexpr std::array<VramRect, 4> partsAround(VramRect whole, VramRect hole)
{
    return {VramRect::of(whole.x, whole.y, whole.width, hole.y - whole.y),
            VramRect::of(whole.x, hole.bottom(), whole.width, whole.bottom() - hole.bottom()),
            VramRect::of(whole.x, hole.y, hole.x - whole.x, hole.height),
            VramRect::of(hole.right(), hole.y, whole.right() - hole.right(), hole.height)};
}

} // namespace corvath
