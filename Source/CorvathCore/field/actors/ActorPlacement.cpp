/*
 * Builds the actor slots from a map's definitions, stands actors on the walkmesh and picks how
 * each model is drawn. `placeActor` first hands the actor and its slot to `placeAt`, and then
 * brings the sprite object into line with the new position and clears its velocity.
 */
#include "field/actors/ActorPlacement.h"

#include "field/actors/ActorSprites.h"
#include "field/map/FieldArchive.h"
#include "field/map/Walkmesh.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteObject.h"

namespace corvath {

bool placeActor(FieldState& state, u32 index, s32 x, s32 z, bool anyLayer)
{
    FieldActor* actor = state.requireActor(index);
    if (!actor)
        return false;
    const Walkmesh* walkmesh = state.map.walkmesh;
    // A negative layer becomes a huge `size_t` and faults here too.
    if (walkmesh && !anyLayer && static_cast<size_t>(actor->walkmeshLayer) >= walkmesh->layers.size())
        return state.raiseFault(FieldFault::NoSuchLayer, actor->walkmeshLayer);
    // `anyLayer` skips only the layer test above; a map without a walkmesh faults either way.
    if (!walkmesh || !actor->placeAt(state.actorSlots[index], *walkmesh, wrap16(x), wrap16(z)))
        return state.raiseFault(FieldFault::NoFloor, actor->walkmeshLayer);

    if (SpriteObject* sprite = actorSpriteObject(state, index)) {
        sprite->setPosition(actor->position);
        sprite->ground = actor->drawnHeight;
        sprite->setVelocity({});
    }
    return true;
}

bool placeCurrentActor(FieldState& state, s32 x, s32 z, bool anyLayer)
{
    return placeActor(state, state.run.currentActorIndex, x, z, anyLayer);
}

std::vector<ActorSlot> buildActorSlots(std::span<const ActorDefinition> definitions)
{
    std::vector<ActorSlot> slots;
    slots.reserve(definitions.size());
    for (const ActorDefinition& definition : definitions) {
        ActorSlot& slot = slots.emplace_back();
        slot.status = definition.flags;
        slot.modelNumber = definition.model;
        slot.setBothPositions({definition.position.x, definition.position.y, definition.position.z});
        // Sprites start hidden and take no rotation from the definition; the angles are for
        // models.
        if (slot.isSprite())
            slot.status.set(SlotFlag::Hidden);
        else
            slot.rotation = {definition.angles.x, definition.angles.y, definition.angles.z};
    }
    return slots;
}

// Fog is tested first and so overrules `LightMode` and `AlternateDraw`. Those two in turn overrule
// `FarthestDepth`, which without fog counts only when neither is set.
ModelDrawKind modelDrawKind(SlotFlags flags, bool fogOn)
{
    const bool farthest = flags.has(SlotFlag::FarthestDepth);
    if (fogOn)
        return farthest ? ModelDrawKind::FoggedFarthest : ModelDrawKind::Fogged;
    if (flags.has(SlotFlag::LightMode))
        return ModelDrawKind::CameraLit;
    if (flags.has(SlotFlag::AlternateDraw))
        return ModelDrawKind::Alternate;
    return farthest ? ModelDrawKind::Farthest : ModelDrawKind::Plain;
}

void classifyModelSlots(std::span<ActorSlot> slots, bool fogOn)
{
    for (ActorSlot& slot : slots)
        if (!slot.isSprite())
            slot.drawKind = modelDrawKind(slot.status, fogOn);
}

} // namespace corvath
