/*
 * Marks the passes whose pixels are never discarded, so that they can be drawn without sampling a
 * texture. `FindPassesThatKeepEveryTexel` goes through the finished passes, skips those that draw
 * colour and asks `KeepsEveryTexel` about the rest. That compares the texel kinds in each textured
 * polygon's window with the kinds that the pass leaves out, and one match is enough to refuse the
 * pass. `Order` and `Passes` therefore have to be complete first.
 */
#include "Rendering/DrawList/KeptTexels.h"

#include "Rendering/Field/FieldScene.h"

namespace corvath {
namespace {

/// How many texels beyond a polygon's own the upscaled filter looks.
constexpr int kUpscalingMargin = 2;

/// The kinds of texel that a pass of this kind leaves out.
u8 LeftOutBy(DrawPassKind kind)
{
    // Transparent texels are dropped by all kinds of pass. The two that split a polygon texel by
    // texel also drop the other one's share.
    switch (kind) {
    case DrawPassKind::OpaqueTexels: return kTransparentTexels | kSemiTransparentTexels;
    case DrawPassKind::SemiTransparentTexels: return kTransparentTexels | kOpaqueTexels;
    default: return kTransparentTexels;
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
        // Corners of one polygon follow each other in `Order`, so remembering the last number
        // spares looking it up for each of its three or six corners.
        if (number == checked)
            continue;
        checked = number;
        const FFieldPolygon& polygon = StaticOrDynamic(scene.Polygons, data.DynamicPolygons, number);
        // Without a texture there is no texel to leave out, so such a polygon cannot spoil the
        // pass.
        if (!polygon.IsTextured())
            continue;
        const TextureFilter filter = polygon.Flags & FFieldPolygon::kSprite ? data.SpriteFilterMode : data.FilterMode;
        const int margin = filter == TextureFilter::Upscaled ? kUpscalingMargin : 0;
        if (kinds.classify(polygon.Texture, polygon.Window(), margin, polygon.Flags & FFieldPolygon::kRepeatingWindow) &
            leftOut)
            return false;
    }
    return true;
}

} // namespace

bool DrawsNoColour(const DrawListPass& pass)
{
    using enum DrawDepthMode;
    return pass.DepthMode == PrePass || pass.DepthMode == SceneryPrePass || pass.DepthMode == FloorPrePass ||
           pass.DepthMode == SpriteDepth;
}

void FindPassesThatKeepEveryTexel(FScreenDrawListData& data, const FFieldStaticScene& scene, FTexelKinds* kinds)
{
    // Without `kinds` the list is left empty, not filled with zeros, so its size has to be checked
    // before it is indexed.
    data.PassKeepsEveryTexel.assign(kinds ? data.Passes.size() : 0, 0);
    for (size_t index = 0; index < data.PassKeepsEveryTexel.size(); ++index) {
        const DrawListPass& pass = data.Passes[index];
        // The cheap test comes first, so passes that draw colour never cost a texture lookup.
        data.PassKeepsEveryTexel[index] = DrawsNoColour(pass) && KeepsEveryTexel(data, scene, pass, *kinds);
    }
}

} // namespace corvath
