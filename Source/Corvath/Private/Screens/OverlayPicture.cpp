/*
 * Draws the inner picture, when there is one, and then the overlay's quads over it. Where the
 * quads go is a virtual call, so that a derived picture can place them elsewhere.
 */
#include "Screens/OverlayPicture.h"

#include "Rendering/ScreenDraw/ScreenDrawPass.h"

namespace corvath {

void FOverlayPicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    if (Inner)
        Inner->Render(gpu, target, area);
    const auto [viewport, screenSize] = PlaceQuads(area);
    AddScreenDrawPasses(gpu, *Mirror, GlyphMirror.get(), {Quads}, target, viewport, screenSize);
}

std::pair<platform::Rect, platform::Size> FOverlayPicture::PlaceQuads(const FScreenPictureTarget& area) const
{
    return {area.FitRect(kGameScreenSize), kGameScreenSize};
}

} // namespace corvath
