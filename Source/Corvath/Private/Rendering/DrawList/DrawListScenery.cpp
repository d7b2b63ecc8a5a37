// What a frame adds to the static scenery: its places and colours, and the polygons that it draws differently.
#include "Rendering/DrawList/DrawListConverter.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"

namespace corvath {
namespace {

/// Empty when the object keeps its model's own.
std::span<const ShortVector> AnimatedVertices(const FieldFrameRecord& record, u32 object)
{
    // The first entry for the object wins, and the list need not be sorted. `first` and `count`
    // cut its vertices out of one array shared by all overrides.
    const auto entry = std::ranges::find(record.vertexOverrides, object, &VertexOverride::object);
    if (entry == record.vertexOverrides.end())
        return {};
    return std::span(record.overrideVertices).subspan(entry->first, entry->count);
}

std::optional<MdlTexel> TextureOffset(const FieldFrameRecord& record, u32 object)
{
    // An entry with a zero offset is not the same as none: its object still gets dynamic copies of
    // its polygons.
    const auto entry = std::ranges::find(record.textureScrollOffsets, object, &TextureScrollOffset::object);
    return entry == record.textureScrollOffsets.end() ? std::nullopt : std::optional(MdlTexel{entry->u, entry->v});
}

} // namespace

void FDrawListConverter::AppendSceneryTransforms()
{
    const auto& objects = Record.scenery.objectFrames;
    // One index is used for both lists of the previous frame, so both have to match the current
    // count.
    const bool comparable = Previous && Previous->scenery.objectFrames.size() == objects.size() &&
                            Previous->objectPositions.size() == objects.size();
    for (size_t object = 0; object < objects.size(); ++object) {
        const FloatMatrix& current = objects[object].floatTransform;
        // An object that has moved further than `kLongestBlendedMove` is put at its current place
        // at once, not drawn sliding across the gap.
        if (comparable &&
            IsWithin(Previous->objectPositions[object], Record.objectPositions[object], kLongestBlendedMove))
            AppendTransform(Data, Previous->scenery.objectFrames[object].floatTransform, current, Fraction);
        else
            Data.Objects.push_back(current.toTransform());
    }
    // One default transform closes the scenery's, so whatever is appended next is numbered from
    // one past the object count.
    Data.Objects.emplace_back();
}

void FDrawListConverter::AppendSceneryColors()
{
    for (const SceneryPrimitiveFrame& polygon : Record.scenery.primitiveFrames)
        Data.Colors.push_back(PackColors(polygon.colours, polygon.flags.bits()));
    // Keeps a colour's index equal to its static polygon's number, even if the frame has fewer
    // colours than the scene has polygons. `AppendSceneryPolygon` reads colours by that number, so
    // this has to run before polygons are replaced.
    Data.Colors.resize(Scene.Polygons.size());
}

// Copies the polygons of objects whose vertices or texture offset the frame changes into the
// dynamic geometry. It also sizes the table of replacements, so it has to come before
// `AppendUnweldedScenery`.
void FDrawListConverter::AppendAnimatedScenery()
{
    Data.StaticPolygonReplacements.resize(Scene.Polygons.size(), FScreenDrawListData::kNone);
    for (u32 index = 0; index < Scenery.objects.size(); ++index) {
        const SceneryObject& object = Scenery.objects[index];
        const std::span<const ShortVector> animated = AnimatedVertices(Record, index);
        const std::optional<MdlTexel> offset = TextureOffset(Record, index);
        if (animated.empty() && !offset)
            continue;

        std::span<const ShortVector> vertices = Scenery.partOf(object).vertices, before;
        // An override with the wrong number of vertices is ignored, since the primitives index
        // them by the model's numbering. The object then keeps its own vertices but is still
        // copied with its texture offset.
        if (animated.size() == vertices.size()) {
            vertices = animated;
            if (Previous)
                before = AnimatedVertices(*Previous, index);
        }
        for (u32 primitive = 0; primitive < object.primitiveCount; ++primitive)
            AppendSceneryPolygon(object.firstPrimitive + primitive, vertices, before, offset.value_or(MdlTexel{}));
    }
}

/// A weld would stretch a polygon after an object that has moved away.
void FDrawListConverter::AppendUnweldedScenery()
{
    const auto& objects = Record.scenery.objectFrames;
    const bool comparable = Previous && Previous->scenery.objectFrames.size() == objects.size();
    // An object also counts as moved if only the previous frame had it away from rest, because the
    // blended place lies between the two.
    const auto hasMoved = [&](u16 object) {
        return !objects[object].atRest || (comparable && !Previous->scenery.objectFrames[object].atRest);
    };
    if (std::ranges::all_of(objects, &SceneryObjectFrame::atRest))
        return;

    for (const s32 polygon : Scene.RelitPolygons) {
        // Already copied by `AppendAnimatedScenery`. Another copy would put the model's own
        // vertices in place of the animated ones.
        if (Data.StaticPolygonReplacements[polygon] != FScreenDrawListData::kNone)
            continue;
        const SceneryPrimitiveRef& ref = Scenery.primitiveRefs[polygon];
        const MdlPrimitive& primitive = Scenery.primitiveOf(ref);
        // A weld ties a vertex to another object, so it tears when either of the two has moved.
        const auto isTorn = [&](u16 vertex) {
            const SceneryVertexEntry* weld = Scenery.findVertexEntry(ref.object, vertex);
            return weld && (hasMoved(ref.object) || hasMoved(weld->targetObject));
        };
        // One torn corner is enough to replace the polygon. The copy takes all its corners from
        // its own object, so none is left hanging on the other. A triangle uses only the first
        // three of its indices.
        if (std::ranges::any_of(std::span(primitive.indices).first(polygonKindInfo(primitive.kind).vertices), isTorn))
            AppendSceneryPolygon(polygon, Scenery.partOf(Scenery.objects[ref.object]).vertices, {}, {});
    }
}

void FDrawListConverter::AppendSceneryPolygon(u32 polygon, std::span<const ShortVector> vertices,
                                              std::span<const ShortVector> before, MdlTexel offset)
{
    // Without matching earlier vertices, as when the animation has just begun, the corners are
    // blended with themselves and stay at their current places.
    if (before.size() != vertices.size())
        before = vertices;
    const SceneryPrimitiveRef& ref = Scenery.primitiveRefs[polygon];
    const MdlPrimitive& primitive = Scenery.primitiveOf(ref);
    FPolygonShape shape = ShapeOfPrimitive(primitive.kind, primitive.texels, offset);
    shape.SetObject(ref.object);
    for (size_t corner = 0; corner < shape.CornerCount; ++corner) {
        const u16 vertex = primitive.indices[corner];
        shape.Corners[corner].Position = lerp(toFloatVector(before[vertex]), toFloatVector(vertices[vertex]), Fraction);
    }
    // Has to be noted before `AppendPolygon` adds the corners, so that it names the copy's first
    // one. It counts dynamic corners only; `ResolveLayerEntry` adds the number of static ones.
    Data.StaticPolygonReplacements[polygon] = NextCorner();
    // Copied by value, as a reference into `Data.Colors` would dangle if the vector grew while the
    // polygon is added.
    const FFieldColors colors = Data.Colors[polygon];
    AppendPolygon(shape, ModelPolygon(shape, primitive.kind, primitive.gpuCode, ref.page, ref.clut), colors);
}

// Gives each transform the number of the one whose place it moves by, or `kNone`. The transforms
// have to be complete by now, because the table takes its size from them.
void FDrawListConverter::FillTransformSlots()
{
    Data.TransformSlots.assign(Data.Objects.size(), FScreenDrawListData::kNone);
    for (s32 object = 0; object < std::ssize(Scenery.objects); ++object) {
        // Objects with a scene picture get no slot and are listed in `MovingSceneryObjects`
        // instead.
        if (Scenery.objects[object].scenePicture)
            Data.MovingSceneryObjects.push_back(object);
        else
            Data.TransformSlots[object] = object;
    }
    if (!Data.SceneMatches)
        return;
    // An actor drawn in several parts moves outward as one, by its first part's place.
    const std::vector<s32>& numbers = Record.actorNumbers;
    const s32 first = Scene.SceneryObjectCount;
    // With the numbers 4, 7, 4, actors 0 and 2 both get the slot of actor 0, and actor 1 gets its
    // own. The search cannot fail, as the number looked for is itself in the list.
    for (s32 actor = 0; actor < std::ssize(Record.actors) && actor < std::ssize(numbers); ++actor)
        Data.TransformSlots[first + actor] =
            first + static_cast<s32>(std::ranges::find(numbers, numbers[actor]) - numbers.begin());
}

} // namespace corvath
