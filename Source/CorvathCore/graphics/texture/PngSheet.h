// Many textures gathered on one picture, so that a modder can paint them together, and the text beside it that
// says where each one lies.
#pragma once

#include "base/Result.h"
#include "graphics/texture/TextureDecoding.h"

namespace corvath {

struct SheetPicture {
    TextureKey key = 0;
    s32 x = 0;
    s32 y = 0;
    s32 width = 0;
    s32 height = 0;

    friend bool operator==(const SheetPicture&, const SheetPicture&) = default;
};

struct SheetDescription {
    s32 width = 0;
    s32 height = 0;

    /// No key occurs twice.
    std::vector<SheetPicture> pictures{};

    friend bool operator==(const SheetDescription&, const SheetDescription&) = default;
};

struct KeyedPicture {
    TextureKey key = 0;
    RgbaImage image;
};

/// In rows at most 256 texels wide, with one texel between pictures. The first picture of a key wins.
SheetDescription layOutSheet(std::span<const KeyedPicture> pictures);

/// A place that has no picture stays transparent.
RgbaImage composeSheet(const SheetDescription& sheet, std::span<const KeyedPicture> pictures);

std::string writeSheetDescription(const SheetDescription& sheet);
Result<SheetDescription> readSheetDescription(std::string_view text);

} // namespace corvath
