/*
 * Finds the highest upward surface of an actor's model at a point in x and z. It builds the
 * model's transform, moves the corners of each polygon through it and tests the point against
 * their outline. Morphing models are measured with their current shared vertices, so the surface
 * matches their shape.
 */
#include "field/actors/ModelTop.h"

#include "field/actors/AttachedModels.h"
#include "field/map/Walkmesh.h"
#include "field/state/FieldState.h"
#include "graphics/model/MdlModel.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {
namespace {

/// None when the actor's carrier does not exist.
std::optional<Matrix> modelTransform(const FieldState& state, const ActorSlot& slot, const FieldActor* actor)
{
    // An extra rotation replaces the whole chain below: neither the camera's world rotation nor a
    // carrier is applied. The axes count from 1, after None.
    if (actor && actor->extraRotationAxis != RotationAxis::None) {
        ShortVector angles;
        angles[static_cast<size_t>(actor->extraRotationAxis) - 1] = actor->extraRotationAngle;
        return multiplyMatrix(slot.base, makeRotationMatrix(angles));
    }
    Matrix world = state.camera.worldRotation;
    if (actor && actor->attachedTo != kNoActor) {
        const ActorSlot* carrier = state.findSlot(actor->attachedTo);
        if (!carrier)
            return std::nullopt;
        // The chain ends in slot.base and not in slot.current, which already holds the carrier's
        // transform once attached.
        world = composeMatrix(world, carrier->current);
    }
    return composeMatrix(world, slot.base);
}

/// The plane of the polygon at the point, when it faces up and holds the point. Like a floor triangle, one that faces
/// up winds in (z, x).
std::optional<FloorPlane> surfaceAt(const std::array<ShortVector, 4>& corners, bool quad, s32 x, s32 z)
{
    const auto within = [&](size_t from, size_t to, s32 pointX, s32 pointZ) {
        return normalClip(corners[from].z, corners[from].x, corners[to].z, corners[to].x, pointZ, pointX) >= 0;
    };
    // The corners run as in a strip, so a quad's outline is 0, 1, 3, 2. Corner 2 must lie on the
    // inner side of edge 0 to 1, or the polygon faces down. A point on an edge counts as inside.
    if (!within(0, 1, corners[2].x, corners[2].z) || !within(0, 1, x, z) || !within(2, 0, x, z))
        return std::nullopt;
    if (quad && (!within(1, 3, x, z) || !within(3, 2, x, z)))
        return std::nullopt;
    // The diagonal from 1 to 2 decides which triangle's plane gives the height.
    if (within(1, 2, x, z))
        return triangleFloorHeight(corners[0], corners[1], corners[2], x, z);
    if (quad)
        return triangleFloorHeight(corners[1], corners[3], corners[2], x, z);
    return std::nullopt;
}

} // namespace

ModelTop modelTopUnder(FieldState& state, u32 actor, s32 x, s32 z)
{
    const ActorSlot* slot = state.findSlot(actor);
    const MdlPart* part = slot && !slot->isSprite() ? findMapModel(state, slot->modelNumber) : nullptr;
    const std::optional<Matrix> transform = part ? modelTransform(state, *slot, state.findActor(actor)) : std::nullopt;
    // A missing model or carrier is a fault. A point beside the model is none, and just leaves
    // found false.
    if (!transform || part->vertices.empty()) {
        state.raiseFault(FieldFault::PlatformWithoutModel, actor);
        return {};
    }
    const u16 model = slot->modelNumber;
    const bool morphed = model < state.modelVertices.size() && !state.modelVertices[model].empty();
    const std::vector<ShortVector>& vertices = morphed ? state.modelVertices[model] : part->vertices;

    ModelTop top;
    for (const MdlPrimitive& primitive : part->primitives) {
        const size_t count = polygonKindInfo(primitive.kind).vertices;
        std::array<ShortVector, 4> corners{};
        for (size_t i = 0; i < count; ++i)
            corners[i] = rotateTranslateShort(*transform, vertices[primitive.indices[i]]);
        const std::optional<FloorPlane> surface = surfaceAt(corners, count == 4, x, z);
        // The smaller y is higher, so of surfaces at -40 and -60 the one at -60 is kept. Of two
        // equal ones, the later wins.
        if (surface && (!top.found || surface->height <= top.height))
            top = {surface->height, surface->normal, true};
    }
    return top;
}

} // namespace corvath
