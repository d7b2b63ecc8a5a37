// How a texture is named: the GPU's page and CLUT words, and our own descriptor that packs both.
#pragma once

#include "base/Arithmetic.h"

namespace corvath {

enum class TexelDepth : u8 { Bits4, Bits8, Bits15 };

/// How a semi-transparent pixel meets the one behind it.
enum class BlendMode : u8 { Average, Add, Subtract, AddQuarter };

/// A texture page is this many texels wide and high.
constexpr int kPageTexels = 256;

/// Pages start at multiples of this many units, and palettes at multiples of the next.
constexpr int kPageAlignment = 64;
constexpr int kClutAlignment = 16;

/// A depth field of 3 means direct colour, as 2 does.
constexpr TexelDepth texelDepthOf(u32 field)
{
    return field < 2 ? static_cast<TexelDepth>(field) : TexelDepth::Bits15;
}

/// A unit of VRAM holds `1 << texelShift(depth)` texels.
constexpr int texelShift(TexelDepth depth)
{
    return depth == TexelDepth::Bits4 ? 2 : depth == TexelDepth::Bits8 ? 1 : 0;
}

constexpr int paletteSize(TexelDepth depth)
{
    return depth == TexelDepth::Bits4 ? 16 : depth == TexelDepth::Bits8 ? 256 : 0;
}

struct TexturePage {
    s32 x = 0;
    s32 y = 0;
    TexelDepth depth = TexelDepth::Bits4;
    BlendMode blendMode = BlendMode::Average;

    friend constexpr bool operator==(const TexturePage&, const TexturePage&) = default;
};

struct ClutPosition {
    s32 x = 0;
    s32 y = 0;

    friend constexpr bool operator==(const ClutPosition&, const ClutPosition&) = default;
};

/// A rectangle of a page's texels, both ends included.
struct TexelBounds {
    u8 left = 0;
    u8 top = 0;
    u8 right = 0;
    u8 bottom = 0;

    friend constexpr bool operator==(TexelBounds, TexelBounds) = default;
};

/// Bits 0-3 page x / 64, bit 4 page y / 256, bits 5-6 depth, bit 7 the extra rows, bits 8-13 CLUT x / 16 and
/// bits 14-23 CLUT y. The shaders read the same bits.
using TextureFlags = u32;

/// Names a texture by its content, wherever it lies.
using TextureKey = u64;

constexpr TexturePage decodeTexturePage(u32 word)
{
    return {static_cast<s32>(bitField(word, 0, 4)) * kPageAlignment,
            static_cast<s32>(bitField(word, 4, 1)) * kPageTexels, texelDepthOf(bitField(word, 7, 2)),
            static_cast<BlendMode>(bitField(word, 5, 2))};
}

/// Bit 11 puts the page in the extra rows.
constexpr TexturePage decodeTexturePageExtended(u32 word)
{
    TexturePage page = decodeTexturePage(word);
    page.y += static_cast<s32>(bitField(word, 11, 1)) * 2 * kPageTexels;
    return page;
}

/// The word that `decodeTexturePageExtended` reads as the page holding (x, y).
constexpr u16 encodeTexturePage(TexturePage page)
{
    const u32 x = static_cast<u32>(page.x), y = static_cast<u32>(page.y);
    return static_cast<u16>(bitField(x, 6, 4) | bitField(y, 8, 1) << 4 | (static_cast<u32>(page.blendMode) & 3) << 5 |
                            (static_cast<u32>(page.depth) & 3) << 7 | bitField(y, 9, 1) << 11);
}

constexpr ClutPosition decodeClutWordExtended(u32 word)
{
    return {static_cast<s32>(bitField(word, 0, 6)) * kClutAlignment, static_cast<s32>(word >> 6)};
}

constexpr ClutPosition decodeClutWord(u32 word)
{
    return decodeClutWordExtended(bitField(word, 0, 15));
}

constexpr u16 encodeClutWord(ClutPosition clut)
{
    return static_cast<u16>(clut.y << 6 | ((clut.x >> 4) & 63));
}

constexpr TextureFlags encodeTextureFlags(TexturePage page, ClutPosition clut)
{
    return static_cast<TextureFlags>(((page.x / kPageAlignment) & 15) | ((page.y / kPageTexels) & 1) << 4 |
                                     static_cast<int>(page.depth) << 5 | (page.y >= 2 * kPageTexels) << 7 |
                                     ((clut.x / kClutAlignment) & 63) << 8 | (clut.y & 1023) << 14);
}

/// The flags hold no blend mode.
constexpr TexturePage decodeTextureFlagsPage(TextureFlags flags)
{
    return {static_cast<s32>(bitField(flags, 0, 4)) * kPageAlignment,
            static_cast<s32>(bitField(flags, 4, 1) + 2 * bitField(flags, 7, 1)) * kPageTexels,
            texelDepthOf(bitField(flags, 5, 2))};
}

constexpr ClutPosition decodeTextureFlagsClut(TextureFlags flags)
{
    return decodeClutWordExtended(bitField(flags, 8, 16));
}

} // namespace corvath
