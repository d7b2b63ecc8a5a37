/*
 * Turns polygon ranges into passes, each a run of corner numbers in `Order` with one set of
 * states. `AppendPass` writes the corners and either lengthens the last pass or starts another,
 * while `RepeatLastPass` draws the same corners again without storing them twice. Ranges are taken
 * strictly in the order given, since blending depends on what is already there. `AddPlainRanges`
 * walks them once; `AddTwoPassRanges` first lays down depth and then walks them again for colour.
 * `ClassifyRange` has to have filled in a range's texel classes beforehand, as they decide whether
 * it needs an opaque pass, a blended one or both.
 */
#include "Rendering/DrawList/DrawListPasses.h"

namespace corvath {
namespace {

using enum DrawPassKind;

/// How many texels beyond a polygon's own the upscaled filter looks.
constexpr int kUpscalingMargin = 2;

// A semi-transparent range without a texture blends everywhere, so it has no opaque part whatever
// its texel classes say.
bool DrawsOpaquely(const PolygonRange& range)
{
    return !range.Semi || (range.Textured && (range.TexelClasses & kOpaqueTexels));
}

// Also true of an untextured semi-transparent range, whose classes are not looked up but taken to
// be all. Callers therefore have to deal with untextured ranges first.
bool HasBlendedTexels(const PolygonRange& range)
{
    return range.Semi && (range.TexelClasses & kSemiTransparentTexels);
}

/// For the part of a range that does not blend.
DrawListPass OpaquePass(const PolygonRange& range, DrawDepthMode depthMode, bool depthFlag)
{
    // `OpaqueTexels` leaves out the texels that blend, which matters only if the range has some.
    return {.Kind = HasBlendedTexels(range) ? OpaqueTexels : Opaque,
            .DepthMode = depthMode,
            .DepthFlag = depthFlag,
            .Group = range.Group};
}

DrawListPass BlendedTexelsPass(const PolygonRange& range, DrawDepthMode depthMode)
{
    return {.Kind = SemiTransparentTexels, .BlendMode = range.BlendMode, .DepthMode = depthMode, .Group = range.Group};
}

/// Draws the corners of the last pass once more.
void RepeatLastPass(FScreenDrawListData& data, DrawListPass state)
{
    // The whole of the last pass is repeated, not just one range, so that pass must hold nothing
    // but the range to be drawn again.
    state.First = data.Passes.back().First;
    state.Count = data.Passes.back().Count;
    data.Passes.push_back(state);
}

/// The opaque texels, and then the others if there are any.
void AddOpaqueThenBlended(FScreenDrawListData& data, const PolygonRange& range, const DrawListPass& opaque,
                          DrawDepthMode blendedDepthMode)
{
    // Mergeable only when no repeat follows. Merged into a run of earlier polygons, the repeat
    // would blend those a second time too.
    AppendPass(data, range, opaque, !HasBlendedTexels(range));
    if (HasBlendedTexels(range))
        RepeatLastPass(data, BlendedTexelsPass(range, blendedDepthMode));
}

/// Never merged with the next sprite, which has to be tested against this one's settled depth.
void AddDepthSprite(FScreenDrawListData& data, const PolygonRange& range)
{
    // A sprite that only blends leaves no depth behind, so it gets neither the opaque pass nor the
    // one for `SpriteDepth`.
    if (!DrawsOpaquely(range))
        return AppendPass(data, range, BlendedTexelsPass(range, DrawDepthMode::Sorted), false);
    AppendPass(data, range, OpaquePass(range, DrawDepthMode::Visible, false), false);
    if (HasBlendedTexels(range))
        RepeatLastPass(data, BlendedTexelsPass(range, DrawDepthMode::Sorted));
    // The third pass over the same corners adds no colour, only the depth that the next sprite is
    // tested against.
    RepeatLastPass(data, OpaquePass(range, DrawDepthMode::SpriteDepth, true));
}

void AddColour(FScreenDrawListData& data, const PolygonRange& range, BlendMode untexturedMode)
{
    if (range.Role == PolygonRole::DepthSprite)
        return AddDepthSprite(data, range);
    // A model without opaque texels goes on to the general case below, where it is drawn as
    // `Sorted`.
    if (range.Role == PolygonRole::Model && DrawsOpaquely(range))
        return AddOpaqueThenBlended(data, range, OpaquePass(range, DrawDepthMode::Visible, false),
                                    DrawDepthMode::Sorted);
    const DrawDepthMode depthMode = range.Role == PolygonRole::FlatSprite   ? DrawDepthMode::Flat
                                    : range.Role == PolygonRole::Background ? DrawDepthMode::Off
                                                                            : DrawDepthMode::Sorted;
    AddPolygonRange(data, range, untexturedMode, depthMode, true);
}

/// An untextured polygon names no blend mode: the console draws it with that of the last textured one.
template <class Add>
void ForEachWithHeldBlendMode(std::span<const PolygonRange> ranges, Add add)
{
    // The mode has to be noted before empty ranges are skipped. For a textured range with mode A,
    // an untextured one, an empty textured one with mode B and another untextured one, the two
    // untextured ranges get A and B.
    BlendMode held = BlendMode::Average;
    for (const PolygonRange& range : ranges) {
        if (range.Textured)
            held = range.BlendMode;
        if (range.CornerCount > 0)
            add(range, range.OwnBlendMode ? range.BlendMode : held);
    }
}

template <class Element>
const Element& StaticOrDynamic(const std::vector<Element>& fixed, const std::vector<Element>& dynamic, size_t index)
{
    // Undoes the through numbering: with 1000 fixed elements, index 1012 is `dynamic[12]`.
    return index < fixed.size() ? fixed[index] : dynamic[index - fixed.size()];
}

} // namespace

void AppendPass(FScreenDrawListData& data, const PolygonRange& range, DrawListPass state, bool mergeable)
{
    const auto first = static_cast<u32>(data.Order.size());
    const auto count = static_cast<u32>(range.CornerCount);
    // Most ranges are one polygon's three or six corners, which are quicker pushed than cleared and then written.
    for (u32 corner = range.FirstCorner; corner < range.FirstCorner + count; ++corner)
        data.Order.push_back(corner);

    // Passes up to `PassesBeforeWave` are closed, because the wave comes between them and what
    // follows.
    if (mergeable && std::ssize(data.Passes) > data.PassesBeforeWave) {
        DrawListPass& last = data.Passes.back();
        // Taking over the last pass's span makes the comparison below one of state alone. After a
        // mismatch the real span is filled in further down.
        state.First = last.First;
        state.Count = last.Count;
        // A pass is one unbroken run of `Order`, so it can grow only if it ends where the new
        // corners begin. A pass from 0 with 6 corners takes in a triangle at 6 and then counts 9.
        if (state == last && last.First + last.Count == first) {
            last.Count += count;
            return;
        }
    }
    state.First = first;
    state.Count = count;
    data.Passes.push_back(state);
}

void AddPolygonRange(FScreenDrawListData& data, const PolygonRange& range, BlendMode untexturedMode,
                     DrawDepthMode depthMode, bool depthFlag)
{
    if (range.CornerCount <= 0)
        return;
    if (DrawsOpaquely(range)) {
        AddOpaqueThenBlended(data, range, OpaquePass(range, depthMode, depthFlag), depthMode);
    } else if (!range.Textured) {
        AppendPass(data, range,
                   {.Kind = SemiTransparent, .BlendMode = untexturedMode, .DepthMode = depthMode, .Group = range.Group},
                   true);
    } else if (HasBlendedTexels(range)) {
        // A textured range with neither opaque nor blended texels shows nothing and gets no pass.
        AppendPass(data, range, BlendedTexelsPass(range, depthMode), true);
    }
}

void AddPlainRanges(FScreenDrawListData& data, std::span<const PolygonRange> ranges)
{
    ForEachWithHeldBlendMode(ranges, [&](const PolygonRange& range, BlendMode held) {
        AddPolygonRange(data, range, held, DrawDepthMode::Off, false);
    });
}

void AddTwoPassRanges(FScreenDrawListData& data, std::span<PolygonRange> ranges, bool sceneryInDepth)
{
    for (PolygonRange& range : ranges) {
        // Groups are written into the ranges because the passes of both walks copy them from
        // there.
        range.Group = range.Role == PolygonRole::Model                       ? DrawGroup::Model
                      : range.Role == PolygonRole::Scenery && sceneryInDepth ? DrawGroup::Scenery
                                                                             : DrawGroup::Other;
        const bool hasDepth = range.Group != DrawGroup::Other || range.Role == PolygonRole::DepthSprite;
        // A range that only blends lays down no depth here, since what lies behind has to show
        // through it. Ranges may merge freely, as no colour is drawn yet.
        if (hasDepth && range.CornerCount > 0 && DrawsOpaquely(range))
            AppendPass(data, range, OpaquePass(range, DrawDepthMode::PrePass, true), true);
    }
    ForEachWithHeldBlendMode(ranges, [&](const PolygonRange& range, BlendMode held) { AddColour(data, range, held); });
}

// Only the polygon of the first corner is looked at, so a semi-transparent textured range must not
// mix textures. The answer for all classes costs at most a needless pass and never loses a texel.
TexelClasses ClassifyRange(const FScreenDrawListData& data, const FFieldStaticScene& scene, const PolygonRange& range,
                           TexelClassCache* texels)
{
    if (!texels || !range.Semi || !range.Textured || range.CornerCount <= 0)
        return kAllTexelClasses;
    const FFieldCorner& corner = StaticOrDynamic(scene.Corners, data.DynamicCorners, range.FirstCorner);
    const FFieldPolygon& polygon = StaticOrDynamic(scene.Polygons, data.DynamicPolygons, corner.Polygon);
    if (!polygon.IsTextured())
        return kAllTexelClasses;
    const TextureFilter filter = polygon.Flags & FFieldPolygon::kSprite ? data.SpriteFilterMode : data.FilterMode;
    // The upscaled filter reads past the polygon's window, so the classes of those neighbouring
    // texels count as well.
    return texels->classify(polygon.Texture, polygon.Window(), filter == TextureFilter::Upscaled ? kUpscalingMargin : 0,
                            polygon.Flags & FFieldPolygon::kRepeatingWindow);
}

} // namespace corvath
