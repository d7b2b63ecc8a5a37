// The shape of the emulated video memory, and rectangles in it.
#pragma once

#include "base/Arithmetic.h"

namespace corvath {

constexpr int kVramWidth = 1024;

/// The console's own rows. As many extra rows of ours lie below them.
constexpr int kVramHeight = 512;
constexpr int kVramRows = 2 * kVramHeight;

/// A rectangle of pixels or texels, in a picture or in the window.
struct PixelRect {
    s32 x = 0;
    s32 y = 0;
    s32 width = 0;
    s32 height = 0;

    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// In 16-bit units, laid out as in the game's files.
struct VramRect {
    s16 x = 0;
    s16 y = 0;
    s16 width = 0;
    s16 height = 0;

    /// From wider values, each kept to its low 16 bits.
    static constexpr VramRect of(s64 x, s64 y, s64 width, s64 height)
    {
        return {wrap16(x), wrap16(y), wrap16(width), wrap16(height)};
    }

    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr size_t area() const { return empty() ? 0 : static_cast<size_t>(width * height); }
    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }

    /// The same size, with its corner brought into the console's rows and columns.
    constexpr VramRect wrapped() const { return of(x & (kVramWidth - 1), y & (kVramHeight - 1), width, height); }

    /// Where it lies in a picture of VRAM with four texels to the unit (or two), enlarged `factor` times.
    constexpr PixelRect texelRect(bool byteTexels, s32 factor) const
    {
        const s32 across = factor * (byteTexels ? 2 : 4);
        return {x * across, y * factor, width * across, height * factor};
    }

    friend constexpr bool operator==(const VramRect&, const VramRect&) = default;
};

} // namespace corvath
