/*
 * Turns the state of the actors into scenery placement and shadow quads for one frame. Scenery
 * objects take their transform, fog, draw kind and animated vertices from their actor's slot, and
 * are then projected together. Sprites were placed through another camera, so their anchors and
 * quads are shifted by the difference between the two views. Shadows are added after that shift,
 * through the record's view directly, each with a quad and a transform that belong together by
 * index.
 */
#include "fielddraw/scene/DrawPasses.h"

#include "field/actors/ActorSprites.h"
#include "field/map/FloorWord.h"
#include "field/state/FieldState.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/sprite/SpriteObject.h"

namespace corvath {

namespace {

constexpr ActorFlags kShadowlessFlags{ActorFlag::OffScreen, ActorFlag::NoShadow, ActorFlag::Gear, ActorFlag::Removed,
                                      ActorFlag::Jumping};
/// The floors that take no shadow.
constexpr FloorWord kShadowlessFloor{FloorFlag::NoGearShadow, FloorFlag::Ladder};

/// A soft disc among the system images, subtracted from the floor. Its texels are the 16 by 16 square from row 224,
/// as square as the quad.
const SpritePartQuad kShadowQuad{
    .transform = {},
    .corners = {{{24, 0, 24}, {-24, 0, 24}, {24, 0, -24}, {-24, 0, -24}}},
    .uRange = {0, 16},
    .drawnVRange = {224, 240},
    .fullVRange = {224, 240},
    .texturePage = encodeTexturePage({640, 256, TexelDepth::Bits4, BlendMode::Subtract}),
    .clut = encodeClutWord({256, 243}),
    .colour = u32{gpu::kTexturedQuad | gpu::kSemiTransparent} << 24 | kNeutralColour.word(),
    .key = 0,
};

// Fog is not part of the result: prepareObject stores it apart. FoggedFarthest thus becomes
// Farthest with fog on, and Fogged becomes Average with fog on.
SceneryDrawKind sceneryDrawKindOf(ModelDrawKind kind)
{
    if (kind == ModelDrawKind::Farthest || kind == ModelDrawKind::FoggedFarthest)
        return SceneryDrawKind::Farthest;
    return kind == ModelDrawKind::CameraLit ? SceneryDrawKind::Relit : SceneryDrawKind::Average;
}

void prepareObject(const FieldState& state, u32 index, MapScenery& scenery, FieldFrameRecord& record)
{
    SceneryObject& object = scenery.objects[index];
    const ActorSlot& slot = state.actorSlots[object.actor];
    object.hidden = slot.isHidden() || slot.isSprite();
    object.fog = slot.drawKind == ModelDrawKind::Fogged || slot.drawKind == ModelDrawKind::FoggedFarthest;
    object.drawKind = sceneryDrawKindOf(slot.drawKind);

    const std::vector<ShortVector>& animated = slot.animatedVertices;
    // Animated vertices replace the part's own just when the counts agree, since the part's
    // polygons index into them. Otherwise the object keeps its built shape.
    if (!animated.empty() && animated.size() == scenery.partOf(object).vertices.size()) {
        // The start is the length before the append. With 120 vertices already held, 30 more are
        // entered as start 120, count 30.
        record.vertexOverrides.push_back(
            {index, static_cast<u32>(record.overrideVertices.size()), static_cast<u32>(animated.size())});
        record.overrideVertices.insert(record.overrideVertices.end(), animated.begin(), animated.end());
        object.substituteVertices = animated;
    }
    // The low byte is the first offset and the high byte the second: 0x0305 gives 5 and 3. An
    // offset of 0 makes no entry.
    if (const u16 scroll = state.vramRequests.modelUvScroll.offsetOf(wrap16(object.actor)))
        record.textureScrollOffsets.push_back({index, static_cast<u8>(scroll), static_cast<u8>(scroll >> 8)});

    placeSceneryObject(state, object, state.look.sceneryDrift & SceneLook::kNoCulling);
    record.objectPositions[index] = object.attached ? slot.current.t : object.transform.t;
}

bool castsShadow(const FieldActor& actor, const ActorSlot& slot)
{
    return slot.isSprite() && !slot.isHidden() && !actor.flags.hasAny(kShadowlessFlags) &&
           !actor.floorWord.hasAny(kShadowlessFloor);
}

// Two cross products give three directions at right angles to one another: the first is square to
// the normal and the z axis, the second to the first and the normal. Both are normalized, so that
// scaling by shadowSize alone sets the size.
Matrix groundBasis(const LongVector& normal)
{
    const LongVector across = normalizeVector(crossProductFixed({0, 0, kFixedOne}, normal));
    const LongVector along = normalizeVector(crossProductFixed(across, normal));
    const auto row = [](const LongVector& v) { return MatrixRow{wrap16(v.x), wrap16(v.y), wrap16(v.z)}; };
    return {{row(across), row(normal), row(along)}};
}

LongVector shadowSize(const FieldState& state, const FieldActor& actor)
{
    const bool besideGears = state.party.partyGearMode != 0 && actor.flags.has(ActorFlag::PartyCharacter);
    // The shadow is three quarters of the actor's scale, or three sixteenths for a party character
    // in gear mode: a scale of 4096 gives 3072 or 768.
    return LongVector{3 * actor.scale.x, 3 * actor.scale.y, 3 * actor.scale.z} >> (besideGears ? 4 : 2);
}

// The four corners are projected with the quad's full transform in place of the camera, and their
// average is shifted down to the steps in which the scene is sorted.
s32 shadowDepth(const FieldCameraGeometry& view, const Matrix& transform)
{
    GteContext context = makeFieldGteContext(view);
    context.rotation = transform;
    const auto z = [&](size_t corner) { return projectVertex(context, kShadowQuad.corners[corner]).z; };
    return averageZ4(context, z(0), z(1), z(2), z(3)) >> kFieldDepthShift;
}

} // namespace

// There are three cases. An extra rotation comes first and rules out an attachment; an attachment
// comes next; otherwise the slot's base is used as it is, and just then can culling be turned off.
void placeSceneryObject(const FieldState& state, SceneryObject& object, bool noCull)
{
    const ActorSlot& slot = state.actorSlots[object.actor];
    const FieldActor* actor = state.findActor(object.actor);
    const bool turned = actor && actor->extraRotationAxis != RotationAxis::None;
    object.matrixModeOne = (slot.status & SlotFlag::MatrixMode).bits() == 1;
    object.attached = !turned && slot.attached;
    object.noCull = noCull && !turned && !object.attached;
    object.transform = slot.base;
    if (turned) {
        ShortVector angles;
        // The axes count from 1, with None excluded by `turned`, so subtracting 1 gives the
        // component to fill.
        angles[static_cast<size_t>(actor->extraRotationAxis) - 1] = actor->extraRotationAngle;
        object.transform = multiplyMatrix(slot.base, makeRotationMatrix(angles));
    } else if (object.attached) {
        // In one step the base moves into localTransform and the attachment takes its place as the
        // transform.
        object.localTransform = std::exchange(object.transform, slot.attachment);
    }
}

void drawScenery(const FieldState& state, FieldCulling culling, MapScenery& scenery, FieldFrameRecord& record)
{
    const SceneLook& look = state.look;
    // The sum is made in 64 bits and clamped to 16: 65000 with a bias of 1000 gives 65535 instead
    // of wrapping round. The sprite models and the draw order use this limit later in the frame.
    scenery.drawState = {saturate<u16>(s64{look.backdropDepth} + record.view.depthBias), look.cullMargins[0],
                         look.cullMargins[1], look.fog};
    record.objectPositions.resize(scenery.objects.size());
    record.vertexOverrides.clear();
    record.overrideVertices.clear();
    record.textureScrollOffsets.clear();
    for (u32 index = 0; index < scenery.objects.size(); ++index)
        prepareObject(state, index, scenery, record);
    scenery.projectFrame(record.view, culling, record.scenery);
    // The substitutes hold for one projection. Clearing them makes the next frame decide afresh
    // whether an object is animated.
    for (SceneryObject& object : scenery.objects)
        object.substituteVertices = {};
}

void followDrawCamera(const FieldCameraGeometry& gameCamera, FieldFrameRecord& record)
{
    const auto seenBy = [](const Matrix& camera, const FrameTransform& anchor) {
        return applyMatrix(camera, toShortVector(anchor.position)) + camera.t;
    };
    const Matrix& from = gameCamera.camera;
    const Matrix& to = record.view.geometry.camera;
    // Adding the difference, rather than setting a new place, keeps whatever offset a sprite has
    // from its anchor.
    for (FrameTransform& anchor : record.transforms)
        anchor.translation = anchor.translation + toFloatVector(seenBy(to, anchor) - seenBy(from, anchor));
    // The shift is worked out from the anchor's world position, which the loop above leaves alone,
    // so moving the translation first does no harm.
    for (PartQuad& quad : record.partQuads) {
        const FrameTransform& anchor = record.transforms[quad.transformIndex];
        const LongVector before = seenBy(from, anchor), after = seenBy(to, anchor);
        quad.transform.t += after - before;
        // Each depth is shifted before subtracting, to count whole sorting steps: from 31 to 32 is
        // one step, though their difference shifted would be 0.
        quad.key += (after.z >> 4) - (before.z >> 4);
    }
}

void drawActorShadows(const FieldState& state, FieldFrameRecord& record)
{
    const FieldCameraGeometry& view = record.view.geometry;
    for (u32 index = 0; index < state.actors.size(); ++index) {
        const FieldActor& actor = state.actors[index];
        const ActorSlot& slot = state.actorSlots[index];
        const SpriteObject* sprite = castsShadow(actor, slot) ? actorSpriteObject(state, index) : nullptr;
        if (!sprite)
            continue;
        // The height is the sprite's ground and not the actor's own, so the shadow stays on the
        // floor.
        const ShortVector place = toShortVector({slot.position().x, sprite->ground, slot.position().z});
        // The index is that of the transform pushed below, so no other push to the transforms may
        // come between.
        PartQuad quad{kShadowQuad, static_cast<u16>(record.transforms.size())};
        quad.transform =
            scaleMatrix(multiplyMatrix(view.camera, groundBasis(actor.floorNormal)), shadowSize(state, actor));
        quad.transform.t = rotateTranslate(view.camera, place);
        // The translation has to be set by now, as the depth is measured with it.
        quad.key = shadowDepth(view, quad.transform);
        record.partQuads.push_back(quad);
        // The key depends on the actor's index alone, and so stays the same from frame to frame.
        record.transforms.push_back(
            {static_cast<s32>(index) * FrameTransform::kKeysPerActor + FrameTransform::kShadowKey,
             toFloatVector(quad.transform.t), toLongVector(place), true});
    }
}

} // namespace corvath
