// The objects world's services to the battle slots, the object slots and the level fade, other than sound and
// VRAM: each forwards to what the machine owns and turns a failure into the first stop code.
#include "battleview/BattleMachine.h"

#include "battle/session/BattleKernel.h"
#include "battleview/effects/ChannelRecords.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/slots/BattleObjectExtras.h"
#include "gears/packs/BattleModelFiles.h"
#include "graphics/sprite/SpriteFile.h"
#include "graphics/sprite/SpriteTransforms.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

namespace {

/// A slot that holds a model object.
const ObjectSlot* modelObject(const BattleObjects& objects, u32 slot)
{
    if (slot >= kObjectSlotCount)
        return nullptr;
    const ObjectSlot& object = objects.slots[slot];
    // Callers take bones.front() without a check of their own, so an object with no bones must be
    // refused here. inUse has to be exactly 1; any other nonzero value counts as no model.
    return object.inUse == 1 && !object.bones.empty() ? &object : nullptr;
}

} // namespace

bool BattleMachine::slotCodeSignal()
{
    return false;
}

bool BattleMachine::objectRoot(u32 slot, LongVector& out)
{
    const ObjectSlot* object = modelObject(objects, slot);
    if (!object)
        return false;
    out = object->bones.front().translation;
    return true;
}

// Returns false and leaves out untouched when the slot has no model or the bone index is outside
// its list.
bool BattleMachine::partPoint(u32 slot, s32 bone, const ShortVector& point, bool useGround, LongVector& out)
{
    const ObjectSlot* object = modelObject(objects, slot);
    if (!object || bone < 0 || static_cast<size_t>(bone) >= object->bones.size())
        return false;
    const Matrix& base = object->bones.front().world;
    // Bone 0 is the root, whose matrix is already the base; composing it again would apply the
    // root twice. Any other bone's matrix is relative to the root and needs the composition.
    const Matrix transform = bone == 0 ? base : composeMatrix(base, object->bones[static_cast<size_t>(bone)].world);
    const LongVector world = rotateTranslate(transform, point);
    // With useGround only the height is replaced, by the object's floor height; x and z still
    // follow the bone.
    out = {world.x, useGround ? s32{object->floorHeight} : world.y, world.z};
    return true;
}

// The clamp keeps a large slot number from turning negative in the cast: 0xFFFFFFFF arrives as
// 2147483647, not -1.
void BattleMachine::startReaction(u32 slot, u16 targetMask, s32 sequence)
{
    // A slot past the 32 reacts as an empty one, under its own number.
    corvath::startReaction(*this, static_cast<s32>(std::min<u32>(slot, INT32_MAX)), targetMask, sequence);
}

void BattleMachine::setObjectsMode(u8 value)
{
    objects.objectsDrawn = value;
}

void BattleMachine::readSpecialModelFiles(s32 model, s32, s32, s32)
{
    Result<GearModelData> files = loadSpecialModel(model);
    // On failure the previously loaded special model files stay in place, and the fault goes to
    // the objects rather than through latchStopCode.
    if (files.failed()) {
        objects.raiseFault(files.error());
        return;
    }
    objects.specialModelFiles = std::make_shared<const GearModelData>(std::move(*files));
}

void BattleMachine::makeSpecialModel(s32 sequence, s32 marks)
{
    // Only the low 16 bits of marks are passed on, so 0x12345 becomes 0x2345.
    corvath::makeSpecialModel(*this, sequence, static_cast<u16>(marks));
}

void BattleMachine::freeSpecialModel()
{
    freeObjectSlot(static_cast<s32>(kSpecialModelSlot));
}

bool BattleMachine::lightObject(SpriteObject& object)
{
    // An object without extras or without a model has no colours to refresh, which counts as
    // success; false is returned only when the drawer refuses.
    const BattleObjectExtras* extras = slots.findExtras(object);
    if (!extras || !extras->hasModel())
        return true;
    if (modelDrawer.refreshColours(object, performerLookOf(object, *extras)))
        return true;
    latchStopCode(StopCode::DrawingRefused);
    return false;
}

void BattleMachine::runScreenEffect(s32 channel, SpriteObject& object, const std::array<u8, 16>& parameters, u32)
{
    // Each channel may start only in its own phase: 25 in 2, 29 in 3, 36 in 4, 37 in 5, and every
    // other channel, 84 included, in 6. The check comes before the dispatch, so a call in the
    // wrong phase latches the stop code and starts nothing.
    s32 phase = 6;
    switch (channel) {
    case 25: phase = 2; break;
    case 29: phase = 3; break;
    case 36: phase = 4; break;
    case 37: phase = 5; break;
    default: break;
    }
    if (channelPhase != phase) {
        latchStopCode(StopCode::WrongEffectPhase);
        return;
    }
    switch (channel) {
    case 25: return objectTasks.startWave(object, unpackWave(parameters));
    case 29: return startModelPieces(object, unpackModelPieces(parameters));
    case 84: return captureScreenForTransition();
    // Channels 36 and 37 also land here; the phase passed on tells their scrolls apart from those
    // of the remaining channels, which pass 6.
    default: return objectTasks.startScroll(object, phase);
    }
}

/// The sprite performer's model flung apart, each piece taking its look from the model drawer.
void BattleMachine::startModelPieces(SpriteObject& object, const ModelPieceParameters& parameters)
{
    // Without a model the call still goes ahead, with a null file, entry 0 and a default look, and
    // leaves the refusal to objectTasks.
    const BattleObjectExtras* extras = slots.findExtras(object);
    const bool hasModel = extras && extras->hasModel();
    const PerformerLook look = hasModel ? performerLookOf(object, *extras) : PerformerLook{};
    // The callback holds look by reference, so it must not be kept past this call.
    const auto fill = [&](ModelPiece& piece, const TmdObject& model, size_t primitive, const SpriteObject&) {
        modelDrawer.buildPieceColours(look, model, primitive, piece);
    };
    if (!objectTasks.startModelPieces(hasModel ? &extras->modelFile->bytes : nullptr, hasModel ? extras->modelEntry : 0,
                                      spriteBaseTransform(object), parameters, fill, object))
        latchStopCode(StopCode::WrongEffectPhase);
}

s32 BattleMachine::currentAttack()
{
    return slots.actionNumber;
}

void BattleMachine::startAttackEffect()
{
    if (show.playbackActive)
        slots.showActionNumbers();
}

bool BattleMachine::overlayBusy()
{
    return numbers.ownPending() != 0;
}

void BattleMachine::clearSpriteMotion()
{
    sprites.markedTasks = 0;
    sprites.taskMark = false;
}

void BattleMachine::signalScriptContext(u8 context)
{
    if (kernel)
        kernel->signalScriptContext(context);
}

void BattleMachine::countShowStep()
{
    if (show.playbackActive)
        ++show.pendingSteps;
}

void BattleMachine::setPerformanceSlots(s32 actor, s32 target)
{
    // These two are set before the range check, so they stay changed even when a slot past 10 is
    // refused.
    sprites.markedTasks = 0;
    sprites.taskMark = true;
    if (actor > 10 || target > 10) {
        latchFirstError(StopCode::ShowFault, "a battle event's performance names a slot past the battle's");
        return;
    }
    // A negative number means no object. Without an actor object, the target mask, actor and
    // targets keep their old values and only the action number is set.
    SpriteObject* actorObject = actor >= 0 ? slots.slotObjects[static_cast<size_t>(actor)] : nullptr;
    SpriteObject* targetObject = target >= 0 ? slots.slotObjects[static_cast<size_t>(target)] : nullptr;
    if (actorObject) {
        // One bit per target slot: target 3 gives 0x0008. A target of -1 masks to 15 and gives
        // 0x8000, beyond the bits of slots 0 to 10.
        slots.targetMask = static_cast<u16>(1u << (target & 15));
        slots.actorObject = actorObject;
        actorObject->target = targetObject;
        slots.targets[0] = targetObject;
        slots.targets[1] = nullptr;
    }
    slots.actionNumber = 1;
}

bool BattleMachine::addSpriteObject(const SlotSpriteSpawn& spawn)
{
    if (slots.spawnSlotSprite(spawn, 0, 0))
        return true;
    latchStopCode(StopCode::SpriteFault);
    return false;
}

void BattleMachine::swapSlotValues(s32 a, s32 b)
{
    slots.swapAttachmentSlots(a, b);
}

// Posts a request and clears the done flag, which highlightDone polls; a new value replaces one
// still pending.
void BattleMachine::setHighlight(s16 value)
{
    show.pendingRequest = value;
    show.requestDone = false;
}

bool BattleMachine::highlightDone()
{
    return show.requestDone;
}

// True only on the call that brings the count to exactly 2: from 0, the calls answer false, true,
// then false again.
bool BattleMachine::countToTwo()
{
    ++slots.specialFrameCredit;
    ++slots.specialFrameCount;
    return slots.specialFrameCount == 2;
}

void BattleMachine::addSpriteFile(ByteSpan bytes, u32 start, u32 end)
{
    // A reversed range or one that runs past the bytes becomes an empty span instead of reading
    // out of bounds; the parser then decides whether that is a failure.
    const ByteSpan file = start <= end && end <= bytes.size() ? bytes.subspan(start, end - start) : ByteSpan{};
    // An extension's sprites may carry sections past the three the engine reads.
    Result<SpriteFile> parsed = readSpriteFileLenient(file);
    if (parsed.failed()) {
        latchFirstError(StopCode::BattleFileMissing, parsed.error());
        return;
    }
    // Each entry is allocated on its own, so the pointer stored in writableFiles and the script
    // reference stay valid when extensionSprites grows.
    auto& entry = *extensionSprites.emplace_back(
        std::make_unique<ExtensionSpriteFile>(ExtensionSpriteFile{std::move(*parsed), bytes, start, end}));
    slots.writableFiles.push_back(&entry.file);
    sprites.makeScriptRef(slots.otherScript, entry.file, 896, 256, 0, 464);
}

SpriteObject* BattleMachine::slotEffectScale(s32 slot)
{
    // The height is worked out before the call, even when the slot already has an object.
    return slots.slotObjectOrNew(slot, objectHeight(*this, static_cast<u32>(slot)));
}

u8 BattleMachine::startStageLighting()
{
    saveStageColours(stageTint, tintLayers, *this, stagePanels, slots.backgroundColour.colour);
    // Read after the save, so a change the call makes to the background colour is included.
    return slots.backgroundColour.colour[0];
}

// Counterpart of startStageLighting: it restores from the same stageTint that the start filled, so
// the start has to come first.
u16 BattleMachine::endStageLighting()
{
    restoreStageColours(stageTint, *this, stagePanels, slots.backgroundColour.colour);
    return slots.backgroundColour.colour[0];
}

} // namespace corvath
