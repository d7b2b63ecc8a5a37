// The file that holds all that is needed to show a gear: textures, parts, skeleton and cloths.
#pragma once

#include "base/Flags.h"
#include "graphics/colour/Rgb.h"
#include "graphics/model/MdlModel.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

/// Where a model's images and palettes go in VRAM. A negative `imageX` tells scripts that it has no place.
struct ModelVramPlace {
    s16 imageX = 0;
    s16 imageY = 0;
    s16 paletteX = 0;
    s16 paletteY = 0;

    bool inExtraRows() const { return imageY >= kVramHeight; }
};

/// None leaves every texture at its own position.
using OptionalVramPlace = std::optional<ModelVramPlace>;

struct ModelTexture {
    static constexpr u32 kImageKind = 0x1100;
    static constexpr u32 kPaletteKind = 0x1101;

    bool isPalette = false;
    s16 x = 0, y = 0;
    /// Added to its own position, or to the place.
    s16 dx = 0, dy = 0;
    s16 width = 0, height = 0;
    std::vector<u16> pixels;

    VramRect vramPosition(const OptionalVramPlace& place) const;
    VramImage imageAt(const OptionalVramPlace& place) const { return {vramPosition(place), pixels}; }
};

/// Laid out as in the file. Entry i is bone i + 1, since the root stands in front of them.
struct SkeletonEntry {
    static constexpr u16 kNone = 0xFFFF;

    u16 part = kNone;
    /// An earlier entry.
    u16 parent = kNone;
};

struct ClothSphereDescription {
    u16 bone = 0;
    u16 radius = 0;
    ShortVector offset;
};

struct ClothDescription {
    s16 bone = 0;
    s16 yBias = 0;
    s16 scale = 0;
    ShortVector offset;
    /// The three that are positions count from the model's place.
    s16 imageX = 0, imageY = 0;
    s16 textureWidth = 0, textureHeight = 0;
    s16 paletteX = 0;
    Rgb frontColor, backColor;
    std::vector<ClothSphereDescription> spheres;
};

/// A column of links hangs from each point.
struct ClothMesh {
    std::vector<ShortVector> points;
    std::vector<u16> columnCounts;
    u16 quadCount = 0;
    /// Column by column: each link's length, and how hard it is pulled down.
    std::vector<u16> links;
    Bytes linkBiases;
};

enum class GearPackFlag : u16 {
    NoShadow = 0x01,
    KeepsTexturePlaces = 0x04,
    /// Scripts measure the model by its first size and not its second.
    MeasuredAcross = 0x08,
    /// Stays shown or hidden whatever the model it rides on is.
    KeepsOwnShown = 0x10,
};

struct GearModelPack {
    std::vector<ModelTexture> textures;
    std::vector<MdlPart> parts;
    std::vector<SkeletonEntry> skeleton;

    /// Only the battle's models use it.
    u16 headerWord = 0;
    /// The model's size along x and along z.
    std::array<s16, 2> headerPair{};
    s16 scale = kFixedOne;
    /// The animation that scripts name by 254 and 255; bit 7 puts it in a second bank.
    u8 defaultRecord = 0;
    Flags<GearPackFlag> flags;
    u8 trailCount = 0;
    u8 textureAnimationCount = 0;

    /// As many of the one as of the other.
    std::vector<ClothDescription> clothDescriptions;
    std::vector<ClothMesh> clothMeshes;

    /// The place, unless the textures keep their own.
    OptionalVramPlace texturePlace(const OptionalVramPlace& place) const
    {
        return flags.has(GearPackFlag::KeepsTexturePlaces) ? std::nullopt : place;
    }
};

Result<GearModelPack> parseGearModelPack(ByteSpan file);
Result<std::vector<ModelTexture>> parseGearTextureList(ByteSpan file, u32 start);

} // namespace corvath
