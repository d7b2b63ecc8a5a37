/*
 * Lays colours over premultiplied pixels; `fill` clips its area and hands each pixel to `blend`.
 */
#include "Platform/Image/Canvas.h"

namespace platform {

void Canvas::fill(const Rect& area, Colour colour)
{
    const Rect shown = area.clippedTo(clip_);
    for (int y = shown.y; y < shown.bottom(); ++y) {
        for (int x = shown.x; x < shown.right(); ++x)
            blend({x, y}, colour, 1);
    }
}

void Canvas::blend(Point at, Colour colour, float coverage)
{
    if (!clip_.contains(at))
        return;
    const float alpha = colour.alpha * coverage;
    std::uint8_t* channel = image_.pixel(at.x, at.y);
    // The last front is alpha's own. White with an `alpha` of 0.5 over a clear pixel stores 128 in
    // all four channels.
    for (const float front : {colour.red, colour.green, colour.blue, 1.0f}) {
        *channel = std::uint8_t(front * alpha * 255 + *channel * (1 - alpha) + 0.5f);
        ++channel;
    }
}

} // namespace platform
