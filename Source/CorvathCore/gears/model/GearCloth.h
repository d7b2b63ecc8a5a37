// A cape or a banner: columns of linked points that hang from a bone, swing in the wind and keep out of spheres.
#pragma once

#include "gears/packs/GearModelPack.h"

namespace corvath {

struct GteContext;

/// A texture page word and a CLUT word.
struct TextureWordPair {
    u16 page = 0;
    u16 clut = 0;

    bool operator==(const TextureWordPair&) const = default;
};

struct ClothSphere {
    /// In the space of its own bone.
    ShortVector offset;
    u16 bone = 0;
    /// In the cloth's space, as of this frame.
    ShortVector centre;
    s16 radius = 0;
};

struct ClothPoint {
    /// Of the link to the next point; 0 ends the column.
    s16 restLength = 0;
    s16 yBias = 0;
    ShortVector position;
    s16 triangleCount = 0;
    LongVector normal;
};

struct ClothTriangle {
    std::array<u32, 3> points{};
    std::array<MdlTexel, 3> texels{};
};

/// Which cloth of which model a polygon belongs to.
struct ClothOrder {
    u8 model = 0;
    u8 cloth = 0;
};

/// A lit triangle, in the cloth's space.
struct ClothPolygon {
    std::array<ShortVector, 3> positions;
    std::array<Rgb, 3> colours;
    std::array<MdlTexel, 3> texels;
    TextureWordPair textureWord;
    u16 depth = 0;
    ClothOrder order;
    u16 triangle = 0;
    /// Names each corner's point, to match it between frames.
    std::array<u32, 3> keys{};
};

struct ClothDrawOptions {
    /// Also draws triangles that reach behind the eye.
    bool keepClipped = false;
    s32 depthShift = 0;
    s32 depthLimit = 0;
    ClothOrder order;
};

struct GearCloth {
    /// Negative for a cloth that is neither pinned nor stepped.
    s16 bone = 0;
    Rgb frontColor, backColor;
    /// Where each column is pinned, in the bone's space, and which point that is.
    std::vector<ShortVector> fixedPoints;
    std::vector<u32> chainStarts;
    std::vector<ClothSphere> spheres;
    std::vector<ClothPoint> points;
    std::vector<ClothTriangle> triangles;
    TextureWordPair textureWord;

    /// One frame. The caller has placed the pinned points and the spheres. False when a point lies in no triangle.
    bool step(const ShortVector& wind, s16 scale, s16 floor);

    void draw(const GteContext& gte, const ClothDrawOptions& options, std::vector<ClothPolygon>& polygons) const;
};

/// None for a mesh that is empty, has neighbouring columns without a row, or disagrees with its own quad count.
std::optional<GearCloth> makeCloth(const ClothDescription& description, const ClothMesh& mesh,
                                   const ModelVramPlace& place);

/// None when any of them cannot be made.
std::optional<std::vector<GearCloth>> buildModelCloths(const GearModelPack& pack, const ModelVramPlace& place);

} // namespace corvath
