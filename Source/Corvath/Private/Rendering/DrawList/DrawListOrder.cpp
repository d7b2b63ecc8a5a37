// Walks the frame's drawing order, and splits it where the screen wave bends what has been drawn so far.
#include "Rendering/DrawList/DrawListConverter.h"
#include "Rendering/DrawList/DrawListPasses.h"
#include "Rendering/Interpolation.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"

namespace corvath {
namespace {

// A quad is drawn as two triangles with no shared corners, so quad n of a run starts 6 * n corners
// in: quad 2 starts at 12.
constexpr s32 kQuadCorners = 6;

/// The wave's place in the console's ordering table.
constexpr s32 kWaveDepth = 2;

// How a flat list of cells folds into rows of `columns`. `firstColumn` is the grid column of a
// row's first cell, and it may be negative.
struct WaveLayout {
    s32 columns;
    s32 firstColumn;
};
constexpr WaveLayout kWaveLayout{kWaveColumns, 0};
// The wide grid begins `kWaveMarginColumns` to the left of column 0, so both grids count columns
// from the same origin and a cell of one lines up with that of the other.
constexpr WaveLayout kWideWaveLayout{kWaveGridColumns, -kWaveMarginColumns};

/// The cells are blended when there are as many `before`.
void BuildWaveGrid(std::span<const WaveCell> cells, std::span<const WaveCell> before, float fraction, WaveLayout layout,
                   std::vector<WaveVertex>& grid)
{
    // The indices below are shared by both spans. When the counts differ, the cells are blended
    // with themselves, which leaves them at their current places.
    if (before.size() != cells.size())
        before = cells;
    for (s32 cell = 0; cell < std::ssize(cells); ++cell) {
        // Bit 0 of a corner's number is its column and bit 1 its row, so 0 and 1 lie above 2 and
        // 3. The triangles 0-1-2 and 1-3-2 share the edge from 1 to 2 and wind the same way.
        for (const s32 corner : {0, 1, 2, 1, 3, 2}) {
            const auto &from = before[cell].corners[corner], &to = cells[cell].corners[corner];
            // With 8 columns and a first column of -1, cell 10 lies in row 1 at column 1, and its
            // corner 3 gives column 2, row 2. These two values stay on the unbent grid, while the
            // position is taken from the cell's own corners.
            const s32 column = layout.firstColumn + cell % layout.columns + (corner & 1);
            const s32 row = cell / layout.columns + (corner >> 1);
            grid.push_back({Blend(float(from.x), float(to.x), fraction), Blend(float(from.y), float(to.y), fraction),
                            float(column * kWaveCellSize), float(row * kWaveCellSize)});
        }
    }
}

// Four vertices become the six corners of two triangles; any other count gives a range of three.
PolygonRange ModelRange(u32 firstCorner, u8 kind, u8 gpuCode, PolygonRole role, BlendMode mode)
{
    const PolygonKindInfo info = polygonKindInfo(kind);
    return {
        firstCorner, info.vertices == 4 ? kQuadCorners : 3, (gpuCode & gpu::kSemiTransparent) != 0, info.textured, role,
        mode};
}

} // namespace

// Resolves the entries to polygon ranges and hands these to the pass builders. The geometry has to
// be in `Data` already, because a range is found through the corner numbers that were noted when
// its polygon was added. With the wave on, both halves of the order go through the same steps, one
// after the other.
void FDrawListConverter::AppendDrawOrder(TexelClassCache* texels)
{
    const auto add = [&](std::span<const DrawOrderEntry> entries) {
        // `Ranges` is reused for both halves. Left uncleared, it would draw the first half again
        // after the wave.
        Data.Ranges.clear();
        for (const DrawOrderEntry& entry : entries) {
            PolygonRange& range = Data.Ranges.emplace_back(ResolveLayerEntry(entry));
            range.TexelClasses = ClassifyRange(Data, Scene, range, texels);
        }
        if (Data.TwoPassSprites)
            AddTwoPassRanges(Data, Data.Ranges, Data.SceneryInDepth);
        else
            AddPlainRanges(Data, Data.Ranges);
    };

    const std::span<const DrawOrderEntry> order = Record.drawOrder;
    if (!Record.waveOn)
        return add(order);
    // The cut comes at the first entry in front of the wave, and nothing is reordered. For the
    // depths 5, 3, 1, 4 the second half is 1, 4, although 4 alone would count as behind.
    const auto split =
        std::ranges::find_if_not(order, [this](const DrawOrderEntry& entry) { return IsBehindWave(entry); });
    add({order.begin(), split});
    Data.WaveSplit = true;
    // Has to be set between the two calls: `AppendPass` merges only into passes beyond this count,
    // so the second half cannot lengthen a pass that belongs before the wave.
    Data.PassesBeforeWave = static_cast<s32>(Data.Passes.size());
    BuildWaveGrids();
    add({split, order.end()});
}

// Corners are numbered through, the static scene's first and the frame's own after them. With 1000
// static corners, dynamic corner 12 is number 1012. `StaticOrDynamic` undoes this when a corner is
// looked up.
PolygonRange FDrawListConverter::ResolveLayerEntry(const DrawOrderEntry& entry) const
{
    const auto firstDynamic = static_cast<u32>(Scene.Corners.size());
    const u32 index = entry.index;
    switch (entry.kind) {
    case DrawKind::Scenery: {
        const SceneryPrimitiveRef& ref = Scenery.primitiveRefs[index];
        // A polygon that the frame draws differently has a dynamic copy, and this is the copy's
        // first corner, counted among the dynamic ones. The static original is then left out of
        // the order.
        const s32 replacement = Data.StaticPolygonReplacements[index];
        const u32 first =
            replacement == FScreenDrawListData::kNone ? Scene.PartFirstCorners[index] : firstDynamic + replacement;
        // A back layer counts as background, which `AddTwoPassRanges` leaves out of the depth
        // pre-pass and colours with depth off.
        const PolygonRole role = Scenery.objects[ref.object].backLayer ? PolygonRole::Background : PolygonRole::Scenery;
        return ModelRange(first, Scenery.primitiveOf(ref).kind, ref.light.gpuCode, role, ref.page.blendMode);
    }
    case DrawKind::PartQuad: {
        const PartQuad& sprite = Record.partQuads[index];
        // The sprites' corners come first among the dynamic ones, six to a sprite. The
        // semi-transparency bit is read from the GPU code in the top byte of the colour word.
        return {.FirstCorner = firstDynamic + kQuadCorners * index,
                .CornerCount = kQuadCorners,
                .Semi = (sprite.colour >> 24 & gpu::kSemiTransparent) != 0,
                .Textured = true,
                .Role = Record.transforms[sprite.transformIndex].clipped ? PolygonRole::FlatSprite
                                                                         : PolygonRole::DepthSprite,
                .BlendMode = decodeTexturePage(sprite.texturePage).blendMode};
    }
    case DrawKind::Particle:
        return {.FirstCorner = firstDynamic + Data.FirstObjectCorner + kQuadCorners * index,
                .CornerCount = kQuadCorners,
                .Semi = true,
                .Textured = true,
                .BlendMode = decodeTexturePage(Record.particles[index].texturePage).blendMode};
    case DrawKind::Backdrop:
        // The whole backdrop is one range, so the entry's index plays no part.
        return {.FirstCorner = firstDynamic + Data.FirstBackdropCorner,
                .CornerCount = Data.BackdropCornerCount,
                .Textured = true,
                .Role = PolygonRole::Background};
    case DrawKind::SpriteModel: {
        const SpriteModelPrimitive& primitive = Record.spriteModels.primitives[index];
        const s32 first = Data.MovingPolygonCorners[index];
        PolygonRange range = ModelRange(firstDynamic + first, primitive.kind, primitive.gpuCode, PolygonRole::Model,
                                        decodeTexturePage(primitive.texturePage).blendMode);
        // The polygon has no corners this frame and `FirstCorner` is meaningless. The range is
        // still returned, since a textured one sets the blend mode for the untextured polygons
        // after it even when it draws nothing.
        if (first == FScreenDrawListData::kNone)
            range.CornerCount = 0;
        return range;
    }
    case DrawKind::GearPart: return ResolveGearPart(entry);
    case DrawKind::SceneModel: return ResolveSceneModel(entry);
    default: return {};
    }
}

PolygonRange FDrawListConverter::ResolveGearPart(const DrawOrderEntry& entry) const
{
    const auto firstDynamic = static_cast<u32>(Scene.Corners.size());
    // Cloth triangles and model polygons are numbered separately, so `subKind` has to be read
    // before `index` means anything.
    if (entry.subKind == static_cast<u8>(GearPartKind::Cloth)) {
        const ClothPolygon& triangle = Record.gears.cloths[entry.index];
        return {.FirstCorner = firstDynamic + Data.GearClothCorners[entry.index],
                .CornerCount = 3,
                .Textured = true,
                .Role = PolygonRole::Model,
                .BlendMode = decodeTexturePage(triangle.textureWord.page).blendMode};
    }
    const SpriteModelPrimitive& primitive = Record.gears.models.primitives[entry.index];
    const s32 first = Data.GearPolygonCorners[entry.index];
    PolygonRange range = ModelRange(firstDynamic + first, primitive.kind, primitive.gpuCode, PolygonRole::Model,
                                    decodeTexturePage(primitive.texturePage).blendMode);
    if (first == FScreenDrawListData::kNone)
        range.CornerCount = 0;
    // Keeps the shadow on its own blend mode instead of the one held from the last textured
    // polygon.
    range.OwnBlendMode = IsGearShadow(entry.index);
    return range;
}

/// A model's shadow darkens the ground, whatever was drawn before it.
bool FDrawListConverter::IsGearShadow(u32 polygon) const
{
    const std::vector<GearTextureUse>& uses = Record.gears.textureUses;
    // The search relies on `textureUses` being sorted by `firstPolygon`. A polygon matches only
    // where a use starts: with uses starting at 3 and 9, polygon 9 can match, while 7 finds the
    // use at 9 and is turned down.
    const auto use = std::ranges::lower_bound(uses, polygon, {}, &GearTextureUse::firstPolygon);
    return use != uses.end() && use->firstPolygon == polygon && use->isShadow();
}

// Greater depths lie further back, and the wave's own depth counts as behind it: depth 2 is bent
// by the wave, depth 1 is drawn over it.
bool FDrawListConverter::IsBehindWave(const DrawOrderEntry& entry) const
{
    const u32 index = entry.index;
    switch (entry.kind) {
    case DrawKind::Scenery:
        // A back layer is behind whatever its depth says.
        return Scenery.objects[Scenery.primitiveRefs[index].object].backLayer ||
               Record.scenery.primitiveFrames[index].depth >= kWaveDepth;
    case DrawKind::PartQuad: return Record.partQuads[index].key >= kWaveDepth;
    case DrawKind::Particle: return Record.particles[index].depth >= kWaveDepth;
    case DrawKind::SpriteModel: return Record.spriteModels.primitives[index].depth >= kWaveDepth;
    case DrawKind::SceneModel:
        // Shadows and model polygons have separate tables. An index past the end of its table
        // counts as in front, and so ends the first half.
        if (entry.subKind == kShadowSubKind)
            return index < Record.shadows.size() && Record.shadows[index].depth >= kWaveDepth;
        return index < Record.modelPolygonColours.size() && Record.modelPolygonColours[index].depth >= kWaveDepth;
    case DrawKind::GearPart:
        return (entry.subKind == static_cast<u8>(GearPartKind::Cloth)
                    ? Record.gears.cloths[index].depth
                    : Record.gears.models.primitives[index].depth) >= kWaveDepth;
    // Kinds without a depth, such as the backdrop, never cause the split.
    default: return true;
    }
}

void FDrawListConverter::BuildWaveGrids()
{
    // Cells are blended only between two frames that both have the wave. In its first frame the
    // record stands in for its predecessor, and the grid is not blended from anything older.
    const FieldFrameRecord& before = Previous && Previous->waveOn ? *Previous : Record;
    BuildWaveGrid(Record.waveCells, before.waveCells, Fraction, kWaveLayout, Data.WaveGrid);
    BuildWaveGrid(Record.waveGrid, before.waveGrid, Fraction, kWideWaveLayout, Data.WideWaveGrid);
}

} // namespace corvath
