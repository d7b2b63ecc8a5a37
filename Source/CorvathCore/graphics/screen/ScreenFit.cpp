/*
 * Works out in two stages where the picture goes in the window. fitScreen first picks an area of
 * the window by aspect and, for integer scaling, shrinks it. makeScreenTransform then turns that
 * fit into a scale and offsets, which mapRect and mapSpan apply. The fit's integerScale links the
 * stages: 0 there means that the scale is worked out from the area's size.
 */
#include "graphics/screen/ScreenFit.h"

#include "graphics/screen/PictureSize.h"
#include "kernel/settings/PictureSettings.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

// An odd leftover pixel goes to the right or the bottom, since the halves are truncated.
ScreenFit centredIn(const ScreenFit& area, s64 width, s64 height, s64 integerScale)
{
    return {wrap32(area.x + (area.width - width) / 2), wrap32(area.y + (area.height - height) / 2), wrap32(width),
            wrap32(height), wrap32(integerScale)};
}

ScreenFit aspectArea(s32 width, s32 height, DisplayAspect aspect)
{
    const ScreenFit window{0, 0, std::max(width, 0), std::max(height, 0)};
    if (width <= 0 || height <= 0 || aspect == DisplayAspect::Window)
        return window;
    const bool wide = aspect == DisplayAspect::SixteenByNine;
    const s64 across = wide ? 16 : 4, down = wide ? 9 : 3;
    // Each side is the smaller of what the window has and what the other side allows. A 1920 by
    // 1200 window at 16:9 allows 2133 across, so it keeps 1920, and its height drops to 1080.
    return centredIn(window, std::min<s64>(width, height * across / down), std::min<s64>(height, width * down / across),
                     0);
}

ScreenFit integerScaled(const ScreenFit& area, s64 baseWidth, s64 baseHeight)
{
    // Compares the two ratios by cross-multiplying, which avoids division. For an area of 1440 by
    // 1080 and a base of 320 by 224, 322560 is less than 345600, so the width limits and the scale
    // is 1440 / 320 = 4.
    const bool heightLimits = baseHeight * area.width > baseWidth * area.height;
    const s64 room = heightLimits ? area.height : area.width;
    const s64 base = heightLimits ? baseHeight : baseWidth;
    const s64 scale = room / base;
    // The area is smaller than the picture. Its integerScale is still 0, so makeScreenTransform
    // shrinks the picture by a fraction instead.
    if (scale < 1)
        return area;

    // The same margin on both sides keeps the picture on whole pixels.
    const auto side = [&](s64 areaSide, s64 baseSide) {
        // Half of what this side needs beyond the enlarged picture to keep the area's shape. In
        // the example above the height gets a margin of 32 and becomes 896 + 64 = 960, which with
        // 1280 across is still 4:3.
        const s64 margin = (areaSide * base * scale - room * baseSide * scale) / (2 * room);
        return baseSide * scale + 2 * std::max<s64>(0, margin);
    };
    return centredIn(area, side(area.width, baseWidth), side(area.height, baseHeight), scale);
}

s32 nearest(double value)
{
    return wrap32(std::llround(value));
}

} // namespace

PixelRect ScreenTransform::mapRect(VramRect rect) const
{
    // At a scale of 1.5 and no offset, the edges 0, 1, 2 and 3 land on 0, 2, 3 and 5, so equal
    // columns may differ by a pixel but leave no gap.
    const s32 left = nearest(rect.x * scale + offsetX), top = nearest(rect.y * scale + offsetY);
    return {left, top, nearest(rect.right() * scale + offsetX) - left, nearest(rect.bottom() * scale + offsetY) - top};
}

PixelRect ScreenTransform::mapSpan(s32 width, s32 pictureHeight) const
{
    const s32 top = nearest(offsetY);
    return {0, top, std::max(width, 0), nearest(pictureHeight * scale + offsetY) - top};
}

ScreenFit fitScreen(s32 windowWidth, s32 windowHeight, const DisplaySettings& display, s32 pictureWidth,
                    s32 pictureHeight)
{
    const ScreenFit area = aspectArea(windowWidth, windowHeight, display.aspect);
    if (!display.integerScaling || pictureWidth <= 0 || pictureHeight <= 0)
        return area;
    // A picture smaller than the standard size is scaled as if it had that size, so a small one is
    // not enlarged further.
    return integerScaled(area, std::max(pictureWidth, kPictureWidth), std::max(pictureHeight, kPictureHeight));
}

ScreenTransform makeScreenTransform(const ScreenFit& fit, s32 pictureWidth, s32 pictureHeight)
{
    if (fit.width < 1 || fit.height < 1 || pictureWidth <= 0 || pictureHeight <= 0)
        return {};
    const double width = pictureWidth, height = pictureHeight;
    // A whole scale is taken as it stands, because the fit may include margins. For a fit of 1280
    // by 960 at scale 4, a picture of 320 by 224 gets a vertical offset of 32.
    const double scale = fit.integerScale > 0 ? fit.integerScale : std::min(fit.width / width, fit.height / height);
    return {scale, (fit.width - width * scale) * 0.5, (fit.height - height * scale) * 0.5};
}

s32 aspectAreaRightEdge(s32 width, s32 height, AreaAspect aspect)
{
    s64 wanted = width;
    switch (aspect) {
    case AreaAspect::FourByThree: wanted = s64{height} * 4 / 3; break;
    case AreaAspect::SixteenByNine: wanted = s64{height} * 16 / 9; break;
    case AreaAspect::TwentyOneByNine: wanted = s64{height} * 21 / 9; break;
    case AreaAspect::WholeWidth: break;
    }
    // The area can't be wider than what holds it. For 1920 by 1080 at 4:3, 1440 is used and the
    // right edge is 1440 + 240 = 1680.
    const s64 used = std::min<s64>(wanted, width);
    return wrap32(used + (width - used) / 2);
}

} // namespace corvath
