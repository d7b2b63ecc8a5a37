// The frame's update of every object, and the helpers it shares with the instructions: the floor, pushing
// apart, following a target and riding a host.
#include "battleview/BattleMachine.h"
#include "battleview/objects/ModelCamera.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"

#include "battleview/drawing/ObjectDrawing.h"
#include "battleview/files/StageRecord.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Trigonometry.h"

#include <bit>

namespace corvath {

namespace {

// Accepts numbers past the table, so the markers for no host and no marked slot simply count as
// not in use.
bool isInUse(const BattleMachine& machine, u32 slot)
{
    return slot < kObjectSlotCount && machine.objects.slots[slot].inUse != 0;
}

void stepHighlight(BattleObjects& objects, s32 steps)
{
    // The wind's phase moves with the animation steps, while the pulse below moves 128 on every
    // call, whatever the step count.
    objects.highlightPhase = wrap16(objects.highlightPhase + 56 * steps);
    // The cosine runs from -4096 to 4096, so the strength runs from 4 to 14: at the top, 8192 /
    // 800 is 10, plus 4.
    objects.windStrength = static_cast<s16>((rcos(objects.highlightPhase) + 4096) / 800 + 4);
    objects.pulsePhase = wrap16(objects.pulsePhase + 128);
    // The same range shifted by 5 gives 0 to 256.
    objects.pulseAmount = static_cast<s16>((rcos(objects.pulsePhase) + 4096) >> 5);
}

/// The stage's ambient colour, raised by the pulse.
void takeHighlightColour(BattleObjects& objects)
{
    if (!objects.stageRecord)
        return;
    // The ambient colour holds one channel per byte, lowest first. The pulse lifts each by up to
    // 32, and the sum stops at 255: 240 + 32 would be 272 and becomes 255.
    const u32 ambient = objects.stageRecord->backColour();
    const s32 lift = objects.pulseAmount * 32 / 256;
    for (u32 channel = 0; channel < 3; ++channel)
        objects.highlightColour[channel] =
            static_cast<u8>(std::min<s32>((ambient >> (8 * channel) & 0xFF) + lift, 255));
}

// Keeps the chosen object out of the other objects of slots 0 to 10 and out of the stage's
// obstacles. Only the chosen object moves; SequenceBit5 in its flags switches this off.
void pushChosenOut(BattleMachine& machine)
{
    BattleObjects& objects = machine.objects;
    const u32 p = objects.chosenSlot;
    if (!isInUse(machine, p) || (objects.slots[p].flags & static_cast<u16>(ObjectFlag::SequenceBit5)) != 0)
        return;
    for (u32 i = 0; i <= 10 && !objects.faulted(); ++i) {
        const ObjectSlot& other = objects.slots[i];
        if (i == p || other.inUse == 0 || other.hostSlot != kNoHost || (objects.slotMarks >> i & 1) != 0 ||
            other.active == 0)
            continue;
        const s32 yi = other.root().translation.y;
        const s32 yp = objects.slots[p].root().translation.y;
        // A body reaches from its y minus its height up to its y, and only bodies that overlap
        // vertically push. With both heights 100 and the other at 0, a chosen object at -50 is
        // pushed, and one at -100 passes over.
        if (yi - objectHeight(machine, i) < yp && yp - objectHeight(machine, p) < yi)
            pushOut(machine, p, other.root().translation.x, other.root().translation.z,
                    objectRadius(machine, i) + objectRadius(machine, p));
    }
    if (!objects.stageRecord)
        return;
    // An obstacle's three values are its place's x and z, then its radius.
    for (const StageObstacle& obstacle : objects.stageRecord->obstacles)
        if (!objects.faulted())
            pushOut(machine, p, obstacle.x, obstacle.y, obstacle.z + objectRadius(machine, p));
}

/// Settles, poses and steps one active object; false when its bones cannot be posed.
bool animateObject(BattleMachine& machine, u32 n, s32 steps, s32& events)
{
    ObjectSlot& slot = machine.objects.slots[n];
    // Settling comes first because the matrices are computed from the root's position, height
    // included.
    settleOnFloor(machine, slot);
    if (slot.scaledBonesWithoutParentScale != 0) {
        if (!computeBoneMatricesWithoutParentScale(slot.bones, slot.scale)) {
            machine.objects.raiseFault("object ", n, "'s scaled bones divide by a parent's scale of 0");
            return false;
        }
    } else {
        computeBoneMatrices(slot.bones, slot.scale);
    }
    // A step or its effects may empty the slot, so that is tested before each further step. The
    // events of all steps are gathered for the sequence that runs afterwards.
    for (s32 step = 0; step < steps && !machine.objects.faulted() && slot.inUse != 0; ++step) {
        events |= machine.objects.stepModelChannels(slot).bits();
        updateObjectEffects(machine, n);
    }
    return true;
}

/// The slot a follow code names from the object.
u32 followedSlot(const BattleMachine& machine, const ObjectSlot& slot)
{
    // Codes 1 to 127 are a slot number plus one, so 5 means slot 4. The result can lie past the
    // table, and the caller has to check it.
    const s32 code = slot.followCode;
    if (code >= 1 && code <= 127)
        return static_cast<u32>(code - 1);
    switch (code) {
    case 250: return kStageModelSlot;
    case 252: return slot.ownerSlot;
    case 253: return slot.ownSlot;
    case 254: return machine.objects.chosenSlot;
    case 255: {
        // The lowest set bit of the marks kept when the sequence started, not of the machine's
        // present ones: 0x0014 gives slot 2.
        const u32 marks = slot.marks & 0x1FFFu;
        return marks == 0 ? kNoMarkedSlot : static_cast<u32>(std::countr_zero(marks));
    }
    default: return 0;
    }
}

/// The point lights placed, the colour matrix handed to the drawing, then every object but the stage and the trails.
void drawObjects(BattleMachine& machine, const Matrix& view, s32 extra, s32 steps)
{
    BattleObjects& objects = machine.objects;
    if (objects.faulted())
        return;
    placePointLights(objects);
    if (objects.gte)
        objects.gte->colorMatrix = objects.colourMatrix;
    // Any value of objectsDrawn but 1 leaves the objects out, yet the trails below are still
    // drawn.
    for (u32 n = 0; n < kStageModelSlot && objects.objectsDrawn == 1 && !objects.faulted(); ++n)
        if (objects.slots[n].inUse != 0)
            drawObject(machine, n, view, extra);
    if (!objects.faulted())
        drawTrails(objects, view, steps);
}

} // namespace

// Turns frames into animation steps, two frames to a step, with the odd frame carried over. With
// extra 0 the results alternate: carry 0 gives t = 1 and no step, then carry 1 gives t = 2 and one
// step.
s32 takeObjectSteps(BattleMachine& machine, s32 extra)
{
    s32& carry = machine.objects.stepCarry;
    const s32 t = extra + carry + 1;
    // At most six frames count, so a long delay gives no more than three steps and the rest is
    // dropped.
    const s32 m = std::min(t, 6);
    if (t < 2) {
        carry = m;
        return 0;
    }
    // For t = 5, d is 3, the carry 5 - 2 - 2 = 1 and the result 2; for t = 6, d is 4, the carry 0
    // and the result 3.
    const s32 d = m - std::min(t, 3) + 1;
    carry = m - (d & ~1) - 2;
    return d / 2 + 1;
}

// Runs one frame in a fixed order: timing and colours, pushing, then animation and sequence slot
// by slot, the camera, the riders and last the drawing. A fault stops the remaining stages that
// test for it.
void updateObjects(BattleMachine& machine, const Matrix& view, s32 extra, u8 parity)
{
    BattleObjects& objects = machine.objects;
    if (objects.faulted())
        return;
    const s32 steps = takeObjectSteps(machine, extra);
    stepHighlight(objects, steps);
    takeHighlightColour(objects);
    pushChosenOut(machine);
    for (u32 n = 0; n < kObjectSlotCount && !objects.faulted(); ++n) {
        ObjectSlot& slot = objects.slots[n];
        if (slot.inUse == 0)
            continue;
        s32 events = 0;
        // An inactive or boneless object is not animated but still runs its sequence, with no
        // events. One that cannot be posed skips its sequence.
        if (slot.active != 0 && !slot.bones.empty() && !animateObject(machine, n, steps, events))
            continue;
        if (slot.inUse != 0)
            runSequence(machine, n, events, steps, extra);
    }
    if (objects.modelCamera != 0)
        stepModelCamera(machine, steps, parity);
    // Riding waits until every sequence has run, so riders take their hosts' final places. If a
    // host rides too, its rider sees the new place only when the host has the lower slot number.
    for (u32 n = 0; n < kObjectSlotCount && !objects.faulted(); ++n)
        if (objects.slots[n].inUse != 0 && objects.slots[n].hostSlot != kNoHost)
            rideHost(machine, objects.slots[n]);
    drawObjects(machine, view, extra, steps);
}

// The hint is the triangle found last time; it guides the search and is replaced by the new one.
// The point is a copy, so the caller's position stays untouched. A floor must be present, which
// settleOnFloor checks.
s16 floorHeightAt(BattleMachine& machine, s16& hint, ShortVector point)
{
    StageFloor& floor = *machine.objects.floor;
    const s32 triangle = floor.findCell(point, hint);
    hint = static_cast<s16>(triangle);
    floor.heightAt(point, triangle);
    return point.y;
}

void settleOnFloor(BattleMachine& machine, ObjectSlot& slot)
{
    if (!machine.objects.floor || slot.bones.empty())
        return;
    const LongVector& root = slot.root().translation;
    // The floor height is recorded even for an object that keeps its own height; only the root's y
    // is left alone then.
    slot.floorHeight = floorHeightAt(machine, slot.floorTriangle, {wrap16(root.x), wrap16(root.y), wrap16(root.z)});
    if (slot.keepsOwnHeight == 0)
        slot.root().translation.y = slot.floorHeight;
}

// Moves the root out to the given radius around the centre x, z and slides it sideways by what was
// missing. An object already outside does not move.
void pushOut(BattleMachine& machine, u32 n, s32 x, s32 z, s32 radius)
{
    BattleObjects& objects = machine.objects;
    if (!isInUse(machine, n)) {
        objects.raiseFault("the empty slot ", n, " is pushed out");
        return;
    }
    ModelBone& root = objects.slots[n].root();
    const s32 dx = x - root.translation.x;
    const s32 dz = z - root.translation.z;
    // The added 1 keeps the divisor above zero. With both on one spot, dx and dz are 0 and only
    // the sideways slide parts them.
    const s32 d = objects.vectorLength({dx, 0, dz}) + 1;
    if (d >= radius)
        return;
    const s32 a = objects.arctangent(dz, -dx);
    // 4096 is a full turn. The result is 0 to 2046 when the heading is more than a quarter turn
    // away from a, and the slide then takes the opposite angle, so it goes the way the object
    // faces: a difference of 2000 gives 975 and turns f around.
    const s32 facing = ((root.angles.y - a) & 4095) - 1025;
    const s32 f = facing >= 0 && facing <= 2046 ? a + 2048 : a;
    // With the centre at x 100, the root at x 0, d 101 and radius 150, the first term is 15000 /
    // 101 = 148, which puts x at -48 before the slide of 49 along f.
    root.translation.x = x - objects.checkedDivide(radius * dx, d).quotient - (radius - d) * rsin(f) / 4096;
    root.translation.z = z - objects.checkedDivide(radius * dz, d).quotient - (radius - d) * rcos(f) / 4096;
}

void followTarget(BattleMachine& machine, ObjectSlot& slot)
{
    BattleObjects& objects = machine.objects;
    const u32 followed = followedSlot(machine, slot);
    if (followed >= kObjectSlotCount) {
        objects.raiseFault("an object's target follows slot ", followed, ", past the objects' slots");
        return;
    }
    // An empty slot, or the object itself, has no model to follow, so the place comes from the
    // rules' records. If that read fails it raises the fault and the target stays as it was.
    if (!isInUse(machine, followed) || &objects.slots[followed] == &slot) {
        if (const std::optional<ShortVector> place = readSlotPlace(machine, static_cast<s32>(followed)))
            slot.target = *place;
        return;
    }
    ObjectSlot& host = objects.slots[followed];
    Matrix placement = host.root().local;
    if (slot.followBone != 0) {
        // A negative bone would be read before the bone list.
        if (slot.followBone < 0 || static_cast<size_t>(slot.followBone) >= host.bones.size()) {
            objects.raiseFault("an object's target follows bone ", slot.followBone, ", which its object does not have");
            return;
        }
        // A lower bone's world matrix does not yet hold the root's placement, so the two are
        // composed; bone 0 needs only the root's own.
        placement = composeMatrix(placement, host.bones[static_cast<size_t>(slot.followBone)].world);
    }
    slot.target = toShortVector(rotateTranslate(placement, slot.targetOffset));
    // A turn already under way holds its own copy of the target, so that copy is renewed too, or
    // the root would keep turning towards the old point.
    const s32 turning = slot.root().rotationChannel;
    if (turning != kNoChannel) {
        AnimationChannel& channel = objects.channels[turning];
        if (channel.kind() == ChannelKind::TurnAndTilt || channel.kind() == ChannelKind::Turn)
            channel.b = slot.target;
    }
}

// Places a rider at its offset from a host's bone, optionally turning with it. A host that is gone
// ends the ride.
void rideHost(BattleMachine& machine, ObjectSlot& rider)
{
    BattleObjects& objects = machine.objects;
    const u32 h = rider.hostSlot;
    if (!isInUse(machine, h)) {
        rider.hostSlot = kNoHost;
        return;
    }
    const ObjectSlot& host = objects.slots[h];
    // The rider appears and disappears with its host, unless SequenceBit4 lets it keep its own
    // state.
    if ((rider.flags & static_cast<u16>(ObjectFlag::SequenceBit4)) == 0)
        rider.active = host.active;
    if (rider.active == 0)
        return;
    const s32 b = rider.hostBone;
    if (b < 0 || static_cast<size_t>(b) >= host.bones.size()) {
        objects.raiseFault("an object rides bone ", b, ", which its host does not have");
        return;
    }
    ModelBone& root = rider.root();
    const ModelBone& hostRoot = host.root();
    const ModelBone& bone = host.bones[static_cast<size_t>(b)];
    if (rider.ridesWithRotation != 0) {
        const Matrix turn = b == 0 ? hostRoot.world : multiplyMatrix(hostRoot.world, bone.world);
        const Matrix placed = multiplyMatrix(turn, root.local);
        const Matrix world = multiplyMatrix(turn, root.world);
        // Both products are formed before either is stored, and only the rotation is taken; the
        // position is set below.
        root.local.m = placed.m;
        root.world.m = world.m;
    }
    const Matrix place = b == 0 ? hostRoot.local : composeMatrix(hostRoot.local, bone.world);
    const LongVector p = rotateTranslate(place, rider.ridingOffset);
    // The matrix serves this frame's drawing, and the translation is what the next pose is
    // computed from, so both must be set.
    root.local.t = p;
    root.translation = p;
}

s32 targetDistance(BattleMachine& machine, ObjectSlot& slot)
{
    return machine.objects.rootDistance(slot);
}

} // namespace corvath
