// Where the game's picture goes in the window, and how its coordinates map there.
#pragma once

#include "graphics/vram/VramRect.h"

namespace corvath {

struct DisplaySettings;

struct ScreenFit {
    s32 x = 0;
    s32 y = 0;
    s32 width = 0;
    s32 height = 0;

    /// 0 unless the picture is enlarged a whole number of times.
    s32 integerScale = 0;

    friend bool operator==(const ScreenFit&, const ScreenFit&) = default;
};

/// From the picture's pixels to the window's, counted from the fit's corner. All zero when there is nothing to show.
struct ScreenTransform {
    double scale = 0;
    double offsetX = 0;
    double offsetY = 0;

    /// Edges are rounded, not sizes, so that rectangles which meet in the picture meet in the window.
    PixelRect mapRect(VramRect rect) const;

    /// The band, `width` wide, that the picture's rows cover.
    PixelRect mapSpan(s32 width, s32 pictureHeight) const;
};

/// The area of the chosen aspect. Integer scaling shrinks it, keeping its shape, until its limiting side is a
/// multiple of the picture's.
ScreenFit fitScreen(s32 windowWidth, s32 windowHeight, const DisplaySettings& display, s32 pictureWidth,
                    s32 pictureHeight);

/// Centres the picture in the fit.
ScreenTransform makeScreenTransform(const ScreenFit& fit, s32 pictureWidth, s32 pictureHeight);

enum class AreaAspect : u8 { FourByThree, SixteenByNine, TwentyOneByNine, WholeWidth };

/// Where a centred area of that aspect ends, from the left edge of an area of the given size.
s32 aspectAreaRightEdge(s32 width, s32 height, AreaAspect aspect);

} // namespace corvath
