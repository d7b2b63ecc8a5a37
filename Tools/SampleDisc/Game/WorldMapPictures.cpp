#include "Game/WorldMapPictures.h"

#include "Formats/IndexedPicture.h"
#include "Formats/LzssPacker.h"
#include "Formats/TimWriter.h"
#include "graphics/texture/TextureWords.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample {
namespace {

/// The ground's colours by kind: sea, grass, forest, sand, the wild stretch.
constexpr u32 kGroundColours[] = {0x2858A8, 0x58A040, 0x2E6E2A, 0xD8C888, 0x8A8A3A};

/// Indices of the shared page's one palette.
enum SkyIndex : u8 {
    Clear,
    CloudLight,
    CloudMid,
    CloudDark,
    Leaves,
    LeavesDark,
    Trunk,
    MapSea,
    MapGrass,
    MapForest,
    MapSand,
    MapWild,
    Mark,
    MapEdge,
    MapPlace,
    MapLetterInk,
};

Colour15 withStp(Colour15 colour)
{
    return static_cast<Colour15>(colour | 0x8000);
}

std::vector<Colour15> skyPalette()
{
    std::vector<Colour15> colours(16, kTransparentColour);
    // The clouds' texels are semi-transparent: they add to the sky behind them.
    colours[CloudLight] = withStp(colourOf(0xF4F4FF));
    colours[CloudMid] = withStp(colourOf(0xD8DCEC));
    colours[CloudDark] = withStp(colourOf(0xB0B8D0));
    colours[Leaves] = colourOf(0x3C8C34);
    colours[LeavesDark] = colourOf(0x24602A);
    colours[Trunk] = colourOf(0x6A4424);
    colours[MapSea] = withStp(colourOf(0x2A4A90));
    colours[MapGrass] = colourOf(0x58A040);
    colours[MapForest] = colourOf(0x2E6E2A);
    colours[MapSand] = colourOf(0xD8C888);
    colours[MapWild] = colourOf(0x8A8A3A);
    colours[Mark] = colourOf(0x302418);
    colours[MapEdge] = colourOf(0x182838);
    colours[MapPlace] = colourOf(0xF8C030);
    // The letters are cream rather than white: the message log darkens the screen by twice the windows' colour
    // (0x88, 0x76, 0x54), which leaves nothing of this ink, where a white letter would still show through it in blue.
    colours[MapLetterInk] = colourOf(0xF8E8A0);
    return colours;
}

/// A little noise that is the same every build.
u32 hashOf(s32 x, s32 y)
{
    u32 h = static_cast<u32>(x) * 73856093u ^ static_cast<u32>(y) * 19349663u;
    h ^= h >> 13;
    return h * 0x5BD1E995u >> 24;
}

/// The sky's band of clouds. The band shows 128 texels across and goes round from its last column to its first, so
/// the clouds repeat every 128 columns without a seam.
void drawClouds(IndexedPicture& page)
{
    constexpr s32 kRound = 128;
    constexpr double kTurn = 2 * std::numbers::pi / kRound;
    for (s32 y = 0; y < 64; ++y)
        for (s32 x = 0; x < 256; ++x) {
            const s32 column = x % kRound;
            const double band = std::sin(column * kTurn) * 0.5 + std::sin(3 * column * kTurn + y / 9.0) * 0.35;
            const double body = band - std::abs(y - 32) / 26.0;
            if (body > 0.25)
                page.set(x, y, CloudLight);
            else if (body > 0.05)
                page.set(x, y, CloudMid);
            else if (body > -0.1 && hashOf(column, y) % 3 == 0)
                page.set(x, y, CloudDark);
        }
}

/// 32 x 48 at (0, 64): a crown of leaves over a trunk.
void drawTree(IndexedPicture& page)
{
    page.fillRect({14, 64 + 30, 4, 18}, Trunk);
    page.fillEllipse({2, 64, 28, 34}, LeavesDark);
    page.fillEllipse({5, 66, 22, 26}, Leaves);
}

/// A letter that names a place on the minimap, 5 texels high: a row to a number, whose bit `width - 1` is the left
/// column.
struct MapLetter {
    char letter;
    s32 width;
    std::array<u8, 5> rows;
};

constexpr std::array<MapLetter, 6> kMapLetters{{
    {'B', 3, {6, 5, 6, 5, 6}},
    {'H', 3, {5, 5, 7, 5, 5}},
    {'L', 3, {4, 4, 4, 4, 7}},
    {'M', 5, {17, 27, 21, 17, 17}},
    {'O', 3, {7, 5, 5, 5, 7}},
    {'S', 3, {7, 4, 7, 1, 7}},
}};

/// A letter in the map's white, in a ring of the edge's dark so that it reads on grass and sea alike.
void drawMapLetter(IndexedPicture& page, char letter, s32 left, s32 top)
{
    const auto found = std::ranges::find(kMapLetters, letter, &MapLetter::letter);
    if (found == kMapLetters.end())
        return;
    const auto inked = [&](s32 x, s32 y) {
        return x >= 0 && x < found->width && y >= 0 && y < 5 && (found->rows[y] >> (found->width - 1 - x) & 1);
    };
    for (s32 y = -1; y <= 5; ++y)
        for (s32 x = -1; x <= found->width; ++x) {
            if (inked(x, y))
                page.set(left + x, top + y, MapLetterInk);
            else if (inked(x - 1, y) || inked(x + 1, y) || inked(x, y - 1) || inked(x, y + 1))
                page.set(left + x, top + y, MapEdge);
        }
}

/// The minimap's square shows the world's 32,768 units across in 128 texels, and the island lies in its middle: the
/// map is drawn only in a framed box round the island, and the rest stays clear, so that the place names, which the
/// world map writes from the screen's middle to its right, run over the scene and not over the map. Each place is a
/// bright dot three texels across, small enough that the island's six keep apart, with its letter beside it.
void drawMinimapPicture(IndexedPicture& page, u16 (*kindAt)(s32, s32), std::span<const MinimapMark> marks)
{
    constexpr s32 kBoxFirst = 46, kBoxLast = 82;
    constexpr std::array<u8, 5> kMapIndex{MapSea, MapGrass, MapForest, MapSand, MapWild};
    for (s32 y = kBoxFirst; y <= kBoxLast; ++y)
        for (s32 x = kBoxFirst; x <= kBoxLast; ++x) {
            const u16 kind = kindAt(x * 256 + 128, y * 256 + 128);
            const bool edge = x == kBoxFirst || x == kBoxLast || y == kBoxFirst || y == kBoxLast;
            page.set(x, 128 + y, edge ? u8{MapEdge} : kind < kMapIndex.size() ? kMapIndex[kind] : u8{MapSea});
        }
    for (const MinimapMark& mark : marks) {
        const s32 x = mark.x / 256, y = 128 + mark.z / 256;
        page.fillRect({x - 1, y - 1, 3, 3}, MapPlace);
        drawMapLetter(page, mark.letter, x + mark.letterAt[0], y + mark.letterAt[1]);
    }
}

/// 16 x 16 at the particle texels: a soft puff, brightest in its middle, in the particles' own shades.
void drawParticle(IndexedPicture& page)
{
    const auto [u, v] = kParticleTexels;
    page.paint({u, v, kParticleSide, kParticleSide}, [](int x, int y) {
        const double dx = x - 7.5, dy = y - 7.5;
        const double reach = 1.0 - std::sqrt(dx * dx + dy * dy) / 8.0;
        return reach <= 0 ? 0 : 1 + std::min(3, static_cast<int>(reach * 4));
    });
}

/// The particles' palette: nothing, then four shades from dim to white that add to what lies behind them.
std::vector<Colour15> particlePalette()
{
    std::vector<Colour15> colours(16, kTransparentColour);
    for (const auto& [index, rgb] :
         std::array<std::pair<size_t, u32>, 4>{{{1, 0x303030}, {2, 0x686868}, {3, 0xA8A8A8}, {4, 0xF0F0F0}}})
        colours[index] = withStp(colourOf(rgb));
    return colours;
}

/// 16 x 16 at (128, 240): a footprint.
void drawMark(IndexedPicture& page)
{
    page.fillEllipse({133, 242, 6, 8}, Mark);
    page.fillEllipse({134, 251, 4, 4}, Mark);
}

/// The puffs' own palette. The program adds each layer at about a third of its texels' light, and near by the three
/// layers stack where a cloud is thickest, so its shades are dim: a thick cloud is a pale haze the ground shows
/// through, where at the sky's own shades it burnt to white across the view.
std::vector<Colour15> puffPalette()
{
    std::vector<Colour15> colours = skyPalette();
    colours[CloudLight] = withStp(colourOf(0x74747C));
    colours[CloudMid] = withStp(colourOf(0x585C68));
    colours[CloudDark] = withStp(colourOf(0x3C4050));
    return colours;
}

/// Six puffs of 64 texels, two rows of three, on the page beside: a row is one cloud's three layers from its base up,
/// each a heap of lumps that thins to its top, so that where the layers meet the cloud is brightest and at its ragged
/// edge it is faint. Each lump is densest at its middle; a scatter of texels at the edges softens the outline.
IndexedPicture puffPage()
{
    IndexedPicture puffs(256, 128, puffPalette());
    for (s32 row = 0; row < 2; ++row)
        for (s32 layer = 0; layer < 3; ++layer) {
            struct Lump {
                double x, y, radius;
            };
            std::vector<Lump> lumps;
            const s32 count = 9 - 3 * layer;
            for (s32 k = 0; k < count; ++k) {
                const u32 seed = hashOf(31 * row + 7 * layer + k, 17 * k + 3 * row);
                const double angle = (seed % 64) * 3.14159265358979 / 32 + k;
                const double reach = (k == 0 ? 0 : 4 + (seed >> 2) % 14) * (1.0 - 0.3 * layer);
                lumps.push_back({32 + reach * std::cos(angle), 32 + 0.8 * reach * std::sin(angle),
                                 9.0 - 1.5 * layer + (seed >> 4) % 4});
            }
            puffs.paint({64 * layer, 64 * row, 64, 64}, [&](int x, int y) {
                double density = 0;
                for (const Lump& lump : lumps)
                    density = std::max(density, 1.0 - std::hypot(x - lump.x, y - lump.y) / lump.radius);
                // Nothing reaches the square's edge, where the next puff's texels begin.
                density = std::min(density, (30.0 - std::hypot(x - 31.5, y - 31.5)) / 10.0);
                const bool scattered = hashOf(x + 64 * layer, y + 64 * row) % 3 == 0;
                if (density > 0.65)
                    return static_cast<int>(CloudLight);
                if (density > 0.35)
                    return static_cast<int>(scattered ? CloudLight : CloudMid);
                if (density > 0.1 || (density > 0 && scattered))
                    return static_cast<int>(CloudDark);
                return static_cast<int>(Clear);
            });
        }
    return puffs;
}

/// The same palette where each of the page's users looks for its own.
Bytes paletteCopy(const std::vector<Colour15>& colours, s16 x, s16 y)
{
    VramImage image{.rect = {x, y, 16, 1}};
    for (const Colour15 colour : colours)
        image.pixels.push_back(colour);
    return writeTim(16, std::nullopt, image);
}

/// The sea's 16 shades, by a wave that moves with `phase`.
u8 seaShade(s32 x, s32 y, s32 phase)
{
    return static_cast<u8>(std::clamp(static_cast<s32>(8 + 6 * std::sin((x + y + 5 * phase) / 2.5)), 0, 15));
}

} // namespace

Bytes makeRingTexels()
{
    // Brightest along the band's middle, a little uneven along it. The palette's 256 entries only make the texels
    // 8-bit: the particles' palette, already in place, is the one they are read through.
    IndexedPicture ring(kRingTexelsWide, kRingTexelsHigh, std::vector<Colour15>(256, kTransparentColour));
    constexpr std::array<int, kRingTexelsHigh> kAcross{1, 2, 3, 4, 4, 3, 2, 1};
    ring.paint({0, 0, kRingTexelsWide, kRingTexelsHigh}, [&](int u, int v) {
        const bool dimmer = v > 0 && v < kRingTexelsHigh - 1 && (u * 7 + v * 3) % 5 == 0;
        return kAcross[static_cast<size_t>(v)] - (dimmer ? 1 : 0);
    });
    const TexturePage page = decodeTexturePage(kRingLookPage);
    return writeTim(8, std::nullopt, ring.texelImage(page.x, page.y));
}

Bytes makeSeaAnimation()
{
    constexpr s32 kFrames = 3, kUnits = 16, kRows = 16;
    Bytes section(8 + kFrames * kUnits * kRows * 2, 0);
    section[0] = 1;
    section[4] = 8;
    size_t at = 8;
    for (s32 frame = 0; frame < kFrames; ++frame)
        for (s32 y = 0; y < kRows; ++y)
            for (s32 unit = 0; unit < kUnits; ++unit) {
                // Two 8-bit texels to a unit, the left one low; the tile repeats across the 32 texels.
                section[at++] = seaShade(2 * unit % 16, y, frame);
                section[at++] = seaShade((2 * unit + 1) % 16, y, frame);
            }
    return section;
}

Bytes makeGroundTextures()
{
    std::vector<Colour15> palette(256, kTransparentColour);
    IndexedPicture ground(256, 256);
    for (size_t kind = 0; kind < std::size(kGroundColours); ++kind) {
        const u32 rgb = kGroundColours[kind];
        for (s32 shade = 0; shade < 16; ++shade) {
            const double light = 0.8 + shade * 0.028;
            const auto channel = [&](s32 bits) {
                return static_cast<u32>(std::min(255.0, (rgb >> bits & 255) * light)) << bits;
            };
            palette[16 * kind + static_cast<size_t>(shade)] = colourOf(channel(16) | channel(8) | channel(0));
        }
    }
    ground.palette = palette;
    for (size_t kind = 0; kind < std::size(kGroundColours); ++kind)
        for (s32 y = 0; y < 16; ++y)
            for (s32 x = 0; x < 16; ++x) {
                const s32 wave = kind == 0 ? static_cast<s32>(8 + 6 * std::sin((x + y) / 2.5)) : 0;
                const s32 shade = kind == 0 ? wave : static_cast<s32>(hashOf(x, y + 16 * static_cast<s32>(kind)) % 16);
                ground.set(16 * static_cast<s32>(kind) + x, y, static_cast<s32>(16 * kind) + std::clamp(shade, 0, 15));
            }
    return packLzss(writeTimArchive({writeTim(ground, 512, 0, {0, 480})}));
}

Bytes makeSkyTextures(u16 (*kindAt)(s32 x, s32 z), std::span<const MinimapMark> marks,
                      const std::vector<Bytes>& pictures)
{
    const std::vector<Colour15> colours = skyPalette();
    IndexedPicture page(256, 256, colours);
    drawClouds(page);
    drawTree(page);
    drawMinimapPicture(page, kindAt, marks);
    drawMark(page);
    drawParticle(page);
    std::vector<Bytes> tims{writeTim(page, 896, 256, {240, 496}), writeTim(puffPage(), 960, 256, {304, 510})};
    for (const s16 x : {256, 272, 288})
        tims.push_back(paletteCopy(colours, x, 510));
    tims.push_back(paletteCopy(colours, 304, 484));
    // Row 511 lies below the fog's rows, so the particles' palette stays as it is written.
    tims.push_back(paletteCopy(particlePalette(), 256, 511));
    tims.insert(tims.end(), pictures.begin(), pictures.end());
    return packLzss(writeTimArchive(tims));
}

} // namespace sample
