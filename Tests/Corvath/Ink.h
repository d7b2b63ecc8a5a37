// Finding the text in a picture of a notice.
#pragma once

#include "Platform/Image/Image.h"

namespace corvath::test {

/// The smallest rectangle around the pixels that are nearly white; empty when there are none.
inline platform::Rect inkBounds(const platform::Image& image)
{
    int left = image.size.width, top = image.size.height, right = 0, bottom = 0;
    const std::uint8_t* red = image.rgba.data();
    for (int y = 0; y < image.size.height; ++y) {
        for (int x = 0; x < image.size.width; ++x, red += platform::Image::kBytesPerPixel) {
            if (*red < 200)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = y + 1;
        }
    }
    return {left, top, right - left, bottom - top};
}

} // namespace corvath::test
