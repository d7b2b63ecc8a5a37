/*
 * Builds the world map's flat screen quads, in list order from back to front of the calls: the
 * overlay picture, the message window and then the name window. drawMessageWindow does two jobs in
 * one call, queueing quads that name places in VRAM and writing the text pixels to those places.
 * Each window has its own TextPictureArea, whose base row ties the quads to the upload.
 * drawScreenOverlays and drawFadeQuad both empty the list they are given, so each needs a list of
 * its own.
 */
#include "graphics/screen/ScreenQuad.h"
#include "text/drawing/WindowPrimitives.h"
#include "text/font/MessageFont.h"
#include "text/window/MessageWindow.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/drawing/WorldMapDrawing.h"

namespace corvath {
namespace {

/// The overlay picture: 4-bit texels at VRAM x 896 of row 256, with the palette at x 304 of row 484.
constexpr u16 kOverlayPage = 30;
// The low six bits are 19, and 19 * 16 gives x 304; 0x7913 >> 6 gives row 484.
constexpr u16 kOverlayClut = 0x7913;
/// The text pictures' two palettes, the palette block at (304, 480): one for each plane of a band.
constexpr std::array<u16, 2> kTextCluts{0x7813, 0x7814};
// The left edge of texture page 15 (15 * 64), which the line quads below sample.
constexpr s16 kTextPicturesX = 960;
constexpr u32 kFadeKey = 128;

QuadTexture textureOf(u16 page, u16 clut)
{
    return {QuadTextureSource::Program, decodeTexturePage(page), decodeClutWord(clut)};
}

} // namespace

void WorldMapDrawing::drawScreenOverlays(const WorldMapState& state, std::vector<ScreenQuad>& list)
{
    list.clear();
    if (state.overlay == 1) {
        ScreenQuad overlay =
            ScreenQuad::fromCoords(152, 112, 144, 68, textureOf(kOverlayPage, kOverlayClut), 128, 0, kNeutralColour);
        overlay.setTexels(128, 0, 127, 63);
        overlay.semiTransparent = SemiTransparency::ByTexel;
        // A textured quad gets its blend mode through its page; the untextured window back and the
        // fade set the quad's own.
        overlay.texture->page.blendMode = BlendMode::Average;
        overlay.key = 0;
        list.push_back(overlay);
    }
    drawMessageWindow(state.messageWindow, messageArea, list);
    drawMessageWindow(state.nameWindow, nameArea, list);
}

void WorldMapDrawing::drawMessageWindow(const MessageWindow& window, TextPictureArea& area,
                                        std::vector<ScreenQuad>& list)
{
    // An inactive window leaves the area's pixels and its last uploads as they were.
    if (!window.isActive())
        return;
    if (!window.flags.has(MessageWindowFlag::Frameless)) {
        const Rgb black{};
        // Three lines give a height of 14 * 3 + 10 = 52, and the text starts 7 right of and 5
        // below this corner.
        ScreenQuad back = ScreenQuad::fromRect(
            {153, 115, static_cast<s16>(4 * window.width() + 13), static_cast<s16>(14 * window.lineCount() + 10)},
            {black, black, black, black});
        back.gouraud = false;
        back.semiTransparent = SemiTransparency::Whole;
        back.blendMode = BlendMode::Average;
        list.push_back(back);
    }
    // Line widths count units of four texels, or single texels when the font is in pixel mode; no
    // font means units of four.
    const s32 factor = font && font->pixelMode() ? 1 : 4;
    // Bit 8 of the base row goes into the page number, because v holds just the low eight bits of
    // the row.
    const s32 pageBit = area.baseRow >> 8 & 1;
    // The first pass queues the left 256 texels of the lines, the second what lies beyond them,
    // both from the last line up.
    for (s32 pass = 0; pass < 2; ++pass) {
        for (s32 i = window.lineCount() - 1; i >= 0; --i) {
            const MessageLine& line = window.line(i);
            const s32 width = line.width * factor;
            // Two lines share a band of 13 rows, told apart by palette: line number 5 takes the
            // third band, 26 rows down, and the second palette.
            const u8 v = static_cast<u8>(13 * (line.number >> 1) + area.baseRow);
            const u16 clut = kTextCluts[line.number & 1];
            // The line pictures are shown as they are, not multiplied by the colour.
            if (pass == 0 && width >= 1) {
                list.push_back(ScreenQuad::fromCoords(160, 120 + 14 * i, std::min(width, 256), 13,
                                                      textureOf(static_cast<u16>(15 + 16 * pageBit), clut), 0, v,
                                                      kNeutralColour));
                list.back().modulate = false;
            }
            if (pass == 1 && width >= 257) {
                list.push_back(ScreenQuad::fromCoords(416, 120 + 14 * i, width - 256, 13,
                                                      textureOf(static_cast<u16>(16 * pageBit), clut), 0, v,
                                                      kNeutralColour));
                list.back().modulate = false;
            }
        }
    }
    area.uploads.clear();
    renderWindowTextPixels(area.pixels, font, window, kTextPicturesX, static_cast<s16>(area.baseRow), area.uploads);
    const ScopedSourceKind text(vram, SourceKind::Text);
    for (const VramImage& upload : area.uploads)
        vram.writeImage(upload);
}

void drawFadeQuad(const WorldMapState& state, std::vector<ScreenQuad>& list)
{
    list.clear();
    // A negative level means no fade, and the list stays empty.
    if (state.fadeLevel < 0)
        return;
    // Without the clamp a level of 300 would wrap to 44 in the byte.
    const u8 grey = static_cast<u8>(std::min(state.fadeLevel, 255));
    const Rgb colour{grey, grey, grey};
    ScreenQuad fade = ScreenQuad::fromRect({0, 0, 320, 216}, {colour, colour, colour, colour});
    fade.semiTransparent = SemiTransparency::Whole;
    fade.blendMode = static_cast<BlendMode>(state.fade.shownMode & 3);
    // The world map is drawn across a window wider than the console's screen, and its fade covers all of it.
    fade.wholePicture = true;
    fade.key = kFadeKey;
    list.push_back(fade);
}

} // namespace corvath
