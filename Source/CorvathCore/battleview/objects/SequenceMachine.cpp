// Starting, queueing and running the objects' sequences.
#include "battleview/BattleMachine.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/objects/SequenceStep.h"

#include "battle/session/BattleKernel.h"

namespace corvath {

namespace {

bool isInUse(const BattleMachine& machine, s32 slot)
{
    // The range is tested before the array is indexed, so negative and too large numbers simply
    // count as not in use.
    return slot >= 0 && slot < static_cast<s32>(kObjectSlotCount) &&
           machine.objects.slots[static_cast<size_t>(slot)].inUse != 0;
}

ObjectSlot& slotAt(BattleMachine& machine, s32 slot)
{
    return machine.objects.slots[static_cast<size_t>(slot)];
}

// The count runs one ahead of the entries held: 1 means an open, empty queue. At 1 the entry is 0
// and the count becomes 2; at 5 the entry is 3 again and the count stays. A count of 0 would wrap
// the index, so startSequence comes here only when it is not 0.
void queueSequence(ObjectSlot& performer, const ObjectSlot& owner, s32 sequence)
{
    // With four entries queued the fourth is overwritten.
    const u32 entry = std::min<u32>(performer.queueCount, 4) - 1;
    if (performer.queueCount <= 4)
        ++performer.queueCount;
    performer.queuedOwners[entry] = owner.ownSlot;
    performer.queuedSequences[entry] = static_cast<u8>(sequence);
}

/// The action record the show plays has a result byte for each battle slot and a twelfth, the actor's; marks 12
/// and 13 fall on the low and the high byte of the shown amount behind them, whose whole copy follows it.
void clearActionByte(BattleMachine& machine, u32 marked)
{
    // Attacks are numbered from one, so a current attack of 0 gives -1 and nothing is cleared.
    const s32 number = machine.currentAttack() - 1;
    if (!machine.kernel || number < 0 || number >= static_cast<s32>(kActionQueueSize))
        return;
    PerformanceRecord& record = machine.kernel->queue[static_cast<size_t>(number)];
    if (marked < record.outcomes.size()) {
        record.outcomes[marked] = ActionOutcome::HpDamage;
        return;
    }
    if (marked == record.outcomes.size()) {
        record.actor = 0;
        return;
    }
    // Mark 12 clears the low byte and mark 13 the high one: a shown amount of 0x1234 becomes
    // 0x1200 or 0x0034.
    const u32 kept = marked == 12 ? 0xFF00 : 0x00FF;
    u16& shown = record.shownAmounts[0];
    u32& whole = record.shownWholeAmounts[0];
    shown = static_cast<u16>(shown & kept);
    // The whole amount loses the same byte of its low half and keeps its high half, unless the
    // shown amount has become 0, which clears it entirely.
    whole = shown == 0 ? 0 : whole & (0xFFFF0000u | kept);
}

/// The motion of one step: spin and velocity grow, turn the root and carry it along its own axes.
void moveRoot(ObjectSlot& slot)
{
    ModelBone& root = slot.root();
    // The changes are added first, so a new spin already turns the root in this step. Spin counts
    // eighths of an angle unit: a spin of 80 turns the root by 10.
    for (size_t axis = 0; axis < 3; ++axis) {
        slot.spin[axis] = wrap16(slot.spin[axis] + slot.spinChange[axis]);
        slot.velocity[axis] = wrap16(slot.velocity[axis] + slot.velocityChange[axis]);
        root.angles[axis] = wrap16(root.angles[axis] + (slot.spin[axis] >> 3));
    }
    ShortVector scaled;
    for (size_t axis = 0; axis < 3; ++axis)
        scaled[axis] = wrap16((s32{slot.velocity[axis]} * root.scale[axis]) >> 12);
    // The root's world matrix is used as it stands; the angles changed above are not worked into
    // it here. The slot's scale is applied after the turn, in 64 bits so that the product cannot
    // overflow.
    const LongVector turned = applyMatrix(root.world, scaled);
    for (size_t axis = 0; axis < 3; ++axis)
        root.translation[axis] = wrap32(root.translation[axis] + ((s64{turned[axis]} * slot.scale) >> 12));
}

/// Where the run goes on: a pending point whose condition holds, else the program counter.
MotionCursor continuation(BattleMachine& machine, ObjectSlot& slot, s32 steps)
{
    // The exchange clears the point as it is taken, so it fires once. Arrival comes first, and
    // when it fires the landing and the count are not looked at in this step.
    if (slot.arrivalResume.isSet() && targetDistance(machine, slot) <= slot.arrivalLimit)
        return std::exchange(slot.arrivalResume, {});
    // While a landing is pending the function returns from this block either way, so the count
    // below does not advance until the object has landed.
    if (slot.landingResume.isSet()) {
        const LongVector& root = slot.root().translation;
        // Without a floor the root's own height stands in for it, so a height that fits 16 bits
        // never counts as landed.
        const s16 floor = machine.objects.floor
                              ? floorHeightAt(machine, slot.floorTriangle, {wrap16(root.x), 0, wrap16(root.z)})
                              : wrap16(root.y);
        // Heights grow downwards: a root lower than the floor has landed.
        if (root.y <= floor)
            return slot.pc;
        // The root is set onto the floor, since a step can carry it some way below.
        slot.root().translation.y = floor;
        return std::exchange(slot.landingResume, {});
    }
    if (slot.countResume.isSet()) {
        // The count grows by the steps of this run, not by one for each call. With a limit of 5
        // and runs of 2 steps it reads 2, 4, 6, and the third run resumes at the point.
        slot.countPoints = static_cast<u16>(slot.countPoints + steps);
        if (slot.countLimit <= slot.countPoints)
            return std::exchange(slot.countResume, {});
    }
    return slot.pc;
}

// Executes instructions from step.pc until one stops or ends the run. In between the position
// lives only in the step; the slot's own program counter is written when an instruction stops.
void runInstructions(BattleMachine& machine, SequenceStep& step)
{
    const SequenceOpTable& table = sequenceOpTable();
    for (u32 executed = 0; executed < kRunInstructionLimit; ++executed) {
        // Tested before each instruction, because the one before may have freed the object, and
        // the slot is looked up again from the step's current number.
        if (!isInUse(machine, static_cast<s32>(step.currentSlot))) {
            machine.objects.raiseFault("an object is freed while its sequence runs");
            return;
        }
        ObjectSlot& slot = slotAt(machine, static_cast<s32>(step.currentSlot));
        // The low byte is the opcode and the high byte the operand: 0x0540 runs instruction 64
        // with operand 5.
        const u16 opcode = machine.objects.readPackHalf(step.pc);
        step.operand = static_cast<u8>(opcode >> 8);
        // Assumes an instruction of one half. Handlers with more operands move next themselves,
        // and a branch can replace it.
        step.next = step.pc + 2;
        if ((opcode & 0xFF) < kSequenceOpcodeCount)
            table[opcode & 0xFF](machine, step, slot);
        else
            step.wait();
        // An ended run leaves the slot's program counter alone. This matters after
        // startQueuedSequences, where startSequence has already written a new one that step.resume
        // must not replace.
        if (step.end || machine.objects.faulted())
            return;
        if (step.stop) {
            // The instruction that stopped may also have freed its object, so the slot is tested
            // again before the resume point is stored.
            if (isInUse(machine, static_cast<s32>(step.currentSlot)))
                slotAt(machine, static_cast<s32>(step.currentSlot)).pc = step.resume;
            if (step.notify)
                machine.countShowStep();
            return;
        }
        step.pc = step.next;
    }
    machine.objects.raiseFault("object ", step.currentSlot,
                               "'s sequence runs without ever waiting, where the original hangs");
}

} // namespace

// Object p performs sequence s out of the pack of object o, which may be p itself. The sequence
// runs its first instructions before this returns, so the caller must expect either slot to have
// changed, or p to be gone.
void startSequence(BattleMachine& machine, s32 p, s32 o, s32 s)
{
    if (!isInUse(machine, o) || !isInUse(machine, p) || machine.objects.faulted())
        return;
    ObjectSlot& performer = slotAt(machine, p);
    const ObjectSlot& owner = slotAt(machine, o);
    // An open queue diverts the start: the sequence is only noted, and its number is not checked
    // until startQueuedSequences brings it back here.
    if (performer.queueCount != 0) {
        queueSequence(performer, owner, s);
        return;
    }
    const bool fromExtension = s >= kFirstExtensionSequence;
    // Numbers from kFirstExtensionSequence on count from 0 in the owner's extension pack, which
    // serves only once its ready mark is 1. Otherwise the pack stays null and the start ends in
    // the fault below.
    SequencePack* pack = fromExtension ? (owner.extensionReady == 1 ? owner.extensionPack : nullptr) : owner.ownPack;
    const s32 number = fromExtension ? s - kFirstExtensionSequence : s;
    const std::optional<u32> offset =
        machine.objects.isPackLoaded(pack) ? pack->pack->scriptOffset(number) : std::nullopt;
    if (!offset) {
        machine.objects.raiseFault("object ", p, " starts sequence ", s, " of object ", o, "'s, past its tables (",
                                   pack ? pack->sequenceCount() : 0, " sequences)");
        return;
    }
    // An entry that points back at the table's own start holds no script; running it would read
    // the table as instructions.
    if (*offset == pack->pack->scriptTableOffset) {
        machine.objects.raiseFault("object ", p, " starts sequence ", s, ", which its table leaves empty");
        return;
    }
    // The run below can start further sequences before it returns, each one nesting a call here,
    // so the depth is bounded and lowered again after the run.
    if (machine.objects.sequenceDepth >= kSequenceDepthLimit) {
        machine.objects.raiseFault("object ", p, "'s sequences start one another ", kSequenceDepthLimit,
                                   " deep without waiting, where the original recurses without end");
        return;
    }
    performer.pc = {pack->pack, *offset};
    // Whatever the last sequence was waiting for is dropped. A resume point left set would make
    // continuation jump back into the old script.
    performer.waitCounter = 0;
    performer.arrivalResume = {};
    performer.countResume = {};
    performer.landingResume = {};
    performer.extensionPlacing = 0;
    // The marks are copied from the shared ones, so callers write slotMarks before they call.
    performer.marks = machine.objects.slotMarks;
    ++machine.objects.sequenceDepth;
    // One step with all event bits set and no extra motion: the root moves once and the script
    // runs up to its first wait.
    runSequence(machine, static_cast<u32>(p), -1, 1, 0);
    --machine.objects.sequenceDepth;
}

void playSequence(BattleMachine& machine, s32 slot, u16 marks, s32 sequence)
{
    // The shared choice and marks are written before the slot is tested, so they stay changed even
    // when the slot is empty and a fault is raised.
    machine.objects.chosenSlot = static_cast<u16>(slot);
    machine.objects.slotMarks = marks;
    if (!isInUse(machine, slot)) {
        machine.objects.raiseFault("a sequence is performed by the empty slot ", slot);
        return;
    }
    slotAt(machine, slot).signalled = 0;
    startSequence(machine, slot, slot, sequence);
}

void playSignalledSequence(BattleMachine& machine, s32 slot, u16 marks, s32 sequence)
{
    machine.objects.chosenSlot = static_cast<u16>(slot);
    machine.objects.slotMarks = marks;
    machine.objects.signalled = 1;
    if (!isInUse(machine, slot)) {
        machine.objects.raiseFault("a signalled sequence is performed by the empty slot ", slot);
        return;
    }
    // The mark is set on the object as well as on the shared state above, where playSequence
    // clears the object's and leaves the shared one.
    slotAt(machine, slot).signalled = 1;
    const u8 marked = firstMarkedSlot(machine);
    machine.setPerformanceSlots(slot, marked);
    clearActionByte(machine, marked);
    startSequence(machine, slot, slot, sequence);
}

void startReaction(BattleMachine& machine, s32 slot, u16 marks, s32 sequence)
{
    // An empty slot faults and leaves the chosen slot and the marks changed.
    const u16 keptChosen = machine.objects.chosenSlot;
    const u16 keptMarks = machine.objects.slotMarks;
    // Read beforehand, because the reaction itself may free the slot; the choice and the marks are
    // still restored then.
    const bool present = isInUse(machine, slot);
    startReactionOf(machine, slot, slot, marks, sequence);
    if (!present)
        return;
    machine.objects.chosenSlot = keptChosen;
    machine.objects.slotMarks = keptMarks;
}

void startReactionOf(BattleMachine& machine, s32 owner, s32 slot, u16 marks, s32 sequence)
{
    machine.objects.chosenSlot = static_cast<u16>(slot);
    machine.objects.slotMarks = marks;
    if (!isInUse(machine, slot)) {
        machine.objects.raiseFault("an empty slot ", slot, " reacts");
        return;
    }
    slotAt(machine, slot).signalled = 0;
    // The first marked slot does not start the sequence here; for it the call changes only the
    // choice, the marks and its signalled state.
    if (slot != firstMarkedSlot(machine))
        startSequence(machine, slot, owner, sequence);
}

void playPartyFormSequence(BattleMachine& machine, u32 performer)
{
    // Slots 0 to 2 are walked and the performer is passed over; a performer of 3 or more leaves
    // none out. startSequence ignores the empty ones.
    for (s32 i = 0; i < 3; ++i)
        if (static_cast<u32>(i) != performer)
            startSequence(machine, i, i, 5);
}

void releasePartyObjects(BattleMachine& machine, u32 performer)
{
    for (s32 i = 0; i < 3; ++i)
        if (static_cast<u32>(i) != performer)
            machine.freeObjectSlot(i);
}

bool isPartyFormBusy(const BattleMachine& machine, u32 performer)
{
    for (u32 i = 0; i < 3; ++i) {
        const ObjectSlot& slot = machine.objects.slots[i];
        // The performer's own activity does not count, so it can wait here on the others without
        // waiting for itself.
        if (i != performer && slot.inUse != 0 && (slot.active != 0 || slot.busy != 0))
            return true;
    }
    return false;
}

void startQueuedSequences(BattleMachine& machine, SequenceStep& step, ObjectSlot& slot, u32 count)
{
    // Closed before the loop, or startSequence would put each entry straight back into the queue.
    slot.queueCount = 0;
    // A count of 1 is an open queue with no entries: it is closed and the calling sequence goes
    // on.
    if (count < 2)
        return;
    // The queue holds four entries; a larger count would read past them.
    count = std::min<u32>(count, 5);
    const s32 number = static_cast<s32>(slotNumberOfState(machine, slot));
    // The count is one more than the entries: 3 starts entries 0 and 1. They start in the order
    // queued, each replacing the program counter of the one before.
    for (u32 i = 1; i < count && !machine.objects.faulted(); ++i) {
        if (!isInUse(machine, number)) {
            machine.objects.raiseFault("an object is freed while its queued sequences start");
            break;
        }
        startSequence(machine, number, slot.queuedOwners[i - 1], slot.queuedSequences[i - 1]);
    }
    step.end = true;
}

// Null has two meanings: a number past the slots, which raises a fault, and an empty slot, which
// does not.
ObjectSlot* slotRecord(BattleMachine& machine, u32 slot)
{
    if (slot >= kObjectSlotCount) {
        machine.objects.raiseFault("a sequence names slot ", slot, ", past the objects' slots");
        return nullptr;
    }
    return isInUse(machine, static_cast<s32>(slot)) ? &slotAt(machine, static_cast<s32>(slot)) : nullptr;
}

void runSequence(BattleMachine& machine, u32 n, s32 eventBits, s32 steps, s32 extra)
{
    if (!isInUse(machine, static_cast<s32>(n)) || steps == 0 || machine.objects.faulted())
        return;
    ObjectSlot& slot = slotAt(machine, static_cast<s32>(n));
    if (!slot.pc.isSet() || slot.bones.empty())
        return;
    // The root moves once and then once more for each extra: an extra of 2 makes three moves but
    // still a single run of the script.
    for (s32 i = 0; i <= extra; ++i)
        moveRoot(slot);

    SequenceStep step{.originSlot = n, .currentSlot = n, .eventBits = eventBits, .steps = steps};
    // Taken after the moves, so arrival and landing are judged at the new place, but before
    // followTarget, so the distance is to the target as the last step left it.
    step.pc = continuation(machine, slot, steps);
    if (slot.followCode != 0)
        followTarget(machine, slot);
    if (machine.objects.faulted())
        return;
    runInstructions(machine, step);
}

} // namespace corvath
