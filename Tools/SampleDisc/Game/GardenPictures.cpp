#include "Game/GardenPictures.h"

#include "Formats/IndexedPicture.h"
#include "Game/MapKit.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

/// The materials' page, whose last row of textures the garden's pictures take.
constexpr s32 kPageX = 320, kPageY = 0;
constexpr s16 kSignX = 320, kSignY = 192, kSignSize = 64;
constexpr ClutPosition kSignPalette{0, 481};
constexpr s16 kGlassX = 352, kGlassY = 192, kGlassSize = 32;

/// A bed of flowers under an evening sky, in 200 colours.
IndexedPicture drawSign()
{
    std::vector<Colour15> palette{kTransparentColour};
    for (int shade = 0; shade < 64; ++shade) // The sky, from deep blue down to a warm glow.
        palette.push_back(makeColour15(6 + shade * 22 / 63, 8 + shade * 12 / 63, 20 - shade * 8 / 63));
    for (int shade = 0; shade < 64; ++shade) // Leaves.
        palette.push_back(makeColour15(3 + shade / 8, 8 + shade * 14 / 63, 2 + shade / 10));
    for (int hue = 0; hue < 72; ++hue) { // Petals of every colour.
        const double angle = hue * 2 * M_PI / 72;
        const auto channel = [&](double offset) {
            return static_cast<int>(std::lround(19 + 12 * std::cos(angle + offset)));
        };
        palette.push_back(makeColour15(channel(0), channel(2.1), channel(4.2)));
    }
    palette.push_back(colourOf(0x402810)); // The frame.
    const int frame = static_cast<int>(palette.size()) - 1;

    IndexedPicture sign(kSignSize, kSignSize, palette);
    sign.paint({0, 0, kSignSize, kSignSize}, [](int x, int y) {
        if (y < 36)
            return 1 + y * 63 / 35;
        return 65 + std::clamp((y - 36) * 2 + (x * 7 + y * 3) % 9, 0, 63);
    });
    for (int flower = 0; flower < 14; ++flower) {
        const int x = 4 + flower * 29 % 56, y = 38 + flower * 17 % 20;
        sign.fillEllipse({x, y, 7, 7}, 129 + flower * 5 % 72);
        sign.set(x + 3, y + 3, 129 + (flower * 5 + 36) % 72);
    }
    sign.fillRect({0, 0, kSignSize, 2}, frame);
    sign.fillRect({0, kSignSize - 2, kSignSize, 2}, frame);
    sign.fillRect({0, 0, 2, kSignSize}, frame);
    sign.fillRect({kSignSize - 2, 0, 2, kSignSize}, frame);
    return sign;
}

/// A pane that shades smoothly from green to violet, every pixel of its own colour and half transparent.
VramImage drawGlass()
{
    VramImage glass{VramRect::of(kGlassX, kGlassY, kGlassSize, kGlassSize)};
    for (int y = 0; y < kGlassSize; ++y) {
        for (int x = 0; x < kGlassSize; ++x) {
            const double glint = std::max(0.0, 1 - std::abs(x - y - 6) / 5.0);
            const auto channel = [&](double base) {
                return static_cast<int>(std::lround(std::min(31.0, base + 14 * glint)));
            };
            glass.pixels.push_back(makeColour15(channel(6 + x * 0.5), channel(18 - y * 0.3), channel(12 + y * 0.5)) |
                                   kSemiTransparentBit);
        }
    }
    return glass;
}

/// Rolling hills with a wood on them, dark against a sky that warms toward the horizon, where the sky's bands above
/// and below the picture take over.
IndexedPicture drawHills()
{
    constexpr int kSkyShades = 10;
    std::vector<Colour15> palette{kTransparentColour};
    for (const u32 rgb : {0x283818, 0x324620, 0x3C5428, 0x223014, 0x1A2410})
        palette.push_back(colourOf(rgb));
    const int firstSky = static_cast<int>(palette.size());
    for (int shade = 0; shade < kSkyShades; ++shade) {
        const auto channel = [&](int top, int bottom) {
            return (top + (bottom - top) * shade / (kSkyShades - 1)) >> 3;
        };
        palette.push_back(makeColour15(channel(40, 232), channel(56, 148), channel(104, 96)));
    }
    IndexedPicture hills(kGardenHills.width, kGardenHills.height, palette);
    hills.paint({0, 0, kGardenHills.width, kGardenHills.height}, [&](int x, int y) {
        // The picture repeats around the turn, so its ridge does too.
        const double t = x * 2 * M_PI / kGardenHills.width;
        const double ridge = 14 + 6 * std::sin(t * 2) + 4 * std::sin(t * 5 + 1) + 2 * std::sin(t * 11);
        const double trees = 3 * std::max(0.0, std::sin(t * 3 + 2)) * (std::sin(x * 1.7) > 0 ? 1 : 0.6);
        if (y < ridge - trees)
            return firstSky + y * kSkyShades / kGardenHills.height;
        return 1 + (y > ridge + 6 ? 2 : 0) + (x + y) % 3 / 2 + (y < ridge ? 3 : 0);
    });
    return hills;
}

} // namespace

std::vector<VramImage> gardenPictures()
{
    const IndexedPicture sign = drawSign(), hills = drawHills();
    std::vector<VramImage> pictures{sign.texelImage(kSignX, kSignY), sign.paletteImage(kSignPalette), drawGlass(),
                                    hills.texelImage(kGardenHills.x, kGardenHills.y),
                                    hills.paletteImage({0, kGardenHills.clutY})};
    // The materials' pictures come in pairs of texels and palette; the basin's scroller copies from this one.
    VramImage water = materialPictures().at(2 * static_cast<size_t>(Material::Water));
    water.rect.x = kGardenWaterSourceX;
    water.rect.y = kGardenWaterSourceY;
    pictures.push_back(std::move(water));
    return pictures;
}

Surface signSurface()
{
    return {.texture = SurfaceTexture{
                {kPageX, kPageY, TexelDepth::Bits8}, kSignPalette, {0, kSignY, kSignSize - 1, kSignY + kSignSize - 1}}};
}

Surface glassSurface()
{
    constexpr u8 u = kGlassX - kPageX;
    return {.texture = SurfaceTexture{{kPageX, kPageY, TexelDepth::Bits15},
                                      {},
                                      {u, kGlassY, u + kGlassSize - 1, kGlassY + kGlassSize - 1}},
            .semiTransparent = true};
}

} // namespace sample
