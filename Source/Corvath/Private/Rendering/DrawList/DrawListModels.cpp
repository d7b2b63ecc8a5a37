// What a frame adds to the models and round shadows of the static scene: their colours, the actors' transforms that
// place them, and the shadows that hang on transforms of their own. None of it is drawn for a frame of another scene.
#include "Rendering/DrawList/DrawListConverter.h"
#include "fielddraw/FieldFrameRecord.h"

#include <algorithm>

namespace corvath {
namespace {

// Prefers the actor's float matrix, which only some actors have, and converts the other kind, so
// that callers deal with one type.
FloatMatrix MatrixOf(const FrameActor& actor)
{
    return actor.hasFloatMatrix ? actor.floatMatrix : toFloatMatrix(actor.transform);
}

// An actor is blended only if both frames hold the same kind of matrix and it has moved no more
// than the limit on each axis; otherwise it appears at once in its new place.
bool ActorMoves(const FrameActor& before, const FrameActor& now)
{
    return before.matchable && before.hasFloatMatrix == now.hasFloatMatrix &&
           IsWithin(before.position, now.position, kLongestBlendedMove);
}

/// Of the shadows of `frame`, the first corner named `id`.
const ShortVector* ShadowCornerNamed(const FieldFrameRecord& frame, u8 id)
{
    for (const FrameShadow& shadow : frame.shadows)
        for (size_t corner = 0; corner < shadow.cornerIds.size(); ++corner)
            if (shadow.cornerIds[corner] == id)
                return &shadow.corners[corner];
    return nullptr;
}

} // namespace

void FDrawListConverter::AppendSceneColors()
{
    if (!Data.SceneMatches)
        return;
    // Overwrites the models' slots, which follow the scenery's and must already exist.
    // `SceneMatches` ensures that there are as many recorded colours as model polygons, so the
    // iterator stays within them.
    auto colors = Data.Colors.begin() + Scene.SceneryPolygonCount;
    for (const ModelPolygonColours& polygon : Record.modelPolygonColours)
        *colors++ = PackColors(polygon.colours);
}

void FDrawListConverter::AppendActorTransforms()
{
    if (!Data.SceneMatches)
        return;
    const std::vector<FrameActor>& actors = Record.actors;
    // Actors are paired by index, not by key, which makes sense only within one scene and with
    // equally many actors.
    const bool usable =
        Previous && Previous->sceneNumber == Record.sceneNumber && Previous->actors.size() == actors.size();
    for (size_t actor = 0; actor < actors.size(); ++actor) {
        const FloatMatrix now = MatrixOf(actors[actor]);
        if (usable && ActorMoves(Previous->actors[actor], actors[actor]))
            AppendTransform(Data, MatrixOf(Previous->actors[actor]), now, Fraction);
        else
            Data.Objects.push_back(now.toTransform());
    }

    // The camera must directly follow the actors, where `CameraObject` expects it. Without a
    // previous frame both ends are the current camera.
    const FloatMatrix camera = toFloatMatrix(Record.view.geometry.camera);
    AppendTransform(Data, Previous ? toFloatMatrix(Previous->view.geometry.camera) : camera, camera,
                    Previous ? Fraction : 1);

    // Each attached transform adds an entry, matched or not, so its index in the record also tells
    // its place after the camera.
    for (const AttachedTransform& attached : Record.attachedTransforms) {
        const AttachedTransform* before = nullptr;
        if (usable)
            if (const auto found = std::ranges::find(Previous->attachedTransforms, attached.id, &AttachedTransform::id);
                found != Previous->attachedTransforms.end())
                before = &*found;
        AppendTransform(Data, before ? before->matrix : attached.matrix, attached.matrix, before ? Fraction : 1);
    }
}

u32 FDrawListConverter::CameraObject() const
{
    // With 40 scenery objects and 5 actors the camera is object 45, and the first attached
    // transform is 46.
    return Scene.SceneryObjectCount + static_cast<u32>(Record.actors.size());
}

u32 FDrawListConverter::ShadowObject(u8 transformId) const
{
    const auto& attached = Record.attachedTransforms;
    const auto found = std::ranges::find(attached, transformId, &AttachedTransform::id);
    // The second attached transform gives the camera's index plus 2. An id that is not attached
    // falls back to the camera itself.
    return CameraObject() + (found == attached.end() ? 0 : 1 + static_cast<u32>(found - attached.begin()));
}

void FDrawListConverter::AppendShadows()
{
    // Dynamic corners are numbered after the static scene's: with 3000 static and 120 dynamic
    // corners so far, the first shadow starts at 3120.
    Data.FirstShadowCorner = NextCorner() + static_cast<s32>(Scene.Corners.size());
    if (!Data.SceneMatches)
        return;
    const FieldFrameRecord* before = Previous && Previous->sceneNumber == Record.sceneNumber ? Previous : nullptr;
    // No shadow may be skipped here, since `ResolveSceneModel` finds them by counting three
    // corners for each.
    for (const FrameShadow& shadow : Record.shadows) {
        FPolygonShape shape{.CornerCount = 3};
        std::array<Rgb, 4> colours{};
        for (size_t corner = 0; corner < 3; ++corner) {
            const FloatVector now = toFloatVector(shadow.corners[corner]);
            // Corners are matched one by one by id, so a triangle can blend even if its corners
            // belonged to different shadows before. A new corner starts where it is.
            const ShortVector* from = before ? ShadowCornerNamed(*before, shadow.cornerIds[corner]) : nullptr;
            shape.Corners[corner].Position = from ? lerp(toFloatVector(*from), now, Fraction) : now;
            shape.Corners[corner].U = shadow.texels[corner].u;
            shape.Corners[corner].V = shadow.texels[corner].v;
            colours[corner] = shadow.colours[corner];
        }
        shape.ShadeSmoothly();
        const u32 object = ShadowObject(shadow.transformId);
        shape.SetObject(object);
        FFieldPolygon polygon{
            encodeTextureFlags(decodeTexturePageExtended(shadow.texturePage), decodeClutWordExtended(shadow.clut))};
        polygon.SetWindow(shape.NamedTexels());
        // Where it lies is where what it hangs on stands.
        const bool attached = object != CameraObject();
        AppendPolygon(shape, polygon, PackColors(colours),
                      attached ? std::optional(FloatVector{}) : std::optional<FloatVector>{});
    }
}

// Gives an empty range for a frame of another scene or an index out of range, so that such an
// entry draws nothing.
PolygonRange FDrawListConverter::ResolveSceneModel(const DrawOrderEntry& entry) const
{
    if (!Data.SceneMatches)
        return {};
    const u32 index = entry.index;
    if (entry.subKind == kShadowSubKind) {
        if (index >= Record.shadows.size())
            return {};
        return {.FirstCorner = static_cast<u32>(Data.FirstShadowCorner) + 3 * index,
                .CornerCount = 3,
                .Textured = true,
                .Role = PolygonRole::Model,
                .BlendMode = decodeTexturePageExtended(Record.shadows[index].texturePage).blendMode};
    }
    if (index >= Scene.ModelPolygonFlags.size())
        return {};
    const size_t polygon = Scene.SceneryPolygonCount + index;
    const u8 flags = Scene.ModelPolygonFlags[index];
    // The next polygon's first corner ends this one, so `PartFirstCorners` needs one entry beyond
    // the last polygon. The blend mode is the two bits above the shift, giving 0 to 3.
    return {.FirstCorner = static_cast<u32>(Scene.PartFirstCorners[polygon]),
            .CornerCount = Scene.PartFirstCorners[polygon + 1] - Scene.PartFirstCorners[polygon],
            .Semi = (flags & FFieldStaticScene::kModelSemi) != 0,
            .Textured = (flags & FFieldStaticScene::kModelTextured) != 0,
            .Role = flags & FFieldStaticScene::kModelRoundShadow ? PolygonRole::FlatSprite : PolygonRole::Model,
            .BlendMode = static_cast<BlendMode>(flags >> FFieldStaticScene::kModelBlendShift & 3)};
}

} // namespace corvath
