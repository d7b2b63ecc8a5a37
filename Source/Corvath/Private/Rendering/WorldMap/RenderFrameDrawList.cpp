/*
 * Builds the draw list of a world map frame from the entries of its `RenderFrame`, and can patch a
 * built list when only transforms and scrolling strips have moved. Building appends records,
 * polygons, colours and corners that refer to each other by index, and then derives blocks, passes
 * and line shifts from them. A strip may be cut in two where its texture wraps, and a slot
 * remembers where its pieces lie in the lists. An update rewrites the transforms and those pieces
 * in place, and returns false when the list cannot be patched.
 */
#include "Rendering/WorldMap/RenderFrameDrawList.h"

#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/SceneBlocks.h"
#include "kernel/settings/PictureSettings.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

// A transform index with this value selects the extra object that follows those of the frame's
// records.
constexpr u16 kPlacedByScreen = 0xFFFF;
// Corners come as upper left, upper right, lower left, lower right, and the two triangles share
// the edge from 1 to 2. The first three entries also serve a lone triangle.
constexpr size_t kQuadOrder[] = {0, 1, 2, 1, 3, 2};
// One less than the largest 24-bit number, because the key is stored with 1 added, in the bits
// from 8 up.
constexpr s32 kLargestDepthKey = 16'777'214;
/// The world map draws 216 of the picture's 224 lines.
constexpr float kLineStretch = 1.0370370f;

// The kinds of primitive that the frame's drawing code and this builder agree on.
constexpr u8 kGradient = 1, kStrip = 2, kSpritePart = 3, kLying = 5, kUpright = 6, kModelPolygon = 9,
             kScreenPolygon = 10;

struct BuildState {
    const RenderFrameContext& Context;
    u32 ScreenObject = 0;
    float Scroll = 0;
    /// The posed view's depth shift in steps of the order key, which the sprites' own depth keys leave out.
    s32 WrapUnits = 0;
    bool Layered = false;
};

// A blend counts only if it has one transform for each record; otherwise the strips are cut as if
// they had not scrolled. `AddRenderFrameObjects` makes the same test, so strips and transforms
// agree on whether the blend is used.
float ScrollOf(const RenderFrameContext& context)
{
    const InterpolatedFrame* blend = context.Blend;
    return blend && blend->transforms.size() == context.Frame.records.size() ? blend->angleCorrection : 0.0f;
}

/// The corners a primitive is drawn with: its own, or those of a piece of it.
struct PieceCorners {
    // Only references, so the entry or piece they come from has to outlive this object.
    const std::array<FloatVector, 4>& Positions;
    const std::array<DepthPrimEntry::Texel, 4>& Texels;
    TexelBounds Box;
};

PieceCorners WholePiece(const DepthPrimEntry& entry)
{
    return {entry.positions, entry.texels, entry.texelBounds};
}

PieceCorners CornersOf(const FramePiece& piece)
{
    return {piece.Positions, piece.Texels, piece.Box};
}

u32 PackedColour(Rgb colour)
{
    // Red goes in the lowest byte: red 1, green 2 and blue 3 give 0x030201.
    return colour.r | colour.g << 8 | colour.b << 16;
}

// `split` is the width in texels after which the texture repeats. The cut takes a remainder by it,
// so 0 has to mean that the entry is no strip.
bool IsStrip(const DepthPrimEntry& entry)
{
    return entry.vertexCount == 4 && entry.split != 0;
}

// Appends exactly one record, one polygon and one set of colours, so that one index fits all three
// lists. `GatherBlocks` and `UpdateRenderFrameStrips` look up records by polygon number and rely
// on this.
PolygonRecord& AddRenderFramePrimitive(const BuildState& state, const DepthPrimEntry& entry, const PieceCorners& piece)
{
    FScreenDrawListData& data = state.Context.Data;
    PolygonRecord& record = state.Context.Records.emplace_back();
    record.Semi = entry.semiTransparent;
    record.Textured = entry.textured;
    record.Background = entry.kind == kGradient || entry.kind == kStrip;
    record.DepthSprite = entry.kind == kSpritePart;
    record.FlatSprite = entry.kind == kLying;
    bool last = false, depth = false;
    if (entry.kind == kScreenPolygon) {
        last = true;
    } else {
        // Depth needs the layered setting, one of the kinds 0, 4, 6 and 7, and an entry that is
        // not marked as unsorted.
        const bool deep = entry.kind == 0 || entry.kind == 4 || entry.kind == kUpright || entry.kind == 7;
        depth = state.Layered && entry.kind <= 7 && !entry.unsorted && deep;
    }
    record.Scenery = depth;
    record.Model = entry.kind == kModelPolygon;
    record.NoDepth = last;
    record.FirstCorner = static_cast<s32>(data.DynamicCorners.size());

    const u32 polygonNumber = static_cast<u32>(data.DynamicPolygons.size());
    // An index past the records also falls back to the screen object, so no corner names an object
    // that does not exist. With 10 records, 3 stays 3, while 10 and 0xFFFF both become 10.
    const u32 object = entry.transformIndex == kPlacedByScreen || entry.transformIndex >= state.ScreenObject
                           ? state.ScreenObject
                           : entry.transformIndex;
    const size_t corners = entry.vertexCount == 4 ? 6 : 3;
    for (const size_t corner : std::span(kQuadOrder).first(corners)) {
        data.DynamicCorners.push_back({.Position = piece.Positions[corner],
                                       .Polygon = polygonNumber,
                                       .U = piece.Texels[corner].u,
                                       .V = piece.Texels[corner].v,
                                       .Object = object,
                                       .CornerNumber = entry.gouraud ? static_cast<u32>(corner) : 0u});
    }
    record.CornerCount = static_cast<u32>(corners);

    FFieldPolygon polygon{.Flags = static_cast<u32>(entry.blendMode) << FFieldPolygon::kDrawModeShift |
                                   (entry.kind == kLying ? 0x10u : 0u)};
    if (entry.textured) {
        const TexturePage page =
            entry.extendedTexture ? decodeTexturePageExtended(entry.texturePage) : decodeTexturePage(entry.texturePage);
        const ClutPosition clut =
            entry.extendedTexture ? decodeClutWordExtended(entry.clut) : decodeClutWord(entry.clut);
        polygon.Texture = encodeTextureFlags(page, clut);
        polygon.Flags |= entry.polygonFlags;
        if (entry.kind == kSpritePart || entry.kind == kUpright)
            polygon.Flags |= FFieldPolygon::kSprite;
        // Adding 256 raises the stored key by 1, so a sprite part with the lowest key still
        // differs from a polygon without one. A key of 100 with `WrapUnits` 3 is stored as 104.
        if (entry.kind == kSpritePart)
            polygon.Flags +=
                (static_cast<u32>(std::clamp(entry.key + state.WrapUnits, 0, kLargestDepthKey)) << 8) + 256;
        polygon.SetWindow(piece.Box);
        record.BlendMode = page.blendMode;
    }
    data.DynamicPolygons.push_back(polygon);
    const std::array<Rgb, 4>& colours = entry.colours;
    data.Colors.push_back(
        {PackedColour(colours[0]), PackedColour(colours[1]), PackedColour(colours[2]), PackedColour(colours[3])});
    return record;
}

void AddPrimitive(const BuildState& state, s32 index, const DepthPrimEntry& entry)
{
    const RenderFrameContext& context = state.Context;
    if (!IsStrip(entry)) {
        AddRenderFramePrimitive(state, entry, WholePiece(entry));
        return;
    }
    // The slot is pushed before the pieces, while the sizes of the lists still give the index of
    // the first corner and polygon. Its count is filled in after the cut, and stays 0 for a strip
    // that yields no piece.
    const bool tracked = entry.kind == kStrip && context.Slots;
    if (tracked)
        context.Slots->push_back({index, static_cast<s32>(context.Data.DynamicCorners.size()),
                                  static_cast<s32>(context.Data.DynamicPolygons.size()), 0});
    std::array<FramePiece, 2> pieces;
    // Strips of other kinds are cut without scroll, so their pieces never move and need no slot.
    const s32 count = SplitWrappedStrip(entry, entry.kind == kStrip ? state.Scroll : 0.0f, pieces);
    for (s32 i = 0; i < count; ++i)
        AddRenderFramePrimitive(state, entry, CornersOf(pieces[static_cast<size_t>(i)]));
    if (tracked)
        context.Slots->back().PieceCount = count;
}

void AddPasses(const RenderFrameContext& context)
{
    FScreenDrawListData& data = context.Data;
    // `AddTwoPassRecords` takes the whole list of records, so the walk below must not add their
    // passes again.
    if (data.TwoPassSprites) {
        AddTwoPassRecords(data, context.Records);
        return;
    }
    // The record of an untextured primitive has no blend mode of its own. It takes that of the
    // last textured one before it, or `Average` if there is none, so the records have to be walked
    // in order.
    BlendMode current = BlendMode::Average;
    for (const PolygonRecord& record : context.Records) {
        if (record.Textured)
            current = record.BlendMode;
        AddRecordPasses(data, record, current, DrawDepthMode::Off, false, DrawGroup::Other);
    }
}

void AddLineShifts(const RenderFrameContext& context)
{
    const std::vector<s16>& shifts = context.Frame.lineShifts;
    if (shifts.empty())
        return;
    FScreenDrawListData& data = context.Data;
    data.WaveSplit = true;
    // Counts the passes laid out so far, which is why this function has to run after `AddPasses`.
    data.PassesBeforeWave = static_cast<s32>(data.Passes.size());
    // These are `x0` and `x1` for a shift of 0: (64 - 160) * 1.037 + 160 = 60.44. A line without a
    // shift is thus drawn where it is read, and a shift of 2 moves both its ends by about 2.07
    // pixels.
    constexpr float u0 = 60.444443f, u1 = 259.55554f;
    for (size_t i = 0; i < shifts.size(); ++i) {
        const float o = shifts[i];
        const float x0 = ((o + 64) - 160) * kLineStretch + 160, x1 = ((o + 256) - 160) * kLineStretch + 160;
        const float line = static_cast<float>(i);
        const float y0 = (line - 108) * kLineStretch + 112, y1 = ((line + 1) - 108) * kLineStretch + 112;
        data.WaveGrid.insert(data.WaveGrid.end(), {WaveVertex{x0, y0, u0, y0},
                                                   {x1, y0, u1, y0},
                                                   {x0, y1, u0, y1},
                                                   {x1, y0, u1, y0},
                                                   {x1, y1, u1, y1},
                                                   {x0, y1, u0, y1}});
    }
}

/// The backdrop's strips are cut again where they scroll, after the blocks are gathered; the rest stays as built.
void GatherBlocks(const RenderFrameContext& context)
{
    std::vector<u8> stays(context.Records.size());
    for (size_t polygon = 0; polygon < stays.size(); ++polygon)
        stays[polygon] = !context.Records[polygon].Background;
    GatherSceneBlocks(context.Data, stays);
}

} // namespace

// Returns how many pieces it filled, from 0 to 2. Take a width of 256, `u0` 0, a span of 200 and a
// scroll of 100: `start` is 100 and `f` is 156 / 200 = 0.78. The first piece covers 78% of the
// strip with texels 100 to 256, the second the rest with texels 0 to 44. Two pieces allow for one
// wrap, so the span must not exceed the width.
s32 SplitWrappedStrip(const DepthPrimEntry& strip, float scroll, std::array<FramePiece, 2>& pieces)
{
    const float width = static_cast<float>(strip.split);
    const float u0 = strip.texels[0].u;
    const float span = strip.texels[1].u - u0;
    // The span is a divisor below; a strip without one gets no piece and is not drawn.
    if (span <= 0)
        return 0;
    float start = std::fmod(scroll + u0, width);
    // `std::fmod` keeps the sign of its first argument: -10 with a width of 256 stays -10 and
    // becomes 246 here.
    if (start < 0)
        start += width;
    const float f = std::clamp((width - start) / span, 0.0f, 1.0f);
    const float top = strip.texels[0].v, bottom = strip.texels[2].v;
    const std::array<FloatVector, 4>& p = strip.positions;
    const FloatVector upper = p[0] + (p[1] - p[0]) * f, lower = p[2] + (p[3] - p[2]) * f;
    const TexelBounds box = strip.texelBounds;
    // The box names the last texel itself, hence `width - 1`, which also lets a width of 256 fit
    // in a byte.
    pieces[0] = {{p[0], upper, p[2], lower},
                 {DepthPrimEntry::Texel{start, top}, {width, top}, {start, bottom}, {width, bottom}},
                 {static_cast<u8>(start), box.top, static_cast<u8>(width - 1), box.bottom}};
    if (f >= 1)
        return 1;
    const float rest = start + span - width;
    // A rest of less than one texel would make `rest - 1` negative, which cannot be converted to
    // `u8`, so it stops at 0.
    pieces[1] = {{upper, p[1], lower, p[3]},
                 {DepthPrimEntry::Texel{0, top}, {rest, top}, {0, bottom}, {rest, bottom}},
                 {0, box.top, static_cast<u8>(std::max(rest - 1, 0.0f)), box.bottom}};
    return 2;
}

void AddRenderFrameObjects(const RenderFrameContext& context)
{
    const RenderFrame& frame = context.Frame;
    FScreenDrawListData& data = context.Data;
    const InterpolatedFrame* blend = context.Blend;
    const bool blended = blend && blend->transforms.size() == frame.records.size();
    // The projection is a divisor below, so it is kept at 1 or more.
    const float h = std::max(blended ? blend->projection : static_cast<float>(frame.projection), 1.0f);
    const float y = blended ? blend->centreY : static_cast<float>(frame.centreY);
    data.ProjectionDistance = 224 * h / context.HeightBase;
    // Moves the centre by a shear, as y grows by depth times `g`. With a centre of 120, a
    // `HeightBase` of 216 and `h` 240, `g` is 12 / 240 = 0.05. At depth 1000 that adds 50 to y,
    // which projects to 240 * 50 / 1000 = 12 lines, the same at any depth.
    const float g = (y - 0.5f * context.HeightBase) / h;
    const float s = context.Scale;
    data.Objects.clear();
    for (size_t i = 0; i < frame.records.size(); ++i) {
        const FloatTransform transform = blended ? blend->transforms[i] : FloatTransform{};
        const auto& [r0, r1, r2] = transform.rows;
        FloatTransform placed;
        for (size_t k = 0; k < 4; ++k) {
            placed.rows[0][k] = r0[k] * s;
            placed.rows[1][k] = r1[k] + r2[k] * g;
            placed.rows[2][k] = r2[k];
        }
        data.Objects.push_back(placed);
    }
    // The same scale and shear on an identity transform, for what is placed by the screen. It has
    // to come last, since `ScreenObject` is the number of records.
    data.Objects.push_back({{{{s, 0, 0, 0}, {0, 1, g, 0}, {0, 0, 1, 0}}}});
}

void BuildRenderFrameDrawList(const RenderFrameContext& context)
{
    FScreenDrawListData& data = context.Data;
    data.Reset();
    context.Records.clear();
    data.AreaIsPartial = false;
    data.BackdropColor = {0, 0, 0, 1};
    data.FloorUp = {};
    data.TakeSettings(context.Settings);
    data.SceneryInDepth = false;
    AddRenderFrameObjects(context);
    if (context.Slots)
        context.Slots->clear();

    const RenderFrame& frame = context.Frame;
    // The depth shift is rounded to the nearest sixteenth part: 40 / 16 = 2.5 gives 3.
    const BuildState state{context, static_cast<u32>(frame.records.size()), ScrollOf(context),
                           static_cast<s32>(std::floor(frame.depthShift / 16.0 + 0.5)),
                           context.Settings.sorting == FieldSorting::SceneryToo};
    for (size_t i = 0; i < frame.entries.size(); ++i)
        AddPrimitive(state, static_cast<s32>(i), frame.entries[i]);
    // The passes depend on the kinds of texel, so these have to be known before `AddPasses`.
    if (context.Texels)
        ClassifyRecordTexels(data, context.Records, *context.Texels);
    GatherBlocks(context);
    AddPasses(context);
    AddLineShifts(context);
}

// Needs the data, records and slots that `BuildRenderFrameDrawList` left in the same context.
// After false the transforms, and perhaps some strips, have already been rewritten, so the list is
// only partly updated and has to be built again.
bool UpdateRenderFrameStrips(const RenderFrameContext& context)
{
    AddRenderFrameObjects(context);
    if (!context.Slots)
        return false;
    const float scroll = ScrollOf(context);
    FScreenDrawListData& data = context.Data;
    for (const StripSlot& slot : *context.Slots) {
        if (slot.Primitive < 0 || slot.Primitive >= std::ssize(context.Frame.entries))
            return false;
        const DepthPrimEntry& strip = context.Frame.entries[static_cast<size_t>(slot.Primitive)];
        std::array<FramePiece, 2> pieces;
        // The slot has room only for the pieces it was built with; one more would need corners and
        // a polygon in the middle of the lists.
        if (SplitWrappedStrip(strip, scroll, pieces) != slot.PieceCount)
            return false;
        for (s32 p = 0; p < slot.PieceCount; ++p) {
            const FramePiece& piece = pieces[static_cast<size_t>(p)];
            // A piece has six corners, so in a slot that starts at corner 30 the second piece
            // starts at 36.
            const size_t first = static_cast<size_t>(slot.FirstCorner + 6 * p);
            for (size_t c = 0; c < 6 && first + c < data.DynamicCorners.size(); ++c) {
                FFieldCorner& corner = data.DynamicCorners[first + c];
                corner.Position = piece.Positions[kQuadOrder[c]];
                corner.U = piece.Texels[kQuadOrder[c]].u;
                corner.V = piece.Texels[kQuadOrder[c]].v;
            }
            const size_t polygon = static_cast<size_t>(slot.FirstPolygon + p);
            // An untextured strip has no window and no kinds of texel to check; its corners are
            // all that moves.
            if (!strip.textured || polygon >= data.DynamicPolygons.size())
                continue;
            data.DynamicPolygons[polygon].SetWindow(piece.Box);
            // The passes were laid out for the kinds of texel that the old window held; another mix needs new ones.
            if (context.Texels && polygon < context.Records.size()) {
                const PolygonRecord& record = context.Records[polygon];
                if (TexelClassesOf(data, record, *context.Texels) != record.TexelClasses)
                    return false;
            }
        }
    }
    return true;
}

} // namespace corvath
