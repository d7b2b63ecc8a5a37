// The battle slots' objects: how they are made, stepped and forgotten, the camera's guides among them, and the
// walks of the target list.
#include "battleview/slots/BattleSlots.h"

#include "battleview/BattleServices.h"
#include "graphics/sprite/SpriteEngine.h"

#include <algorithm>

namespace corvath {

namespace {

// Scales count in 4096ths, so this is twice the plain size.
constexpr s16 kBattleObjectScale = 8192;

/// A fresh object takes from the task mark the engine has while it is made, so it is made unmarked.
SpriteObject& newUnmarked(SpriteEngine& engine)
{
    // The mark is put back as soon as the object exists, so whatever the engine makes next finds
    // it as it was.
    const bool mark = std::exchange(engine.taskMark, false);
    SpriteObject& object = engine.newObject();
    engine.taskMark = mark;
    return object;
}

bool stepsTwice(const SpriteObject& object)
{
    return object.paceFlags.has(SpritePaceFlag::StepsTwice);
}

} // namespace

void SlotHook::call(SpriteObject& object)
{
    if (destroys_)
        slots_.destroyWith(kind_, object);
    else
        slots_.stepWith(kind_, object);
}

// The mask lets 11 to 15 through, which are no battle slots (a hostSlot of -1 gives 15), so
// compare the result with kBattleSlotCount before indexing with it.
u32 BattleSlots::slotOf(const SpriteObject& object)
{
    return static_cast<u32>(object.hostSlot) & 15;
}

SpriteHook* BattleSlots::stepHookOf(const SpriteObject& object) const
{
    return object.node ? object.node->stepHook : nullptr;
}

// The node stores no kind, so the class is found by comparing the address of its step hook with
// those of the handlers. An object without a hook is Scripted.
SlotDrawClass BattleSlots::handlerClassOf(const SpriteObject& object) const
{
    const SpriteHook* hook = stepHookOf(object);
    if (!hook)
        return SlotDrawClass::Scripted;
    const auto is = [&](SlotHandlerKind kind) { return hook == handler(kind).step.get(); };
    if (is(SlotHandlerKind::Slot))
        return SlotDrawClass::SlotModel;
    // Sprites pinned to a bone and orbiting sprites move by their own handlers but are drawn as plain ones: the
    // class of "another handler" draws nothing, and they would never show.
    if (is(SlotHandlerKind::Plain) || is(SlotHandlerKind::Path) || is(SlotHandlerKind::Orbit))
        return SlotDrawClass::Plain;
    return SlotDrawClass::Foreign;
}

// The node gets bare pointers. The handlers own the hooks, and beginBattle replaces them, so a
// node must not carry them into the next battle.
void BattleSlots::installHandler(SpriteObject& object, SlotHandlerKind kind)
{
    if (!object.node)
        return;
    object.node->stepHook = handler(kind).step.get();
    object.node->destroyHook = handler(kind).destroy.get();
}

// The slot lists are not cleared here; forgetObject does that, and destroyWith calls it for plain
// and slot objects.
void BattleSlots::destroySlotObject(u32 slot)
{
    if (SpriteObject* object = slotObject(slot)) {
        engine->destroyChildren(*object);
        engine->destroyObject(*object);
    }
}

// The slot is emptied before the object is retired, so it can be filled again at once, and a later
// forgetObject for the old object no longer matches it.
void BattleSlots::releaseSlotObject(u32 slot)
{
    if (SpriteObject* object = slotObject(slot)) {
        slotObjects[slot] = nullptr;
        slotObjectsB[slot] = nullptr;
        engine->retireObject(*object);
    }
}

void BattleSlots::forgetObject(const SpriteObject& object)
{
    const u32 slot = slotOf(object);
    // The address is compared too, so an object that merely carries this slot's number cannot
    // empty the slot under its present holder.
    if (slot < kBattleSlotCount && slotObjectsB[slot] == &object) {
        slotObjects[slot] = nullptr;
        slotObjectsB[slot] = nullptr;
    }
    for (SpriteObject** link : {&actorObject, &selectedObject, &lastPicked}) {
        if (*link == &object)
            *link = nullptr;
    }
    // Entries become null in place: targetCount and the positions of the other targets stay as
    // they are.
    std::ranges::replace(targets, &object, nullptr);
    extras_.erase(&object);
}

// The lists are overwritten without a look at what they held, so an object already in the slot has
// to be destroyed or released beforehand.
void BattleSlots::spawnSlotObject(u32 slot, const SpriteFile& file, const std::array<s32, 7>& setup)
{
    if (slot >= kBattleSlotCount)
        return;
    SpriteObject& object = engine->newObject();
    object.links.clear(SpriteLink::HasSpawned);
    engine->setupObject(object, file, setup[0], setup[1], setup[2], setup[3], static_cast<u32>(setup[4]));
    object.anchorParent = &object;
    object.setPosition({});
    // The end instruction starts the chained animation when no callback is set, so the object
    // falls back to this one after another has ended.
    object.chainedAnimation = static_cast<s8>(setup[5]);
    object.flags.set(SpriteFlag::CastsShadow);
    object.facing = 0;
    object.setUniformScale(kBattleObjectScale);
    object.gravityScale = kBattleObjectScale;
    object.hostGround = 0;
    engine->startAnimation(object, setup[5]);
    installHandler(object, SlotHandlerKind::Plain);
    object.view().cellAtX = static_cast<u16>(setup[2]);
    object.view().cellAtY = static_cast<u16>(setup[3]);
    object.cellAtX = static_cast<u16>(setup[2]);
    object.cellAtY = static_cast<u16>(setup[3]);
    slotObjects[slot] = &object;
    slotObjectsB[slot] = &object;
    setSlotOf(object, slot);
    const ShortVector home = homeOf(slot);
    object.x = home.x << 16;
    object.z = home.z << 16;
    // A full turn is 4096, so a facing byte of 1 gives 2048, half a turn.
    const s32 facing = (setup[6] & 0xFF) * 2048;
    engine->setFacing(object, facing);
    engine->setMoveDirection(object, facing);
    if (placementByte(slot, 3) != 0)
        object.variables.setDelay(0);
}

void BattleSlots::resetBattleObject(SpriteObject& object)
{
    SpriteNode* node = object.node;
    // The assignment wipes the fields, so the node is carried across by hand; installHandler does
    // nothing without it.
    object = SpriteObject{};
    object.node = node;
    object.variables.setStackPointer(SpriteVariables::kStackTop);
    object.anchorParent = &object;
    object.released = true;
    object.command = gpu::kTexturedQuad | gpu::kRawTexture;
    object.pace = kSpriteNormalPace;
    object.transformable = true;
    // The battle's kind word for its own objects is 0x8000: no mode bits, and kind 4 in bits 13 to 16, so that
    // what they spawn as their own kind is a controller as well.
    object.kind = SpriteKind::SecondController;
    extrasOf(object).soundBank = -1;
}

// The object enters no slot list, so slotObject does not find it.
SpriteObject& BattleSlots::makeFreeObject(const SpriteFile& file, const ShortVector& position)
{
    SpriteObject& object = newUnmarked(*engine);
    resetBattleObject(object);
    object.primaryFile = &file;
    engine->assignSpriteFile(object, &file);
    object.setWholePosition(position);
    object.setUniformScale(kBattleObjectScale);
    object.gravityScale = kBattleObjectScale;
    installHandler(object, SlotHandlerKind::Plain);
    return object;
}

// An object already in the slot comes back unchanged and size is then ignored. A new one is given
// the shared script instead of a sprite file, and the Slot handler, whose steps put it at the root
// of the slot's model.
SpriteObject* BattleSlots::slotObjectOrNew(s32 slot, s32 size)
{
    if (slot < 0 || slot >= s32(kBattleSlotCount))
        return nullptr;
    if (SpriteObject* existing = slotObjects[size_t(slot)])
        return existing;
    SpriteObject& object = newUnmarked(*engine);
    resetBattleObject(object);
    object.scriptFile = &sharedScript;
    const ShortVector home = homeOf(u32(slot));
    object.setWholePosition({home.x, 0, home.z});
    BattleObjectExtras& extras = extrasOf(object);
    extras.size = size;
    extras.halfSize = size / 2;
    object.gravityScale = kBattleObjectScale;
    object.setUniformScale(kBattleObjectScale);
    slotObjects[size_t(slot)] = &object;
    slotObjectsB[size_t(slot)] = &object;
    setSlotOf(object, u32(slot));
    installHandler(object, SlotHandlerKind::Slot);
    return &object;
}

// This is the engine's forgetObject, not the one of this class, so links such as actorObject are
// not cleared here.
void BattleSlots::dropObject(SpriteObject& object)
{
    engine->destroyChildren(object);
    engine->forgetObject(object);
}

// A missing object gives targetCount, not -1, and advanceTarget relies on that. The search stays
// within the twelve entries even if targetCount is larger.
s32 BattleSlots::targetIndexOf(const SpriteObject* object) const
{
    const s32 count = std::clamp(targetCount, 0, s32(kBattleTargetCount));
    for (s32 index = 0; index < count; ++index) {
        if (targets[size_t(index)] == object)
            return index;
    }
    return targetCount;
}

// With targets A, B and C, successive calls lead from A to B, to C and then to null. Null is not
// in that list, so the next call begins again at A.
void BattleSlots::advanceTarget(SpriteObject& object)
{
    const s32 index = targetIndexOf(object.target);
    if (index >= targetCount) {
        object.target = targetCount > 0 ? targets[0] : nullptr;
        return;
    }
    const s32 next = index + 1;
    object.target = next < std::min(targetCount, s32(kBattleTargetCount)) ? targets[size_t(next)] : nullptr;
}

void BattleSlots::startOrbit(SpriteObject& object)
{
    object.frame = 1;
    SpriteObject* owner = object.anchorParent;
    if (owner && engine->checkObjectNamed(object, 0))
        installHandler(*owner, SlotHandlerKind::Orbit);
}

void BattleSlots::stepWith(SlotHandlerKind kind, SpriteObject& object)
{
    switch (kind) {
    case SlotHandlerKind::Plain: return stepPlain(object);
    case SlotHandlerKind::Slot: return stepSlot(object);
    case SlotHandlerKind::Guide: return stepGuide(object);
    case SlotHandlerKind::Path: return followBone(object);
    case SlotHandlerKind::Orbit: return stepOrbit(*this, object);
    }
}

// The forgetObject of this class goes first, while the object can still be read, since it needs
// the slot number. Plain objects also have their children destroyed.
void BattleSlots::destroyWith(SlotHandlerKind kind, SpriteObject& object)
{
    switch (kind) {
    case SlotHandlerKind::Plain:
        forgetObject(object);
        engine->destroyChildren(object);
        return engine->forgetObject(object);
    case SlotHandlerKind::Slot: forgetObject(object); return engine->forgetObject(object);
    case SlotHandlerKind::Guide: return destroyGuide(object);
    case SlotHandlerKind::Orbit:
    case SlotHandlerKind::Path: forgetObject(object); return engine->eraseObject(object);
    }
}

void BattleSlots::stepPlain(SpriteObject& object)
{
    if (paused)
        return;
    // The position is tested before the second pass too, as the first may finish the script and
    // set pc to 0.
    for (s32 pass = stepsTwice(object) ? 2 : 1; pass > 0 && object.pc != 0; --pass) {
        engine->stepScriptDelay(object);
        engine->advancePosition(object);
    }
}

void BattleSlots::stepSlot(SpriteObject& object)
{
    LongVector place{};
    if (!service || !service->objectRoot(slotOf(object), place))
        return;
    // The stop instruction leaves a delay of 0; clearing pc then marks the object as having no
    // script.
    if (object.variables.delay() == 0) {
        object.pc = 0;
    } else {
        for (s32 pass = stepsTwice(object) ? 2 : 1; pass > 0 && object.pc != 0; --pass) {
            engine->stepScriptDelay(object);
            engine->advancePosition(object);
        }
    }
    // The root is written last, so it overrides any movement that advancePosition made.
    object.x = place.x << 16;
    object.y = place.y << 16;
    object.z = place.z << 16;
}

} // namespace corvath
