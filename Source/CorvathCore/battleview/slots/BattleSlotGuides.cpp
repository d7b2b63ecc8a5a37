// The camera's two guides among the battle slots' objects, the shots that frame the slots, and the sprites that
// sequences pin to the bones of object slots' models.
#include "battleview/slots/BattleSlots.h"

#include "battleview/BattleServices.h"
#include "battleview/slots/SlotSpriteSpawn.h"
#include "graphics/sprite/SpriteEngine.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr size_t kEyeGuide = 0, kTargetGuide = 1;

/// Kinds 12 and 13 replace a living guide of kinds 10 and 11.
constexpr u8 kReplacingGuideOffset = 2;

/// The fault of a pinned sprite that has never found its bone.
constexpr u32 kBoneNeverFound = 49403;

size_t guideOf(SpriteKind kind)
{
    // Anything but FirstGuide counts as the target guide, so adoptCameraGuide() has to bring a
    // replacing kind down before asking.
    return kind == SpriteKind::FirstGuide ? kEyeGuide : kTargetGuide;
}

} // namespace

void BattleSlots::adoptCameraGuide(SpriteObject& object)
{
    const u8 kind = u8(object.kind);
    const bool replacing = kind >= u8(SpriteKind::FirstGuide) + kReplacingGuideOffset;
    // frame remembers that the guide came as a replacement, since its kind no longer shows it.
    // Kind 12 becomes 10 with frame 1, the eye guide.
    object.frame = replacing ? 1 : 0;
    if (replacing)
        object.kind = SpriteKind(kind - kReplacingGuideOffset);
    const size_t which = guideOf(object.kind);
    SpriteObject*& guide = cameraGuides[which];
    if (!guide) {
        // The goal is saved only when no guide is in place. A replacement keeps the point saved
        // for the first one, so the camera does not return to a guided position.
        savedCameraPoints[which] = which == kEyeGuide ? battleCamera->goalEye : battleCamera->goalTarget;
        guide = &object;
    } else if (!replacing || guide->frame != 0) {
        // A newcomer is refused if it is not a replacement or if the present guide was one itself.
        // With pc at 0, stepGuide() destroys it in its first pass.
        object.variables.setDelay(0);
        object.pc = 0;
    } else {
        // The old guide goes first, restoring its goal and, as the last guide, the camera's mode, so that the
        // mode change it brings cannot take the new guide with it.
        engine->destroyObject(*guide);
        guide = &object;
    }
    // Refused guides are counted too, because destroyGuide() takes one off for them as well.
    ++guideCount;
    object.facing = object.mirroredByDirection() ? 2048 : 0;
    installHandler(object, SlotHandlerKind::Guide);
    battleCamera->setMode(BattleCameraMode::Guided);
    // Starting from the camera's present guide point keeps the view from jumping.
    object.setPosition(which == kEyeGuide ? battleCamera->guideEye : battleCamera->guideTarget);
}

void BattleSlots::stepGuide(SpriteObject& object)
{
    for (s32 pass = object.paceFlags.has(SpritePaceFlag::StepsTwice) ? 2 : 1; pass > 0; --pass) {
        engine->stepScriptDelay(object);
        engine->advancePosition(object);
        (guideOf(object.kind) == kEyeGuide ? battleCamera->guideEye : battleCamera->guideTarget) = object.position();
        // The position is handed to the camera before this test, so the last move still counts.
        // The return also prevents a second pass on a destroyed object.
        if (object.pc == 0)
            return engine->destroyObject(object);
    }
}

void BattleSlots::destroyGuide(SpriteObject& object)
{
    const size_t which = guideOf(object.kind);
    // A refused or replaced guide that no longer holds the place must not reset the goal of the
    // one that does. While the camera is held, the goal is left alone.
    if (cameraGuides[which] == &object) {
        cameraGuides[which] = nullptr;
        if (!battleCamera->held)
            (which == kEyeGuide ? battleCamera->goalEye : battleCamera->goalTarget) = savedCameraPoints[which];
    }
    forgetObject(object);
    if (object.paceFlags.has(SpritePaceFlag::ChildrenDieWithIt))
        engine->destroyChildren(object);
    engine->forgetObject(object);
    // Only the last guide to go hands the camera back to its former mode; with an eye and a target
    // guide alive, the first to end leaves it guided.
    if (guideCount > 0 && --guideCount == 0)
        battleCamera->setMode(battleCamera->returnMode);
}

SlotSnapshot BattleSlots::snapshotSlots() const
{
    SlotSnapshot snapshot{};
    for (u32 slot = 0; slot < kBattleSlotCount; ++slot) {
        SlotSnapshotEntry& entry = snapshot[slot];
        // These two bytes are filled in for empty slots as well; the rest of such an entry stays
        // zero.
        entry.excluded = placementByte(slot, 3);
        entry.hasTop = placementByte(slot, 4);
        const SpriteObject* object = slotObjects[slot];
        if (!object)
            continue;
        entry.hasObject = 1;
        entry.x = object->x;
        entry.y = object->y;
        entry.z = object->z;
        // Looks the record up without making one, as this method is const. An object without a
        // record has height 0.
        const auto found = extras_.find(object);
        entry.height = found != extras_.end() ? static_cast<u16>(found->second.size) : 0;
    }
    return snapshot;
}

void BattleSlots::startCameraShot(u16 mask)
{
    if (battleCamera && screenState)
        battleCamera->aim(mask, snapshotSlots(), *screenState);
}

bool BattleSlots::spawnSlotSprite(const SlotSpriteSpawn& spawn, s32, s32)
{
    SpriteScriptFile& view = spawn.scriptReference == 0 ? sharedScript : otherScript;
    SpriteObject* sprite = engine->spawnObject(view, spawn.entry, spawn.placement);
    if (!sprite)
        return false;
    engine->setMoveDirection(*sprite, spawn.angle);
    engine->setFacing(*sprite, spawn.angle);
    sprite->setUniformScale(spawn.scale);
    if (spawn.attach != 1)
        return true;
    // Records of sprites that are gone are dropped before a new one is added. The id is compared
    // along with the address, since a later sprite may be given the same memory.
    std::erase_if(attachments, [&](const BoneAttachment& record) {
        return std::ranges::none_of(engine->tasks, [&](const SpriteTask& task) {
            return task.node && &task.node->object == record.sprite && task.node->id == record.spriteId;
        });
    });
    // The sprite's own step is saved in the record before the hook is replaced below. In the other
    // order, followBone() would lose the step it has to pass on.
    attachments.push_back({.sprite = sprite,
                           .spriteId = sprite->ownerId(),
                           .objectSlot = spawn.objectSlot,
                           .bone = spawn.bone,
                           .point = spawn.point,
                           .useGround = spawn.useGround,
                           .previousStep = stepHookOf(*sprite)});
    if (sprite->node) {
        sprite->node->stepHook = handler(SlotHandlerKind::Path).step.get();
    }
    return true;
}

void BattleSlots::swapAttachmentSlots(s32 a, s32 b)
{
    for (BoneAttachment& record : attachments) {
        // The else matters: with a = 2 and b = 5, a second plain test would turn a record just
        // changed from 2 to 5 back into 2.
        if (record.objectSlot == a)
            record.objectSlot = b;
        else if (record.objectSlot == b)
            record.objectSlot = a;
    }
}

void BattleSlots::followBone(SpriteObject& sprite)
{
    const auto record = std::ranges::find_if(attachments, [&](const BoneAttachment& entry) {
        return entry.sprite == &sprite && entry.spriteId == sprite.ownerId();
    });
    if (record == attachments.end())
        return engine->setFault(SpriteFault::Unsupported, kBoneNeverFound);
    LongVector place{};
    // If the bone cannot be found in this step, the sprite stays at the last place it was found.
    // Only a sprite that has not yet had a place raises the fault.
    if (service &&
        service->partPoint(u32(record->objectSlot), record->bone, record->point, record->useGround != 0, place)) {
        record->lastX = place.x, record->lastY = place.y, record->lastZ = place.z;
        record->valid = 1;
    } else if (record->valid) {
        place = {record->lastX, record->lastY, record->lastZ};
    } else {
        return engine->setFault(SpriteFault::Unsupported, kBoneNeverFound);
    }
    // The bone's point is in whole units and the sprite's position has 16 fraction bits. It is set
    // before the sprite's own step, so its script runs from the new place.
    sprite.setPosition(place << 16);
    if (record->previousStep)
        record->previousStep->call(sprite);
    else
        engine->stepObject(sprite);
}

} // namespace corvath
