// The arena's pictures in their VRAM places: the picture archive that the HUD and the stage draw with (file 5 of
// directory 48) and the texture words made from it, each gear file's textures and pictures, the pilots' portraits
// (file 6), and the few images made from the drawing tables. The drawing expects to find them where they are put.
#pragma once

#include "arena/data/SkirrowDrawingTables.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

struct SkirrowGearFile;

inline constexpr s32 kSkirrowPictures = 36;

/// The page, palette, UV and rectangle words of the pictures that the arena draws with.
struct SkirrowTextureWords {
    std::array<u16, 4> widePages{};
    std::array<u16, 4> widePalettes{};
    u16 rampPage = 0, rampPalette = 0;
    u8 rampV = 0;
    u16 seeThroughPage = 0, seeThroughPalette = 0;
    u8 seeThroughU = 0, seeThroughV = 0;
    u16 picture14Page = 0, picture14Palette = 0;
    VramRect picture21Rect{}, picture22Rect{};
    u16 picture21Palette = 0;
    std::array<u16, 12> smallUvs{};
    std::array<u16, 12> smallPalettes{};
    /// Shared by the small pictures: the last one's.
    u16 smallPage = 0;
    /// Of pictures 12, 15 and 25.
    std::array<u16, 3> threePages{};
    std::array<u16, 3> threePalettes{};
    std::array<u8, 3> threeVs{};
    u16 picture16Page = 0;
    /// The row below picture 16's palette, addressed as a palette and as texels.
    u16 picture16RowPalette = 0;
    std::array<u16, 2> picture16RowUvs{};
    VramRect picture16RowRect{};
    u16 picture23Uv = 0, picture23Palette = 0, picture23Page = 0;
};

struct SkirrowPictures {
    /// In the order read.
    std::vector<VramImage> uploads;
    SkirrowTextureWords words;
};

Result<SkirrowPictures> readSkirrowPictures(const DiscImage& disc, const DiscFileIndex& index);
Result<SkirrowPictures> parseSkirrowPictures(ByteSpan archive);

/// A gear file's textures for the side `slot` (0 or 1).
Result<std::vector<VramImage>> readSkirrowGearTextures(const SkirrowGearFile& gear, s32 slot);

/// A gear file's palette, emblem and block for the side `slot`.
struct SkirrowGearPictures {
    VramImage palette, emblem, block;
};

Result<SkirrowGearPictures> readSkirrowGearPictures(const SkirrowGearFile& gear, s32 slot);

/// Two images for each gear: its palette, then its pixels.
Result<std::vector<VramImage>> readSkirrowPortraits(const DiscImage& disc, const DiscFileIndex& index,
                                                    std::span<const u8> gears);
Result<std::vector<VramImage>> parseSkirrowPortraits(ByteSpan file, std::span<const u8> gears);

inline constexpr size_t kSkirrowPortraitBytes = 4096;

VramRect portraitPixelRect(s32 gear);
VramRect portraitPaletteRect(s32 gear);

VramImage makeSkirrowPaletteImage(const SkirrowDrawingTables& tables);
VramImage makeSkirrowRampImage(const SkirrowDrawingTables& tables);
VramImage makeSkirrowPanelImage(ByteSpan bytes);
VramImage makeSkirrowBarImage(VramRect rect, SkirrowRgb a, SkirrowRgb b);

/// The colour that a HUD bar shows for the bytes: those of 128 and below are black.
u16 skirrowBarColour(SkirrowRgb colour);

/// The sprites that the effects are drawn with, by sprite number.
struct SkirrowSpriteStrip {
    std::array<u16, 16> uvs{};
    std::array<u16, 16> palettes{};
    u16 page = 0;
    /// In texels.
    u8 frameSize = 0;
    u16 halfSize = 0;
    bool blends = false;
};

using SkirrowSpriteStrips = std::array<SkirrowSpriteStrip, 5>;

SkirrowSpriteStrips makeSkirrowSpriteStrips(const SkirrowDrawingTables& tables, const SkirrowPictures& pictures);

} // namespace corvath
