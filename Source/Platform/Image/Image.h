// A picture in memory.
#pragma once

#include "Platform/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

/// Red, green, blue and alpha bytes, row by row from the top, with no padding.
struct Image {
    static constexpr int kBytesPerPixel = 4;

    Size size;
    std::vector<std::uint8_t> rgba;

    /// Transparent black.
    static Image blank(Size size) { return {size, std::vector<std::uint8_t>(size.area() * kBytesPerPixel)}; }

    std::uint8_t* pixel(int x, int y) { return &rgba[offsetOf(x, y)]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[offsetOf(x, y)]; }
    std::size_t offsetOf(int x, int y) const { return (std::size_t(y) * size.width + x) * kBytesPerPixel; }

    bool operator==(const Image&) const = default;
};

} // namespace platform
