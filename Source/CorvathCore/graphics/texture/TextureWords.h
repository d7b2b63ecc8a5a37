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

/// The fields of the GPU's texture-page word.
namespace pageword {
constexpr BitRange kX{0, 4};   ///< The page's x / 64.
constexpr BitRange kRow{4, 1}; ///< The page's y / 256.
/// Both of them: where the page lies in the first 512 rows.
constexpr BitRange kPlace{0, 5};
constexpr BitRange kBlendMode{5, 2};
constexpr BitRange kDepth{7, 2};
/// The page's y is 512 more; only the extended words have it.
constexpr BitRange kExtraRows{11, 1};
} // namespace pageword

/// The fields of the GPU's CLUT word.
namespace clutword {
constexpr BitRange kX{0, 6}; ///< The palette's x / 16.
/// The palette's x within its group of 256 units.
constexpr BitRange kXInGroup{0, 4};
constexpr BitRange kRow{6, 9};
/// The extended word's rows go on into the extra rows, up to 1023.
constexpr BitRange kExtendedRow{6, 10};
} // namespace clutword

/// Our own descriptor of a texture's page and palette. The shaders read the same bits.
using TextureFlags = u32;

namespace textureflags {
constexpr BitRange kPageX{0, 4};   ///< The page's x / 64.
constexpr BitRange kPageRow{4, 1}; ///< The page's y / 256, its lowest bit.
constexpr BitRange kDepth{5, 2};
constexpr BitRange kExtraRows{7, 1}; ///< The page lies at y 512 or more.
constexpr BitRange kClutX{8, 6};     ///< The palette's x / 16.
constexpr BitRange kClutRow{14, 10};
} // namespace textureflags

/// Names a texture by its content, wherever it lies.
using TextureKey = u64;

constexpr TexturePage decodeTexturePage(u32 word)
{
    return {static_cast<s32>(pageword::kX.of(word)) * kPageAlignment,
            static_cast<s32>(pageword::kRow.of(word)) * kPageTexels, texelDepthOf(pageword::kDepth.of(word)),
            static_cast<BlendMode>(pageword::kBlendMode.of(word))};
}

constexpr TexturePage decodeTexturePageExtended(u32 word)
{
    TexturePage page = decodeTexturePage(word);
    page.y += static_cast<s32>(pageword::kExtraRows.of(word)) * 2 * kPageTexels;
    return page;
}

/// The word that `decodeTexturePageExtended` reads as the page holding (x, y).
constexpr u16 encodeTexturePage(TexturePage page)
{
    using namespace pageword;
    const u32 x = static_cast<u32>(page.x), y = static_cast<u32>(page.y);
    u32 word = kX.with(0, x / kPageAlignment);
    word = kRow.with(word, y / kPageTexels);
    word = kBlendMode.with(word, static_cast<u32>(page.blendMode));
    word = kDepth.with(word, static_cast<u32>(page.depth));
    return static_cast<u16>(kExtraRows.with(word, y / (2 * kPageTexels)));
}

/// Every bit from the row's first up is the row.
constexpr ClutPosition decodeClutWordExtended(u32 word)
{
    return {static_cast<s32>(clutword::kX.of(word)) * kClutAlignment, static_cast<s32>(word >> clutword::kRow.first)};
}

constexpr ClutPosition decodeClutWord(u32 word)
{
    return {static_cast<s32>(clutword::kX.of(word)) * kClutAlignment, static_cast<s32>(clutword::kRow.of(word))};
}

/// The extended word.
constexpr u16 encodeClutWord(ClutPosition clut)
{
    const u32 word = clutword::kX.with(0, static_cast<u32>(clut.x) / kClutAlignment);
    return static_cast<u16>(clutword::kExtendedRow.with(word, static_cast<u32>(clut.y)));
}

constexpr TextureFlags encodeTextureFlags(TexturePage page, ClutPosition clut)
{
    using namespace textureflags;
    TextureFlags flags = kPageX.with(0, static_cast<u32>(page.x / kPageAlignment));
    flags = kPageRow.with(flags, static_cast<u32>(page.y / kPageTexels));
    flags = kDepth.with(flags, static_cast<u32>(page.depth));
    flags = kExtraRows.with(flags, page.y >= 2 * kPageTexels);
    flags = kClutX.with(flags, static_cast<u32>(clut.x / kClutAlignment));
    return kClutRow.with(flags, static_cast<u32>(clut.y));
}

/// The flags hold no blend mode.
constexpr TexturePage decodeTextureFlagsPage(TextureFlags flags)
{
    using namespace textureflags;
    return {static_cast<s32>(kPageX.of(flags)) * kPageAlignment,
            static_cast<s32>(kPageRow.of(flags) + 2 * kExtraRows.of(flags)) * kPageTexels,
            texelDepthOf(kDepth.of(flags))};
}

constexpr ClutPosition decodeTextureFlagsClut(TextureFlags flags)
{
    using namespace textureflags;
    return {static_cast<s32>(kClutX.of(flags)) * kClutAlignment, static_cast<s32>(kClutRow.of(flags))};
}

} // namespace corvath
