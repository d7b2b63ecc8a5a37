#include "arena/drawing/SkirrowScreenPrimitives.h"

#include "arena/data/SkirrowPictures.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

constexpr u32 kFlameDrawMode = 0xE1000240;
constexpr u8 kDarkeningRect = 0x63, kAddedQuad = 0x2E, kRawAddedQuad = 0x2F, kModulatedQuad = 0x2C, kRawQuad = 0x2D;
/// The colour ramp's row, and the 8-bit flame snapshot at (320, 256) added over the picture.
constexpr u16 kFlamePalette = 0x7F40, kFlamePage = 0xB5;
constexpr s32 kFlameTexelsWide = 111, kFlameTexelsHigh = 42;
constexpr s32 kPresentationLevel = 192;

void setCorner(GpuPrimitive& packet, size_t corner, s32 x, s32 y, s32 u, s32 v)
{
    GpuVertex& vertex = packet.vertices[corner];
    vertex.x = static_cast<s16>(x);
    vertex.y = static_cast<s16>(y);
    vertex.u = static_cast<u8>(u);
    vertex.v = static_cast<u8>(v);
}

} // namespace

void emitSkirrowFlames(s32 level, bool darken, std::vector<GpuPrimitive>& list)
{
    list.push_back(makeDrawModePacket(kFlameDrawMode));
    if (darken && level > 128) {
        // The game writes 2 x level into each colour byte of one word, so the ninth bit lands in the next byte.
        const s32 c = 2 * level - 256;
        GpuPrimitive dark = freshSkirrowPacket(kDarkeningRect);
        dark.setColour({static_cast<u8>(c), static_cast<u8>(c | 1), static_cast<u8>(c | 1)});
        dark.rectSize = {kSkirrowScreenWidth, kSkirrowScreenHeight};
        dark.coversDisplay = true;
        list.push_back(dark);
    }
    const s32 e = 2 * level / 3;
    GpuPrimitive flames = freshSkirrowPacket(e == 128 ? kRawAddedQuad : kAddedQuad);
    flames.setColour(Rgb::grey(static_cast<u8>(e)));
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
    const s32 x0 = x + (slot == 0 ? 51 : 211);
    const s32 u = static_cast<u8>(2 * pixels.x), v = static_cast<u8>(pixels.y);
    GpuPrimitive portrait = freshSkirrowPacket(scale == 64 ? kRawQuad : kModulatedQuad);
    if (scale == 64) {
        setCorner(portrait, 0, x0, 48, u, v);
        setCorner(portrait, 1, x0 + 60, 48, u + 59, v);
        setCorner(portrait, 2, x0, 112, u, v + 63);
        setCorner(portrait, 3, x0 + 60, 112, u + 59, v + 63);
    } else {
        const s32 s = scale >> 4;
        setCorner(portrait, 0, x0 - s + 4, 52 - s, u, v);
        setCorner(portrait, 1, x0 + s + 56, 52 - s, u + 59, v);
        setCorner(portrait, 2, x0 - s + 4, s + 108, u, v + 63);
        setCorner(portrait, 3, x0 + s + 56, s + 108, u + 59, v + 63);
        portrait.setColour(Rgb::grey(static_cast<u8>(scale + 64)));
    }
    portrait.texturePage =
        static_cast<u16>((pixels.x >> 6 & 0xE) | (pixels.y >> 4 & 0x10) | (pixels.y & 0x200) << 2 | 0x80);
    portrait.clut = static_cast<u16>(palette.y << 6 | (palette.x >> 4 & 0x3F));
    list.push_back(portrait);
}

bool skirrowHudShown(const SkirrowArena& arena)
{
    return arena.previousState != SkirrowArenaState::Replay && arena.previousState != SkirrowArenaState::RoundResult &&
           arena.match.kind != SkirrowMatchKind::Practice;
}

void buildSkirrowBoutScreen(const SkirrowRenderer& renderer, const SkirrowArena& arena, std::vector<GpuPrimitive>& list)
{
    // The HUD text, the scripted sequence's fade, the lesson windows and the tutorial's pointer come first and in
    // between once the text writer and the tutorial keep them.
    if (skirrowHudShown(arena))
        drawSkirrowGauges(renderer.gauges, arena, list);
    if (arena.flames.snapshotDue)
        emitSkirrowFlames(arena.flames.fadeLevel, true, list);
}

void buildSkirrowPresentationScreen(const SkirrowArena&, std::array<s32, 2> gears, bool darken,
                                    std::vector<GpuPrimitive>& list)
{
    emitSkirrowFlames(kPresentationLevel, darken, list);
    // "VS" and the two gears' names are written between the flames and the portraits once the text writer is there.
    emitSkirrowPortrait(gears[1], 1, 0, 64, list);
    emitSkirrowPortrait(gears[0], 0, 0, 64, list);
}

} // namespace corvath
