#include "Rendering/DrawList/KeptTexels.h"

#include "Rendering/Field/FieldScene.h"
#include "graphics/colour/Colour15.h"
#include "graphics/texture/Texels.h"

#include <array>
#include <bit>

namespace corvath {
namespace {

/// How many texels beyond a polygon's own the upscaled filter looks.
constexpr int kUpscalingMargin = 2;

u8 KindOf(Colour15 colour)
{
    return colour == kTransparentColour ? FTexelKinds::kTransparent
           : isSemiTransparent(colour)  ? FTexelKinds::kSemiTransparent
                                        : FTexelKinds::kOpaque;
}

u64 KeyOf(TextureFlags texture, TexelBounds window, int margin, bool repeats)
{
    const u32 place = u32{window.left} << 24 | u32{window.top} << 16 | u32{window.right} << 8 | window.bottom;
    return u64{repeats} << 63 | static_cast<u64>(margin & 63) << 57 | u64{texture} << 32 | place;
}

u8 KindsWithin(const Vram& vram, TextureFlags texture, TexelBounds window, int margin, bool repeats)
{
    const TexturePage page = decodeTextureFlagsPage(texture);
    const ClutPosition clut = decodeTextureFlagsClut(texture);
    const bool direct = page.depth == TexelDepth::Bits15;
    constexpr u8 kEvery = FTexelKinds::kOpaque | FTexelKinds::kSemiTransparent | FTexelKinds::kTransparent;
    std::array<u8, 256> kindOfIndex{};
    u8 possible = direct ? kEvery : 0;
    for (int index = 0; index < paletteSize(page.depth); ++index) {
        kindOfIndex[index] = KindOf(vram.pixel(clut.x + index, clut.y));
        possible |= kindOfIndex[index];
    }

    const int left = window.left - margin, right = window.right + margin;
    const int top = window.top - margin, bottom = window.bottom + margin;
    const bool usable =
        left >= 0 && top >= 0 && right < kPageTexels && bottom < kPageTexels && left <= right && top <= bottom;
    if (std::popcount(possible) <= 1 || repeats || !usable)
        return possible;

    u8 found = 0;
    for (int v = top; v <= bottom && found != possible; ++v) {
        for (int u = left; u <= right; ++u) {
            const u16 texel = texelAt(vram, page, u, v);
            found |= direct ? KindOf(texel) : kindOfIndex[texel];
        }
    }
    return found;
}

/// The kinds of texel that a pass of this kind leaves out.
u8 LeftOutBy(DrawPassKind kind)
{
    switch (kind) {
    case DrawPassKind::OpaqueTexels: return FTexelKinds::kTransparent | FTexelKinds::kSemiTransparent;
    case DrawPassKind::SemiTransparentTexels: return FTexelKinds::kTransparent | FTexelKinds::kOpaque;
    default: return FTexelKinds::kTransparent;
    }
}

template <class Element>
const Element& StaticOrDynamic(const std::vector<Element>& fixed, const std::vector<Element>& dynamic, size_t index)
{
    return index < fixed.size() ? fixed[index] : dynamic[index - fixed.size()];
}

bool KeepsEveryTexel(const FScreenDrawListData& data, const FFieldStaticScene& scene, const DrawListPass& pass,
                     FTexelKinds& kinds)
{
    const u8 leftOut = LeftOutBy(pass.Kind);
    u32 checked = FFieldPolygon::kUntextured;
    for (u32 index = pass.First; index < pass.First + pass.Count && index < data.Order.size(); ++index) {
        const u32 number = StaticOrDynamic(scene.Corners, data.DynamicCorners, data.Order[index]).Polygon;
        if (number == checked)
            continue;
        checked = number;
        const FFieldPolygon& polygon = StaticOrDynamic(scene.Polygons, data.DynamicPolygons, number);
        if (!polygon.IsTextured())
            continue;
        const TextureFilter filter = polygon.Flags & FFieldPolygon::kSprite ? data.SpriteFilterMode : data.FilterMode;
        const int margin = filter == TextureFilter::Upscaled ? kUpscalingMargin : 0;
        if (kinds.Of(polygon.Texture, polygon.Window(), margin, polygon.Flags & FFieldPolygon::kRepeatingWindow) &
            leftOut)
            return false;
    }
    return true;
}

} // namespace

void FTexelKinds::BindVram(const Vram& vram)
{
    if (vram_ != &vram || serial_ != vram.serial() || generation_ != vram.generation())
        answers_.clear();
    vram_ = &vram;
    serial_ = vram.serial();
    generation_ = vram.generation();
}

u8 FTexelKinds::Of(TextureFlags texture, TexelBounds window, int margin, bool repeats)
{
    const auto [answer, isNew] = answers_.try_emplace(KeyOf(texture, window, margin, repeats));
    if (isNew)
        answer->second = KindsWithin(*vram_, texture, window, margin, repeats);
    return answer->second;
}

bool DrawsNoColour(const DrawListPass& pass)
{
    using enum DrawDepthMode;
    return pass.DepthMode == PrePass || pass.DepthMode == SceneryPrePass || pass.DepthMode == FloorPrePass ||
           pass.DepthMode == SpriteDepth;
}

void FindPassesThatKeepEveryTexel(FScreenDrawListData& data, const FFieldStaticScene& scene, FTexelKinds* kinds)
{
    data.PassKeepsEveryTexel.assign(kinds ? data.Passes.size() : 0, 0);
    for (size_t index = 0; index < data.PassKeepsEveryTexel.size(); ++index) {
        const DrawListPass& pass = data.Passes[index];
        data.PassKeepsEveryTexel[index] = DrawsNoColour(pass) && KeepsEveryTexel(data, scene, pass, *kinds);
    }
}

} // namespace corvath
