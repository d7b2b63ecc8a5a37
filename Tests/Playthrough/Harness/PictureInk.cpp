/*
 * Measures how many pixels of a given colour kind a picture holds and the box they span, with the
 * colour tests passed in as functions.
 */
#include "Playthrough/Harness/PictureInk.h"

#include <algorithm>

namespace corvath::test {

Ink inkIn(const platform::Image& picture, InkKind isInk, platform::Rect area)
{
    Ink ink;
    // The area is clipped to the picture. The edges found are inclusive, and without a match left
    // stays greater than right.
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, picture.size.height); ++y)
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, picture.size.width); ++x)
            if (isInk(picture.pixel(x, y))) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

bool isText(const std::uint8_t* rgb)
{
    // Blue's upper bound keeps out pure white, 255 255 255.
    return rgb[0] > 240 && rgb[1] > 240 && rgb[2] > 235 && rgb[2] < 250;
}

bool isHighlight(const std::uint8_t* rgb)
{
    return rgb[0] > 200 && rgb[1] < 100 && rgb[2] > 200;
}

bool isHand(const std::uint8_t* rgb)
{
    // The gap between red and blue rejects near-white such as 245 245 240, where it is only 5.
    return rgb[0] > 230 && rgb[1] > 190 && rgb[2] > 90 && rgb[0] - rgb[2] > 20;
}

} // namespace corvath::test
