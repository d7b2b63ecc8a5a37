/*
 * Turns the arena's state into flat lists of GPU packets for its two-dimensional screens, where
 * the order of the pushes is the order of painting. Small emitters append one element each, and
 * the screen builders call them so that whatever must lie on top is pushed later. A rectangle that
 * depends on a draw mode has the mode packet pushed just before it, so the two must stay together.
 * The builders append to the caller's list and never clear it.
 */
#include "arena/drawing/SkirrowScreenPrimitives.h"

#include "arena/data/SkirrowData.h"
#include "arena/data/SkirrowPictures.h"
#include "arena/drawing/SkirrowCaptionBars.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/menus/SkirrowGlyphPrimitive.h"
#include "arena/menus/SkirrowMenuTables.h"
#include "arena/state/SkirrowArena.h"
#include "text/TextContext.h"
#include "text/drawing/WindowPrimitives.h"

namespace corvath {
namespace {

constexpr u32 kFlameDrawMode = 0xE1000240;
constexpr u8 kDarkeningRect = 0x63, kAddedQuad = 0x2E, kRawAddedQuad = 0x2F, kModulatedQuad = 0x2C, kRawQuad = 0x2D;
/// The colour ramp's row, and the 8-bit flame snapshot at (320, 256) added over the picture.
constexpr u16 kFlamePalette = 0x7F40, kFlamePage = 0xB5;
// The last texel reached in each direction; the quad stretches this small picture over the whole
// screen.
constexpr s32 kFlameTexelsWide = 111, kFlameTexelsHigh = 42;
// Chosen against the formulas in emitSkirrowFlames, 192 gives a flame grey of 2 x 192 / 3 = 128
// and a darkening colour of 2 x 192 - 256 = 128.
constexpr s32 kPresentationLevel = 192;

/// The scripted sequence's fade: added while it falls from white, subtracted while it rises to black.
constexpr u32 kFadeFallingMode = 0xE1000220, kFadeRisingMode = 0xE1000240;
constexpr u8 kFlatRect = 0x62, kTexturedRect = 0x65;
constexpr u32 kMenuBoxMode = 0xE1000040;
constexpr Rgb kMenuBoxColour{32, 32, 16};
/// The font's two palettes, for the lines of even and odd number.
constexpr std::array<u16, 2> kWindowPalettes{0x3FD4, 0x3FD5};
constexpr TextPlacement kListPlace{
    .textureX = 320, .textureY = 112, .screenX = 162, .screenY = 42, .cluts = kWindowPalettes};
// There is no y for the window here, because it comes from the tutorial's state each frame.
constexpr s16 kLessonPictureX = 320, kLessonPictureY = 48, kLessonX = 28;
constexpr s16 kPointerSize = 16;
constexpr s16 kVersusY = 120;
// In the order of the words on the versus screen: the middle word, then gear 0 on the left and
// gear 1 on the right.
constexpr std::array<s16, 3> kVersusX{160, 80, 240};

// Texture coordinates are cut to 8 bits, so a u of 256 would wrap to 0; callers pass the last
// texel wanted, not the one after it.
void setCorner(GpuPrimitive& packet, size_t corner, s32 x, s32 y, s32 u, s32 v)
{
    GpuVertex& vertex = packet.vertices[corner];
    vertex.x = static_cast<s16>(x);
    vertex.y = static_cast<s16>(y);
    vertex.u = static_cast<u8>(u);
    vertex.v = static_cast<u8>(v);
}

void emitGlyphs(const SkirrowRenderer& renderer, std::span<const SkirrowGlyph> glyphs, std::vector<GpuPrimitive>& list)
{
    const SkirrowTextureWords& words = renderer.pictures->words;
    // Walking backwards paints the glyph written first last, so it stays on top where two overlap.
    for (auto glyph = glyphs.rbegin(); glyph != glyphs.rend(); ++glyph)
        list.push_back(glyphPrimitive(*glyph, words.picture14Palette, words.picture14Page));
}

/// A fade value that has fallen below 0 is not drawn: as a 16-bit word it lies far above 255.
void emitFade(const SkirrowTutorial& tutorial, std::vector<GpuPrimitive>& list)
{
    if (!tutorial.fadeOn)
        return;
    // The mode packet goes in even when the value turns out to be out of range and no rectangle
    // follows it.
    list.push_back(makeDrawModePacket(tutorial.rising ? kFadeRisingMode : kFadeFallingMode));
    const u16 value = static_cast<u16>(tutorial.fadeValue);
    if (value > 255)
        return;
    GpuPrimitive fade = freshSkirrowPacket(kFlatRect);
    fade.setColour(Rgb::grey(static_cast<u8>(value)));
    fade.rectSize = {kSkirrowScreenWidth, kSkirrowScreenHeight};
    fade.coversDisplay = true;
    list.push_back(fade);
}

void emitPointer(const SkirrowTextureWords& words, const SkirrowTutorial& tutorial, std::vector<GpuPrimitive>& list)
{
    // Only the page bits of the picture's word are let through, so its other bits cannot change
    // the draw mode.
    list.push_back(makeDrawModePacket(0xE1000000 | (words.picture23Page & gpu::kDrawModePageMask)));
    GpuPrimitive pointer = freshSkirrowPacket(kTexturedRect);
    pointer.vertices[0].x = static_cast<s16>(tutorial.drawnPointerX);
    pointer.vertices[0].y = static_cast<s16>(tutorial.drawnPointerY);
    // One word holds both coordinates, u in the low byte and v in the high one: 0x3010 gives u
    // 0x10 and v 0x30.
    pointer.vertices[0].u = static_cast<u8>(words.picture23Uv);
    pointer.vertices[0].v = static_cast<u8>(words.picture23Uv >> 8);
    pointer.rectSize = {kPointerSize, kPointerSize};
    pointer.clut = words.picture23Palette;
    list.push_back(pointer);
}

} // namespace

void emitSkirrowFlames(s32 level, bool darken, std::vector<GpuPrimitive>& list)
{
    list.push_back(makeDrawModePacket(kFlameDrawMode));
    // At 128 or less the subtraction below would give 0 or a negative number, so there is nothing
    // to darken with.
    if (darken && level > 128) {
        // The game writes 2 x level into each colour byte of one word, so the ninth bit lands in the next byte.
        const s32 c = 2 * level - 256;
        GpuPrimitive dark = freshSkirrowPacket(kDarkeningRect);
        // At level 192, 2 x 192 is 0x180: each byte keeps 0x80 and passes a carry of 1 upwards.
        // Red has no byte below it and stays 128, while green and blue become 129.
        dark.setColour({static_cast<u8>(c), static_cast<u8>(c | 1), static_cast<u8>(c | 1)});
        dark.rectSize = {kSkirrowScreenWidth, kSkirrowScreenHeight};
        dark.coversDisplay = true;
        list.push_back(dark);
    }
    // Level 255 gives 170 and level 128 gives 85. Levels 192 and 193 both round down to 128, the
    // grey at which modulation leaves a texel as it is, so the raw quad gives the same picture
    // there.
    const s32 e = 2 * level / 3;
    GpuPrimitive flames = freshSkirrowPacket(e == 128 ? kRawAddedQuad : kAddedQuad);
    flames.setColour(Rgb::grey(static_cast<u8>(e)));
    // Corners run top left, top right, bottom left, bottom right, the order in which the GPU
    // splits a quad into two triangles; going round the edge instead would twist it.
    setCorner(flames, 0, 0, 0, 0, 0);
    setCorner(flames, 1, kSkirrowScreenWidth, 0, kFlameTexelsWide, 0);
    setCorner(flames, 2, 0, kSkirrowScreenHeight, 0, kFlameTexelsHigh);
    setCorner(flames, 3, kSkirrowScreenWidth, kSkirrowScreenHeight, kFlameTexelsWide, kFlameTexelsHigh);
    flames.clut = kFlamePalette;
    flames.texturePage = kFlamePage;
    flames.coversDisplay = true;
    list.push_back(flames);
}

void emitSkirrowPortrait(s32 gear, s32 slot, s32 x, s32 scale, std::vector<GpuPrimitive>& list)
{
    const VramRect pixels = portraitPixelRect(gear), palette = portraitPaletteRect(gear);
    // Slot 0 starts at 51 and any other slot at 211, so at full size and with x at 0 the portraits
    // cover 51 to 111 and 211 to 271.
    const s32 x0 = x + (slot == 0 ? 51 : 211);
    // The rectangle counts 16-bit words and a word holds two 8-bit texels, hence the doubling. The
    // cast leaves the offset inside a 256-texel page: x 200 gives 400 - 256 = 144, and the page
    // chosen below starts at word 128, 72 words before it.
    const s32 u = static_cast<u8>(2 * pixels.x), v = static_cast<u8>(pixels.y);
    GpuPrimitive portrait = freshSkirrowPacket(scale == 64 ? kRawQuad : kModulatedQuad);
    if (scale == 64) {
        setCorner(portrait, 0, x0, 48, u, v);
        setCorner(portrait, 1, x0 + 60, 48, u + 59, v);
        setCorner(portrait, 2, x0, 112, u, v + 63);
        setCorner(portrait, 3, x0 + 60, 112, u + 59, v + 63);
    } else {
        // The corners move out by one pixel for each 16 of scale. Scale 0 gives a 52 x 56
        // portrait, and 64 would give s = 4 and exactly the corners of the branch above, so a
        // growing portrait meets its full size without a jump.
        const s32 s = scale >> 4;
        setCorner(portrait, 0, x0 - s + 4, 52 - s, u, v);
        setCorner(portrait, 1, x0 + s + 56, 52 - s, u + 59, v);
        setCorner(portrait, 2, x0 - s + 4, s + 108, u, v + 63);
        setCorner(portrait, 3, x0 + s + 56, s + 108, u + 59, v + 63);
        // Brightness follows the size: 64 at scale 0, and 128, which is neutral, at scale 64. From
        // scale 192 the sum no longer fits the byte and wraps to black.
        portrait.setColour(Rgb::grey(static_cast<u8>(scale + 64)));
    }
    // Bits 0 to 3 are the page column with its lowest bit dropped, which matches the 256-texel
    // wrap of u; bits 8 and 9 of y go to bits 4 and 11, and 0x80 selects 8-bit texels.
    portrait.texturePage =
        static_cast<u16>((pixels.x >> 6 & 0xE) | (pixels.y >> 4 & 0x10) | (pixels.y & 0x200) << 2 | 0x80);
    // The palette's x counts in steps of 16, so its low four bits are lost: x 320, y 500 packs to
    // 500 x 64 + 20 = 32020.
    portrait.clut = static_cast<u16>(palette.y << 6 | (palette.x >> 4 & 0x3F));
    list.push_back(portrait);
}

bool skirrowHudShown(const SkirrowArena& arena)
{
    return arena.previousState != SkirrowArenaState::Replay && arena.previousState != SkirrowArenaState::RoundResult &&
           arena.match.kind != SkirrowMatchKind::Practice;
}

void emitSkirrowHudText(const SkirrowRenderer& renderer, const SkirrowArena& arena, std::vector<GpuPrimitive>& list)
{
    emitGlyphs(renderer, arena.screenList, list);
}

void buildSkirrowBoutScreen(SkirrowRenderer& renderer, const SkirrowArena& arena, std::vector<GpuPrimitive>& list,
                            std::vector<TextGlyphRequest>* uses)
{
    emitSkirrowHudText(renderer, arena, list);
    if (skirrowHudShown(arena))
        drawSkirrowGauges(renderer.gauges, arena, list);
    emitFade(arena.tutorial, list);
    // The run layout and the request list are passed together or not at all; without a text
    // context the font is null.
    const TextLayoutContext layout{.layout = uses ? &renderer.layout : nullptr,
                                   .font = arena.textContext ? arena.textContext->font : nullptr,
                                   .requests = uses};
    if (arena.tutorial.lessonMenuDrawn)
        arena.listWindow.emitPrimitives(kListPlace, list, layout);
    if (arena.tutorial.pointerBlink)
        emitPointer(renderer.pictures->words, arena.tutorial, list);
    const TextPlacement lessonPlace{.textureX = kLessonPictureX,
                                    .textureY = kLessonPictureY,
                                    .screenX = kLessonX,
                                    .screenY = arena.tutorial.lessonWindowY,
                                    .cluts = kWindowPalettes};
    arena.lessonWindow.emitPrimitives(lessonPlace, list, layout);
    // Pushed last so that the flames are added over the HUD and the windows too, whereas the
    // versus and menu screens push them first to keep them behind.
    if (arena.flames.snapshotDue)
        emitSkirrowFlames(arena.flames.fadeLevel, true, list);
}

void buildSkirrowPresentationScreen(const SkirrowRenderer& renderer, const SkirrowArena& arena,
                                    std::array<s32, 2> gears, bool darken, std::vector<GpuPrimitive>& list)
{
    emitSkirrowFlames(kPresentationLevel, darken, list);
    SkirrowText text;
    text.tables = &arena.data;
    const auto& roster = arena.data.program.roster;
    // A gear number outside the roster, negative ones included, gives an empty name instead of an
    // index past the end.
    const auto name = [&](s32 gear) {
        return gear >= 0 && static_cast<size_t>(gear) < roster.size() ? std::string_view(roster[gear])
                                                                      : std::string_view();
    };
    const std::array<std::string_view, 3> words{arena.data.program.words.text(SkirrowWord::Versus), name(gears[0]),
                                                name(gears[1])};
    for (size_t k = 0; k < words.size(); ++k) {
        text.x = kVersusX[k];
        text.y = kVersusY;
        text.writeCentred(words[k], 0);
    }
    emitGlyphs(renderer, text.takeGlyphs(0), list);
    emitSkirrowPortrait(gears[1], 1, 0, 64, list);
    emitSkirrowPortrait(gears[0], 0, 0, 64, list);
}

void buildSkirrowMenuScreen(const SkirrowRenderer& renderer, const SkirrowArena& arena, bool darken,
                            std::vector<GpuPrimitive>& list, std::vector<TextGlyphRequest>* uses)
{
    emitSkirrowFlames(kPresentationLevel, darken, list);
    emitSkirrowCaptions(renderer, skirrowCaptionsShown(arena), list, uses);
    emitSkirrowHudText(renderer, arena, list);
    // The count is capped at the array's size. The index is compared before it is decremented, so
    // a count of 2 visits 1 and then 0, and a count of 0 visits nothing; entry 0 ends up on top.
    for (size_t k = std::min<size_t>(arena.presentationCount, arena.presentation.size()); k-- > 0;) {
        const SkirrowPresentationEntry& entry = arena.presentation[k];
        emitSkirrowPortrait(entry.gear, entry.side, entry.x, entry.scale, list);
    }
}

bool buildSkirrowScriptScreen(const SkirrowRenderer& renderer, const SkirrowArena& arena,
                              std::vector<GpuPrimitive>& list, std::vector<TextGlyphRequest>* uses)
{
    // A menu that is open but not shown gets no box, yet the captions and words below are still
    // emitted.
    const bool boxed = arena.menus.current != kSkirrowNoMenu && arena.menus.shown;
    if (boxed) {
        const SkirrowMenuLayout layout = layoutMenu(arena.menus.current, arena.data.program.words, arena.text);
        list.push_back(makeDrawModePacket(kMenuBoxMode));
        GpuPrimitive box = freshSkirrowPacket(kFlatRect);
        box.vertices[0].x = layout.boxX;
        box.vertices[0].y = layout.boxY;
        box.rectSize = {layout.boxWidth, layout.boxHeight};
        box.setColour(kMenuBoxColour);
        list.push_back(box);
    }
    emitSkirrowCaptions(renderer, skirrowCaptionsShown(arena), list, uses);
    emitSkirrowHudText(renderer, arena, list);
    return boxed || arena.menus.resumed;
}

} // namespace corvath
