/*
 * Works out where a screen of a given size lies within a picture's target area.
 */
#include "Rendering/ScreenPicture.h"

#include "graphics/screen/ScreenFit.h"

namespace corvath {
namespace {

ScreenTransform TransformInto(const FScreenPictureTarget& area, platform::Size screen)
{
    // The area is given at the origin, so the transform's results are relative to it. `PlacedIn`
    // has to add the area's position afterwards, exactly once.
    return makeScreenTransform({0, 0, area.Rect.width, area.Rect.height, area.Scale}, screen.width, screen.height);
}

platform::Rect PlacedIn(const FScreenPictureTarget& area, const PixelRect& rect)
{
    return {area.Rect.x + rect.x, area.Rect.y + rect.y, rect.width, rect.height};
}

} // namespace

platform::Rect FScreenPictureTarget::FitRect(platform::Size screen) const
{
    return PlacedIn(*this, TransformInto(*this, screen).mapRect(VramRect::of(0, 0, screen.width, screen.height)));
}

platform::Rect FScreenPictureTarget::FitSpan(platform::Size screen) const
{
    return PlacedIn(*this, TransformInto(*this, screen).mapSpan(Rect.width, screen.height));
}

} // namespace corvath
