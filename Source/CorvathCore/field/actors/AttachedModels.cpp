/*
 * Places each slot's model for the tick, from its own base transform, a carrier's transform or the
 * scenery's drift, and keeps the vertices of models that morph. The step made once for each map
 * fills one shared vertex set for each model that some slot morphs. The step of each tick then
 * morphs these sets in place and copies the result into the slots. A slot's base lasts from tick
 * to tick, while current is worked out from it anew.
 */
#include "field/actors/AttachedModels.h"

#include "field/actors/ActorFaultText.h"
#include "field/state/FieldState.h"
#include "gears/module/GearModule.h"
#include "graphics/model/MdlModel.h"

namespace corvath {
namespace {

// The caller has made sure that part.mime is set. A slot without an actor passes the key test,
// because handOverVertices gives it an empty list of part values.
Outcome checkMorphing(const MdlPart& part, const FieldActor* actor)
{
    if (part.morphsNormals)
        return failure("its model's MIMe animation moves its normals, which no map's does");
    if (actor && part.mime->keys.size() > actor->partValues.size())
        return failure("its model's MIMe animation has more keys than the actor has part values");
    return {};
}

// The carrier's transform is applied over the slot's base, which stays as it was, so that the next
// tick can start from it again.
void attachTo(ActorSlot& slot, const Matrix& carrier)
{
    slot.attachment = carrier;
    slot.attached = true;
    slot.current = composeMatrix(slot.attachment, slot.base);
}

/// A joint without a place holds the model at its own. A fault of the gears' module is given as the module words it.
Outcome attachToJoint(const FieldState& state, ActorSlot& slot, size_t actor, u16 jointLink)
{
    constexpr u32 kJointBits = 12;
    const GearModule* const module = state.gearModels.gearModule.get();
    // The link packs two numbers: the top 4 bits are the gear slot and the low 12 the joint, so
    // 0x2005 is joint 5 of slot 2.
    const u32 gearSlot = jointLink >> kJointBits;
    if (!module || gearSlot >= GearModule::kSlotCount)
        return failure(actorFaultText(actor, "a model rides the joint of a gear slot the module does not have, or "
                                             "on a map whose load loaded no gears"));
    const std::optional<Matrix> joint =
        state.gearJointTransform(gearSlot, static_cast<s32>(jointLink & ((1u << kJointBits) - 1)));
    // The module's own failure has to be passed on before a missing joint is taken to mean "no
    // place".
    CORVATH_CHECK(module->outcome());
    attachTo(slot, joint.value_or(Matrix{kIdentityMatrix.m, {}}));
    return {};
}

/// Drift moves the base, so it shows a tick later.
Outcome attachOrDrift(FieldState& state, ActorSlot& slot, size_t index)
{
    const FieldActor* actor = state.findActor(index);
    const DriftMode mode = state.look.driftMode();
    const LongVector drift = toLongVector(state.look.sceneryScroll);
    if (!actor) {
        if (mode == DriftMode::Scenery || mode == DriftMode::SceneryAndFreeActors)
            slot.position() += drift;
        return {};
    }
    if (actor->extraRotationAxis != RotationAxis::None)
        return {};

    if (actor->jointLink != kNoJointLink)
        return attachToJoint(state, slot, index, actor->jointLink);
    // A joint link wins over attachedTo. The carrier's current is this tick's if its slot comes
    // earlier in the list, and otherwise what it held before this pass.
    if (actor->attachedTo != kNoActor) {
        const ActorSlot* carrier = state.findSlot(actor->attachedTo);
        if (!carrier)
            return failure(actorFaultText(index, "a model is attached to an actor the map does not have"));
        attachTo(slot, carrier->current);
    } else if (mode == DriftMode::SceneryAndFreeActors) {
        slot.position() += drift;
    }
    return {};
}

/// Slots that share a model morph the same vertices in turn, and each keeps what it saw.
void handOverVertices(FieldState& state, ActorSlot& slot, const FieldActor* actor)
{
    const MdlPart* part = findMapModel(state, slot.modelNumber);
    if (!part || slot.isHidden() || slot.modelNumber >= state.modelVertices.size())
        return;
    std::vector<ShortVector>& vertices = state.modelVertices[slot.modelNumber];
    if (vertices.empty())
        return;
    // The shared vertices are not reset between slots or ticks, so a morph starts from what the
    // one before it left. A slot that does not morph still takes a copy.
    if (slot.status.has(SlotFlag::PartAnimated) && part->mime)
        applyMimeDeltas(*part, actor ? actor->partValues : std::span<const s32>(), vertices);
    slot.animatedVertices = vertices;
}

} // namespace

const MdlPart* findMapModel(const FieldState& state, u32 model)
{
    const std::vector<MdlModel>* models = state.map.models;
    if (!models || model >= models->size() || (*models)[model].parts.empty())
        return nullptr;
    return &(*models)[model].parts.front();
}

Outcome prepareActorModelVertices(FieldState& state)
{
    // Empties every set first. A set that stays empty marks a model that no slot morphs, which
    // handOverVertices and modelTopUnder both test for.
    state.modelVertices.assign(state.map.models ? state.map.models->size() : 0, {});
    for (size_t i = 0; i < state.actorSlots.size(); ++i) {
        const ActorSlot& slot = state.actorSlots[i];
        const MdlPart* part = findMapModel(state, slot.modelNumber);
        if (slot.isSprite() || !slot.status.has(SlotFlag::PartAnimated) || !part || !part->mime)
            continue;
        if (const Outcome checked = checkMorphing(*part, state.findActor(i)); checked.failed())
            return failure(actorFaultText(i, checked.error()));
        state.modelVertices[slot.modelNumber] = part->vertices;
    }
    // This needs a second pass, since a slot may show a model that a later slot morphs.
    for (ActorSlot& slot : state.actorSlots) {
        slot.animatedVertices.clear();
        if (!slot.isSprite() && findMapModel(state, slot.modelNumber))
            slot.animatedVertices = state.modelVertices[slot.modelNumber];
    }
    return {};
}

Outcome placeAttachedModels(FieldState& state)
{
    // The sum grows with each call, so a second call in one tick would count the drift twice.
    state.look.driftSum += toLongVector(state.look.sceneryScroll);
    for (size_t i = 0; i < state.actorSlots.size(); ++i) {
        ActorSlot& slot = state.actorSlots[i];
        slot.current = slot.base;
        slot.attached = false;
        if (slot.isSprite())
            continue;
        CORVATH_CHECK(attachOrDrift(state, slot, i));
        handOverVertices(state, slot, state.findActor(i));
    }
    return {};
}

} // namespace corvath
