/*
 * Turns the state of the field's overlays into textured quads and appends them to the caller's
 * list, where later quads lie over earlier ones. Pictures wider than one texture page are cut into
 * strips, each with a page of its own. Private helpers build the quads from corners, strips or
 * icons, and the public functions add blending, keys and clips. Nothing is kept between calls, so
 * the caller's order alone decides which overlay covers which.
 */
#include "fielddraw/screen/OverlayQuads.h"

#include "field/state/FieldVramRequests.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scene/FieldVram.h"
#include "fielddraw/screen/FieldScreenLayer.h"
#include "graphics/screen/PictureSize.h"

#include <algorithm>
#include <ranges>

namespace corvath {

namespace {

constexpr ClutPosition kScriptImagePalette{0, 232};
constexpr QuadTexture kIconTexture{.page = {960, 256}, .clut = {256, 247}};
constexpr ScreenPoint kCompassShift{106, 54};
/// In texels of an 8-bit page.
constexpr s32 kStripWidth = 128;

// The reference points into `quads`, so use it before anything more is appended.
ScreenQuad& addCorners(const std::array<GpuVertex, 4>& corners, const QuadTexture& texture, ScreenPoint shift,
                       std::vector<ScreenQuad>& quads)
{
    ScreenQuad& quad = quads.emplace_back();
    quad.texture = texture;
    for (size_t i = 0; i < corners.size(); ++i)
        quad.vertices[i] = {static_cast<float>(corners[i].x + shift.x), static_cast<float>(corners[i].y + shift.y),
                            kNeutralColour, static_cast<float>(corners[i].u), static_cast<float>(corners[i].v)};
    return quad;
}

/// An 8-bit picture that lies in the pages from `firstPage` on, from the right to the left.
void addStrips(s32 count, s32 height, TexturePage firstPage, ClutPosition clut, Rgb colour,
               std::vector<ScreenQuad>& quads)
{
    for (s32 strip = count; strip-- > 0;) {
        QuadTexture texture{.page = firstPage, .clut = clut};
        // Two 8-bit texels fit in a VRAM word, so a strip of 128 texels takes up one page step of
        // 64 words.
        texture.page.x += kPageAlignment * strip;
        quads.push_back(ScreenQuad::fromCoords(kStripWidth * strip, 0, kStripWidth, height, texture, 0, 0, colour));
    }
}

ScreenQuad iconQuad(s32 x, s32 y, bool large, Rgb colour)
{
    const s32 size = large ? 16 : 8;
    return ScreenQuad::fromCoords(x, y, size, size, kIconTexture, 224, large ? 112 : 96, colour);
}

/// The released game scales the picture by projecting it, at twice the size of its coordinates.
float zoomed(s32 coordinate, s32 scale, s32 centre)
{
    const s64 scaled = s64{coordinate} * scale >> kFixedShift;
    // The factor 0x1FFFF / 0x10000 is just under two, so far edges land one pixel short: at a
    // scale of one, coordinate 80 about centre 160 gives 319, and -80 gives 0. The clamp holds the
    // result to -1024..1023.
    return static_cast<float>(std::clamp<s64>((scaled * 0x1FFFF + (s64{centre} << 16)) >> 16, -1024, 1023));
}

} // namespace

void addOverlayLayoutQuads(const FieldDrawingTables& tables, const CockpitInstruments& instruments,
                           std::vector<ScreenQuad>& quads)
{
    if (!instruments.on)
        return;
    const auto pieces =
        buildCockpitPieces(tables.cockpit, {true, static_cast<u8>(instruments.phase), instruments.heading,
                                            instruments.pitch, instruments.previousTicks});
    // Walked from the back, so that the first visible piece ends on top.
    for (auto last = pieces.rbegin(); last != pieces.rend(); ++last) {
        const CockpitPiece& piece = *last;
        const TexturePage page{896, 0, TexelDepth::Bits4, static_cast<BlendMode>(piece.blendStage & 3)};
        if (piece.visible)
            addCorners(piece.corners, {.page = page, .clut = kScriptImagePalette}, {}, quads).semiTransparent =
                SemiTransparency::ByTexel;
    }
}

void addSceneOverlayQuads(std::span<const CompassQuad> compass, std::vector<ScreenQuad>& quads)
{
    // Keys follow the list's order, so a part keeps its key from frame to frame while its index
    // stays the same.
    u32 key = kFirstCompassKey;
    for (const CompassQuad& part : compass) {
        QuadTexture texture{.page = part.texture.page, .clut = part.texture.clut};
        texture.page.blendMode = part.pointer ? BlendMode::Subtract : BlendMode::Average;
        ScreenQuad& quad = addCorners(part.corners, texture, kCompassShift, quads);
        quad.semiTransparent = part.pointer ? SemiTransparency::ByTexel : SemiTransparency::Opaque;
        quad.shifted = true;
        quad.key = key++;
    }
}

void addStillPictureStrips(std::vector<ScreenQuad>& quads)
{
    // Five strips of 128 make the 640 layout that fitToDisplay halves while hiResStill is set.
    addStrips(5, kPictureHeight, {640, 0, TexelDepth::Bits8}, kScriptImagePalette, kNeutralColour, quads);
}

void addIconMarkQuads(const FieldVramRequests& screen, std::vector<ScreenQuad>& quads)
{
    // Marker 0 is the large icon and the rest are small. The marker also picks the colour, so it
    // must lie within markerColours.
    for (auto last = screen.markerList.rbegin(); last != screen.markerList.rend(); ++last)
        quads.push_back(iconQuad(last->x, last->y, last->marker == 0, screen.markerColours[last->marker]));
}

void addCaptureFadeQuads(const FrameFade& fade, std::vector<ScreenQuad>& quads)
{
    // Even an active fade adds nothing while it is held.
    if (!fade.active || fade.held)
        return;
    constexpr VramRect kArea = PictureHold::kArea;
    for (s32 x = kArea.width - kPageAlignment; x >= 0; x -= kPageAlignment) {
        const TexturePage page{kArea.x + x, kArea.y, TexelDepth::Bits15,
                               fade.blended ? BlendMode::Add : BlendMode::Average};
        ScreenQuad quad =
            ScreenQuad::fromCoords(x, 0, kPageAlignment, kArea.height - 1, {.page = page}, 0, 0, Rgb::grey(fade.level));
        if (fade.scale != kFixedOne) {
            // Coordinates are halved here because `zoomed` doubles them. A strip's right edge
            // comes from the same number as its neighbour's left, so no gap opens: about centre
            // 160, the strip at 64 spans -48 to -16 and the one at 128 starts at -16.
            const s32 edge = (x - kPictureCentreX) / 2;
            const float left = zoomed(edge, fade.scale, kPictureCentreX);
            const float top = zoomed(-kPictureCentreY / 2, fade.scale, kPictureCentreY);
            quad.setCorners(left, top, zoomed(edge + kPageAlignment / 2, fade.scale, kPictureCentreX) - left,
                            zoomed(kPictureCentreY / 2, fade.scale, kPictureCentreY) - top);
        }
        quad.semiTransparent = fade.blended ? SemiTransparency::ByTexel : SemiTransparency::Opaque;
        quads.push_back(quad);
    }
}

void addFieldMovieFrameQuad(const FieldDrawingTables& tables, u8 parity, std::vector<ScreenQuad>& quads)
{
    const VramRect& rect = tables.pausePicture.rect;
    const s32 x = rect.x + kPausePicturePlace.x, y = rect.y + kPausePicturePlace.y;
    // Rounding x down to a page start leaves the rest for the texture column: 100 gives page 64
    // and column 36. Parity 0 reads the page that lies kPageTexels further down.
    const TexturePage page{x & -kPageAlignment, parity == 0 ? kPageTexels : 0, TexelDepth::Bits15};
    quads.push_back(ScreenQuad::fromCoords(x, y, rect.width, rect.height, {.page = page}, static_cast<u8>(x - page.x),
                                           static_cast<u8>(y), kNeutralColour));
}

void addScenePictureQuads(const ScenePicture& picture, std::vector<ScreenQuad>& quads)
{
    const size_t first = quads.size();
    const Rgb level = Rgb::grey(picture.level);
    // Three strips are 384 wide, more than the picture, and the clip at the end cuts off the rest.
    addStrips(3, kPictureHeight - 1, {kScenePicturePlace.x, kScenePicturePlace.y, TexelDepth::Bits8},
              {kScenePicturePlace.clutX, kScenePicturePlace.clutY}, level, quads);
    for (ScreenQuad& strip : std::span(quads).subspan(first))
        strip.semiTransparent = SemiTransparency::ByTexel;
    quads.push_back(iconQuad(picture.markerX, picture.markerY, true, level));
    for (ScreenQuad& quad : std::span(quads).subspan(first))
        quad.clip = {0, 0, kPictureWidth, kPictureHeight};
}

} // namespace corvath
