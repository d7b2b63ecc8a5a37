/*
 * Cuts polygon records into draw passes, each a range of `Order` with the state to draw it in.
 * `AddTwoPassRecords` walks the records three times, twice for depth and then for colour. The
 * helpers choose kind, blend mode and depth mode from a record's flags and `TexelClasses`, and
 * append through `AppendRecordPass`, or through `RepeatLastPass` to draw the same corners again.
 * `ClassifyRecordTexels` has to run before the passes are cut; until then a reset record counts as
 * holding both kinds of texel.
 */
#include "Rendering/Battle/PolygonRecords.h"

#include "Rendering/DrawList/DrawListPasses.h"

#include <cstddef>
#include <cstring>

namespace corvath {
namespace {

using enum DrawPassKind;
using enum DrawDepthMode;

bool HasOpaqueTexels(const PolygonRecord& record)
{
    return record.TexelClasses & kOpaqueTexels;
}

bool HasBlendedTexels(const PolygonRecord& record)
{
    return record.TexelClasses & kSemiTransparentTexels;
}

/// Textured, semi-transparent and with texels of that kind: such a record is drawn twice.
bool BlendsTexels(const PolygonRecord& record)
{
    return record.Textured && record.Semi && HasBlendedTexels(record);
}

/// The same corners once more, with another state.
void RepeatLastPass(FScreenDrawListData& data, DrawListPass state)
{
    // `Order` does not grow here. The pass before must have been appended as not mergeable, or its
    // range might also hold corners of earlier records, which would then be drawn again in this
    // record's state.
    state.First = data.Passes.back().First;
    state.Count = data.Passes.back().Count;
    data.Passes.push_back(state);
}

DrawGroup PrePassGroup(const PolygonRecord& record)
{
    return record.Model ? DrawGroup::Model : record.Scenery ? DrawGroup::Scenery : DrawGroup::Other;
}

/// The depth of what opaquely covers its pixels.
void AddDepthPrePass(FScreenDrawListData& data, const PolygonRecord& record, DrawDepthMode depthMode, DrawGroup group)
{
    // A textured record without opaque texels, or an untextured semi-transparent one, covers
    // nothing opaquely and so adds no depth.
    if (record.Textured && HasOpaqueTexels(record)) {
        const DrawPassKind kind = record.Semi && HasBlendedTexels(record) ? OpaqueTexels : Opaque;
        AppendRecordPass(data, record, kind, BlendMode::Average, depthMode, true, true, group);
    } else if (!record.Textured && !record.Semi) {
        AppendRecordPass(data, record, Opaque, BlendMode::Average, depthMode, true, true, group);
    }
}

// A wholly blended sprite gets one pass without the depth flag. Any other gets its opaque colour,
// then its blended texels if it has some, then a `SpriteDepth` pass that sets the flag. These
// share one range: a sprite of six corners with both kinds of texel adds six entries to `Order`
// and three passes.
void AddDepthSpriteColour(FScreenDrawListData& data, const PolygonRecord& record)
{
    if (record.Semi && (!record.Textured || !HasOpaqueTexels(record))) {
        AppendRecordPass(data, record, SemiTransparentTexels, record.BlendMode, Sorted, false, false, DrawGroup::Other);
        return;
    }
    const DrawPassKind kind = BlendsTexels(record) ? OpaqueTexels : Opaque;
    AppendRecordPass(data, record, kind, BlendMode::Average, Visible, false, false, DrawGroup::Other);
    if (BlendsTexels(record))
        RepeatLastPass(data, {.Kind = SemiTransparentTexels, .BlendMode = record.BlendMode, .DepthMode = Sorted});
    RepeatLastPass(data, {.Kind = kind, .DepthMode = SpriteDepth, .DepthFlag = true});
}

void AddModelColour(FScreenDrawListData& data, const PolygonRecord& record, BlendMode current)
{
    // `current` is this record's own blend mode here, since `AddTwoPassRecords` takes it over from
    // each textured record before the colour is added.
    if (record.Textured && record.Semi && !HasOpaqueTexels(record)) {
        AppendRecordPass(data, record, SemiTransparentTexels, current, Sorted, false, true, DrawGroup::Model);
        return;
    }
    const bool semiTexels = record.Textured && HasOpaqueTexels(record) ? BlendsTexels(record) : record.Semi;
    // Mergeable only where no repeat follows, because the repeat takes the last pass's whole
    // range.
    AppendRecordPass(data, record, semiTexels ? OpaqueTexels : Opaque, BlendMode::Average, Visible, false,
                     !(record.Semi && HasBlendedTexels(record)), DrawGroup::Model);
    if (record.Semi && !(record.Textured && !HasBlendedTexels(record)))
        RepeatLastPass(data, {.Kind = SemiTransparentTexels,
                              .BlendMode = record.BlendMode,
                              .DepthMode = Sorted,
                              .Group = DrawGroup::Model});
}

// The first flag that holds decides: a floor polygon with `NoDepth` gets `Off`, and a primitive
// that is also floor gets `Floor`, not `SortedPrimitive`.
DrawDepthMode ColourDepthMode(const PolygonRecord& record)
{
    if (record.FlatSprite)
        return Flat;
    if (record.Background || record.NoDepth)
        return Off;
    if (record.Floor)
        return Floor;
    return record.Primitive ? SortedPrimitive : Sorted;
}

void AddColour(FScreenDrawListData& data, const PolygonRecord& record, BlendMode current)
{
    if (record.DepthSprite)
        return AddDepthSpriteColour(data, record);
    // Such a model has no texels to tell apart, so it takes the common path below, keeping the
    // model group and blending by `current`.
    const bool untexturedSemiModel = record.Model && record.Semi && !record.Textured;
    if (record.Model && !untexturedSemiModel)
        return AddModelColour(data, record, current);
    const DrawGroup group = untexturedSemiModel ? DrawGroup::Model
                            : record.Scenery    ? DrawGroup::Scenery
                                                : DrawGroup::Other;
    AddRecordPasses(data, record, current, ColourDepthMode(record), true, group);
}

// What decides a record's passes is every member but its corners: thirteen single bytes, from `Semi` to
// `TexelClasses`, with nothing between them. Binding the members here fails to build once one is added.
static_assert([] {
    const auto [first, count, semi, textured, background, depthSprite, flatSprite, scenery, model, noDepth, primitive,
                floor, blend, ownBlend, texels] = PolygonRecord{};
    return sizeof(semi) + sizeof(textured) + sizeof(background) + sizeof(depthSprite) + sizeof(flatSprite) +
               sizeof(scenery) + sizeof(model) + sizeof(noDepth) + sizeof(primitive) + sizeof(floor) + sizeof(blend) +
               sizeof(ownBlend) + sizeof(texels) ==
           13;
}());
// The corners lie before this range and the structure's tail padding after it. Padding has no
// dependable value, so comparing it could make alike records differ.
constexpr size_t kLookBytes = offsetof(PolygonRecord, TexelClasses) + 1 - offsetof(PolygonRecord, Semi);
static_assert(kLookBytes == 13);

/// Drawn as `record` is: the same in all but its corners.
bool DrawnAlike(const PolygonRecord& record, const PolygonRecord& other)
{
    return std::memcmp(&record.Semi, &other.Semi, kLookBytes) == 0;
}

/// `add` for each record in turn. Once a record with corners has added nothing, or has only lengthened the last
/// pass by its corners once, each record after it that is drawn alike would do the same, and does so here without
/// asking `add`: a frame of the world map holds thousands of alike triangles of ground.
template <class Add>
void ForEachRecord(FScreenDrawListData& data, std::span<const PolygonRecord> records, Add add)
{
    // `add` may depend only on the compared members and on state that an alike record leaves
    // unchanged, since it is not called for the records skipped here.
    for (size_t i = 0; i < records.size(); ++i) {
        const PolygonRecord& record = records[i];
        const size_t passes = data.Passes.size(), order = data.Order.size();
        add(record);
        // Every pass a record adds gives `Order` all its corners, so a count tells none from one.
        const size_t added = data.Order.size() - order;
        const bool lengthened = added == record.CornerCount;
        // A record without corners proves nothing, as its zero added corners would pass for a
        // lengthening. One that opened a pass does not either, because the next may merge into
        // that pass. Of five alike triangles the first opens a pass, the second lengthens it by 3,
        // and the last three are added below as 9 corners.
        if (record.CornerCount == 0 || data.Passes.size() != passes || (added != 0 && !lengthened))
            continue;
        size_t end = i + 1;
        u32 corners = 0;
        for (; end < records.size() && DrawnAlike(record, records[end]); ++end)
            corners += records[end].CornerCount;
        if (lengthened) {
            const size_t first = data.Order.size();
            data.Order.resize(first + corners);
            u32* out = data.Order.data() + first;
            for (const PolygonRecord& next : records.subspan(i + 1, end - i - 1)) {
                for (u32 corner = 0; corner < next.CornerCount; ++corner)
                    *out++ = static_cast<u32>(next.FirstCorner) + corner;
            }
            data.Passes.back().Count += corners;
        }
        // The loop's own increment then moves on to `end`, the first record not handled yet.
        i = end - 1;
    }
}

} // namespace

void ResetPolygonRecords(std::span<PolygonRecord> records)
{
    std::ranges::fill(records, PolygonRecord{});
}

u32 AppendRecordPass(FScreenDrawListData& data, const PolygonRecord& record, DrawPassKind kind, BlendMode blend,
                     DrawDepthMode depthMode, bool depthFlag, bool mergeable, DrawGroup group)
{
    // Taken before the append, so it is this record's start even when the corners join a pass that
    // began earlier.
    const auto first = static_cast<u32>(data.Order.size());
    AppendPass(
        data,
        {.FirstCorner = static_cast<u32>(record.FirstCorner), .CornerCount = static_cast<s32>(record.CornerCount)},
        {.Kind = kind, .BlendMode = blend, .DepthMode = depthMode, .DepthFlag = depthFlag, .Group = group}, mergeable);
    return first;
}

void AddRecordPasses(FScreenDrawListData& data, const PolygonRecord& record, BlendMode blend, DrawDepthMode depthMode,
                     bool depthFlag, DrawGroup group)
{
    // Only opaque passes hand on `depthFlag`; blended ones leave it off. An untextured record
    // blends by the caller's `blend`, a textured one by its own mode. A semi-transparent textured
    // record with neither kind of texel adds nothing.
    if (!record.Semi) {
        AppendRecordPass(data, record, Opaque, BlendMode::Average, depthMode, depthFlag, true, group);
    } else if (!record.Textured) {
        AppendRecordPass(data, record, SemiTransparent, blend, depthMode, false, true, group);
    } else if (HasOpaqueTexels(record) && HasBlendedTexels(record)) {
        AppendRecordPass(data, record, OpaqueTexels, BlendMode::Average, depthMode, depthFlag, false, group);
        RepeatLastPass(
            data,
            {.Kind = SemiTransparentTexels, .BlendMode = record.BlendMode, .DepthMode = depthMode, .Group = group});
    } else if (HasBlendedTexels(record)) {
        AppendRecordPass(data, record, SemiTransparentTexels, record.BlendMode, depthMode, false, true, group);
    } else if (HasOpaqueTexels(record)) {
        AppendRecordPass(data, record, Opaque, BlendMode::Average, depthMode, depthFlag, true, group);
    }
}

void AddTwoPassRecords(FScreenDrawListData& data, std::span<const PolygonRecord> records)
{
    ForEachRecord(data, records, [&](const PolygonRecord& record) {
        if (record.DepthSprite || record.Model || (record.Scenery && !record.Primitive))
            AddDepthPrePass(data, record, PrePass, PrePassGroup(record));
    });
    ForEachRecord(data, records, [&](const PolygonRecord& record) {
        if (record.Scenery && record.Primitive)
            AddDepthPrePass(data, record, record.Floor ? FloorPrePass : SceneryPrePass, DrawGroup::Scenery);
    });
    // Records drawn alike hold the blend mode where the one before them left it.
    BlendMode current = BlendMode::Average;
    ForEachRecord(data, records, [&](const PolygonRecord& record) {
        // An untextured record without a mode of its own blends by the last mode set before it, so
        // the order of the records matters.
        if (record.Textured || record.OwnBlendMode)
            current = record.BlendMode;
        AddColour(data, record, current);
    });
}

TexelClasses TexelClassesOf(const FScreenDrawListData& data, const PolygonRecord& record, TexelClassCache& texels)
{
    // An empty record has to leave before the lookup below, as its `FirstCorner` need not name a
    // corner of its own. For the others, the first corner's polygon stands for the whole record.
    if (!record.Semi || !record.Textured || record.CornerCount == 0)
        return record.TexelClasses;
    const FFieldPolygon& polygon = data.DynamicPolygons[data.DynamicCorners[record.FirstCorner].Polygon];
    if (!polygon.IsTextured())
        return record.TexelClasses;
    const TextureFilter filter = polygon.Flags & FFieldPolygon::kSprite ? data.SpriteFilterMode : data.FilterMode;
    return texels.classify(polygon.Texture, polygon.Window(), filter == TextureFilter::Upscaled ? 2 : 0,
                           polygon.Flags & FFieldPolygon::kRepeatingWindow);
}

void ClassifyRecordTexels(FScreenDrawListData& data, std::span<PolygonRecord> records, TexelClassCache& texels)
{
    for (PolygonRecord& record : records)
        record.TexelClasses = TexelClassesOf(data, record, texels);
}

} // namespace corvath
