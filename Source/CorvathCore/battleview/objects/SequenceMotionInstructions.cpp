// The instructions that move and turn objects, carry riders, aim at targets and set speeds.
#include "base/ByteReader.h"
#include "battleview/BattleMachine.h"
#include "battleview/files/StageRecord.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/objects/SequenceStep.h"

namespace corvath {

namespace {

using Machine = BattleMachine;
using Step = SequenceStep;
using Slot = ObjectSlot;

u16 half(Machine& m, const Step& s, u32 k)
{
    return readSequenceHalf(m, s, k);
}

/// The one slot of a slot code's mask, when it is a battle slot or the sequence object's.
std::optional<u8> maskedSlot(Machine& m, const Slot& o, u8 code)
{
    // Codes can resolve to numbers past 12; these give no slot, and the callers then do nothing.
    const u8 slot = resolveSlotCode(m, o, code);
    return slot <= 12 ? std::optional(slot) : std::nullopt;
}

void stopMotion(Machine&, Step&, Slot& o)
{
    // The changes are cleared too, or moveRoot would build up spin and velocity again from the
    // next step on.
    o.spin = o.spinChange = o.velocity = o.velocityChange = {};
}

void carryRiders(Machine& m, Step& s, Slot& o)
{
    // Set before the early returns, so the five halves are passed over even when there is no
    // rider.
    s.next = s.pc + 10;
    const u16 first = half(m, s, 1);
    const std::optional<u8> rider = maskedSlot(m, o, static_cast<u8>(first));
    if (!rider || m.objects.slots[*rider].inUse == 0 || m.objects.faulted())
        return;
    Slot& carried = m.objects.slots[*rider];
    // The half's low byte is the rider's slot code and its high byte the bone that carries it:
    // 0x0304 is code 4 on bone 3.
    const s16 bone = static_cast<s16>(first >> 8);
    carried.hostSlot = o.ownSlot;
    carried.hostBone = bone;
    // Operand bit 1 lets the rider turn with its host. Bit 0 chooses the offset: clear reads it
    // from the instruction, set works it out from where the rider stands now.
    carried.ridesWithRotation = s.operand & 2;
    carried.keepsOwnHeight = 1;
    if ((s.operand & 1) == 0) {
        carried.ridingOffset = readSequenceTriple(m, s, 2);
        return;
    }
    const ModelBone* frame = m.objects.boneOf(o, bone);
    if (!frame)
        return;
    // The rider's distance from the bone is expressed along the bone's own axes, so that it keeps
    // its place when the ride begins. Each component is measured against the other two columns, in
    // cyclic order.
    const LongVector d = carried.root().translation - frame->world.t;
    const auto column = [&](size_t c) {
        return LongVector{frame->world.m[0][c], frame->world.m[1][c], frame->world.m[2][c]};
    };
    carried.ridingOffset = {wrap16(m.objects.crossOnAxis(d, column(1), column(2), o.scale)),
                            wrap16(m.objects.crossOnAxis(d, column(2), column(0), o.scale)),
                            wrap16(m.objects.crossOnAxis(d, column(0), column(1), o.scale))};
}

void dropRiders(Machine& m, Step& s, Slot& o)
{
    // Only the link to the host is cut; the offset and the height setting stay as they were.
    if (const std::optional<u8> rider = maskedSlot(m, o, s.operand); rider && m.objects.slots[*rider].inUse != 0)
        m.objects.slots[*rider].hostSlot = kNoHost;
}

/// The root keeps turning towards the target point, tilting too for kind 7, by the operand's base step and the
/// half's multiplier and frame step.
template <ChannelKind Kind>
void turnTowardTarget(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    // Both bytes are taken as unsigned: 0x0210 gives a multiplier of 16 and a frame step of 2.
    const u16 operands = half(m, s, 1);
    m.objects.turnTowardTarget(o, Kind, s.operand, static_cast<s16>(operands & 0xFF), static_cast<s16>(operands >> 8));
}

void turnTo(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 8;
    s.eventBits = -1;
    m.objects.turnModelTo(o, s.operand, readSequenceTriple(m, s, 1));
}

void turnBy(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 8;
    s.eventBits = -1;
    // The operands are added to the angles of this moment, so the end angle is fixed when the
    // instruction runs and does not shift with later spin.
    m.objects.turnModelTo(o, s.operand, readSequenceTriple(m, s, 1) + o.root().angles);
}

void faceTarget(Machine& m, Step& s, Slot& o, bool flat)
{
    const LongVector& root = o.root().translation;
    const s32 dx = o.target.x - root.x, dy = o.target.y - root.y, dz = o.target.z - root.z;
    // The differences are taken from the target to the root, the opposite of dx and dz.
    // speedTowardsTarget relies on the same direction when it chooses its sign.
    const s32 yaw = m.objects.arctangent(root.x - o.target.x, root.z - o.target.z);
    if (flat) {
        // A target straight above or below gives no direction to turn to, so the object keeps its
        // angles and the event bits stay as they were.
        if (dx != 0 || dz != 0) {
            s.eventBits = -1;
            m.objects.turnModelTo(o, s.operand, {0, wrap16(yaw), 0});
        }
        return;
    }
    // Tilt is the height difference against the level distance, so it does not depend on the yaw.
    const s32 pitch = m.objects.arctangent(dy, m.objects.vectorLength({dx, 0, dz}));
    if (dx != 0 || dy != 0 || dz != 0) {
        s.eventBits = -1;
        m.objects.turnModelTo(o, s.operand, {wrap16(pitch), wrap16(yaw), 0});
    }
}

// One body for eight opcodes: Field names the vector, and Adds chooses between adding the three
// operands to it and replacing it.
template <ShortVector Slot::*Field, bool Adds>
void changeVector(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 8;
    const ShortVector value = readSequenceTriple(m, s, 1);
    o.*Field = Adds ? o.*Field + value : value;
}

void keepHeight(Machine&, Step& s, Slot& o)
{
    o.keepsOwnHeight = s.operand;
}

void place(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 8;
    o.root().translation = toLongVector(readSequenceTriple(m, s, 1));
}

void goToTarget(Machine& m, Step& s, Slot& o)
{
    LongVector& root = o.root().translation;
    // Operand 251 keeps the object on its line from the target but sets its distance to about its
    // speed value. The added 1 avoids a division by zero at the target itself: 99 units away with
    // a speed of 200, the root goes to 200 * 99 / 100 = 198.
    if (s.operand == 251) {
        const LongVector away = root - toLongVector(o.target);
        const s32 d = m.objects.vectorLength(away) + 1;
        for (size_t axis = 0; axis < 3; ++axis)
            root[axis] = o.target[axis] + m.objects.checkedDivide(o.speed * away[axis], d).quotient;
        return;
    }
    // The place's halves are taken as unsigned, as the original stores them into the root's words.
    if (const std::optional<ShortVector> at = readSlotPlace(m, resolveSlotCode(m, o, s.operand))) {
        // Only x and z are taken, so the object keeps its height. A coordinate of -1 becomes 65535
        // here.
        root.x = static_cast<u16>(at->x);
        root.z = static_cast<u16>(at->z);
    }
}

/// The velocity along the object's own z that reaches the target in B steps, backwards when it faces away.
void speedTowardsTarget(Machine& m, Step& s, Slot& o)
{
    const LongVector& root = o.root().translation;
    // An operand of 0 counts as one step, which keeps the division defined.
    const s32 n = s.operand == 0 ? 1 : s.operand;
    const s32 dx = o.target.x - root.x, dy = o.target.y - root.y, dz = o.target.z - root.z;
    const s32 v = m.objects.checkedDivide(m.objects.vectorLength({dx, dy, dz}), n).quotient;
    const s32 scale = (s32{o.scale} * o.root().scale.z) >> 12;
    // Dividing by both scales undoes what moveRoot multiplies in. At a scale of 4096, a distance
    // of 800 over 8 steps gives 100, halved to 50; at a scale of 2048 the result is 100.
    s16 velocity = wrap16(m.objects.checkedDivide(v << 12, scale).quotient / 2);
    // Angles have 4096 units to a turn. The bit is clear when the yaw to the target lies within a
    // quarter turn of the object's own, from -1024 to 1023, and the velocity is then negative: an
    // object that faceTarget has turned moves along its negative z.
    if (((m.objects.arctangent(-dx, -dz) - o.root().angles.y + 1024) & 0x800) == 0)
        velocity = wrap16(-velocity);
    o.velocity.z = velocity;
}

void targetPoint(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 8;
    // Following must end first, or runSequence would have followTarget overwrite this point on the
    // next step.
    o.followCode = 0;
    o.target = readSequenceTriple(m, s, 1);
}

void targetSlotPlace(Machine& m, Step& s, Slot& o)
{
    o.followCode = 0;
    // When the code yields no place the old target stays, though following has ended.
    if (const std::optional<ShortVector> at = readSlotPlace(m, resolveSlotCode(m, o, s.operand)))
        o.target = *at;
}

void follow(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 10;
    o.followCode = s.operand;
    o.followBone = readSequenceSigned(m, s, 1);
    o.targetOffset = readSequenceTriple(m, s, 2);
    // The target is brought up to date at once, so instructions later in this same run already aim
    // at it. Code 0 ends the following but still stores the bone and the offset.
    if (s.operand != 0)
        followTarget(m, o);
}

void targetOntoFloor(Machine& m, Step&, Slot& o)
{
    if (!m.objects.floor)
        return;
    // The floor works on a copy, so that only the height reaches the target.
    ShortVector point = o.target;
    m.objects.floor->heightAt(point, m.objects.floor->findCellLinear(point));
    o.target.y = point.y;
}

void setSpeed(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    // The operand is scaled to the object's size, so one script suits objects of different scales.
    // addSpeed does the same, while addRawSpeed takes its operand as it is.
    o.speed = wrap16(scaledBySlot(o, readSequenceSigned(m, s, 1)));
}

void addSpeed(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    o.speed = wrap16(o.speed + scaledBySlot(o, readSequenceSigned(m, s, 1)));
}

void addRawSpeed(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    o.speed = wrap16(o.speed + readSequenceSigned(m, s, 1));
}

void addSlotRadius(Machine& m, Step& s, Slot& o)
{
    const u8 slot = resolveSlotCode(m, o, s.operand);
    // The resolved number can lie past the slots, and objectRadius is asked only after this test.
    if (slot >= kObjectSlotCount) {
        m.objects.raiseFault("a sequence measures slot ", slot, ", past the objects' slots");
        return;
    }
    o.speed = wrap16(o.speed + objectRadius(m, slot));
}

void followSlot(Machine& m, Step& s, Slot& o)
{
    o.followCode = s.operand;
    // The short form of follow: with no operand halves it clears the bone and the offset that an
    // earlier follow may have left.
    o.followBone = 0;
    o.targetOffset = {};
    if (s.operand != 0)
        followTarget(m, o);
}

/// A preset's first point is its eye, its second its target.
void targetCameraPreset(Machine& m, Step& s, Slot& o, bool second)
{
    // Cleared before the record is looked for, so following ends even on a stage without one.
    o.followCode = 0;
    if (!m.objects.stageRecord)
        return;
    const std::optional<StageCameraPreset> preset = m.objects.stageRecord->cameraPreset(s.operand);
    if (!preset) {
        m.objects.raiseFault("a sequence reads camera preset ", s.operand, ", past the stage's record");
        return;
    }
    o.target = second ? preset->target : preset->eye;
}

/// The stage record keeps a rectangle for each group from its byte 256: x0, z0, x1, z1.
void targetGearPlace(Machine& m, Step&, Slot& o)
{
    const std::optional<u8> group = readSlotGroup(m, o.ownSlot);
    if (!group || !m.objects.stageRecord)
        return;
    const ByteSpan bytes = m.objects.stageRecord->bytes;
    const u32 at = 256 + 8 * u32{*group};
    // All eight bytes of the group's rectangle must lie inside the record: group 2 starts at byte
    // 272 and needs 280.
    if (bytes.size() < at + 8) {
        m.objects.raiseFault("a sequence reads gear place ", *group, ", past the stage's record");
        return;
    }
    const auto half = [&](u32 k) { return s32{loadAt<u16>(bytes, at + 2 * k)}; };
    // The target is the middle of the rectangle at height 0: an x0 of 100 and an x1 of 300 give
    // 200. The corners are read as unsigned halves and the middle is wrapped to 16 bits.
    o.target = {wrap16((half(0) + half(2)) >> 1), 0, wrap16((half(1) + half(3)) >> 1)};
}

} // namespace

void registerMotionInstructions(SequenceOpTable& table)
{
    // The index is the opcode's low byte as the packs store it, so a handler cannot be moved to
    // another number without changing what existing scripts do.
    table[12] = stopMotion;
    table[37] = carryRiders;
    table[38] = dropRiders;
    table[56] = turnTowardTarget<ChannelKind::TurnAndTilt>;
    table[57] = turnTowardTarget<ChannelKind::Turn>;
    table[64] = turnTo;
    table[65] = turnBy;
    table[66] = [](Machine& m, Step& s, Slot& o) { faceTarget(m, s, o, false); };
    table[67] = [](Machine& m, Step& s, Slot& o) { faceTarget(m, s, o, true); };
    table[68] = changeVector<&Slot::spin, false>;
    table[69] = changeVector<&Slot::spin, true>;
    table[70] = changeVector<&Slot::spinChange, false>;
    table[71] = changeVector<&Slot::spinChange, true>;
    table[72] = keepHeight;
    table[73] = place;
    table[74] = goToTarget;
    table[75] = changeVector<&Slot::velocity, false>;
    table[76] = changeVector<&Slot::velocity, true>;
    table[77] = changeVector<&Slot::velocityChange, false>;
    table[78] = changeVector<&Slot::velocityChange, true>;
    table[79] = speedTowardsTarget;
    table[80] = targetPoint;
    table[81] = targetSlotPlace;
    table[82] = follow;
    table[83] = targetOntoFloor;
    table[84] = setSpeed;
    table[85] = addSpeed;
    table[86] = addRawSpeed;
    table[87] = addSlotRadius;
    table[88] = followSlot;
    // The two opcodes differ in the point they take: 89 the preset's target, 90 its eye.
    table[89] = [](Machine& m, Step& s, Slot& o) { targetCameraPreset(m, s, o, true); };
    table[90] = [](Machine& m, Step& s, Slot& o) { targetCameraPreset(m, s, o, false); };
    table[96] = targetGearPlace;
}

} // namespace corvath
