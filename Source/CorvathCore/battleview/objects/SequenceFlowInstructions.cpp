// The instructions that wait, jump, end, start other sequences, clone and merge, and hold the queue.
#include "battleview/BattleMachine.h"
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

// Shared by the conditional jumps. The branch offset is in half 1, so an untaken jump passes four
// bytes.
void jumpIf(Machine& m, Step& s, bool condition)
{
    s.next = condition ? sequenceBranchTarget(m, s, 1) : s.pc + 4;
}

void endOfSequence(Machine&, Step& s, Slot&)
{
    s.wait();
}

// Runs again on each step until enough steps have gathered. With a limit of 3 and 2 steps a time,
// the counter reaches 2 and waits, then reaches 4 and goes on.
void waitSteps(Machine& m, Step& s, Slot& o)
{
    if (s.eventBits == -1)
        return s.wait();
    o.waitCounter = wrap16(o.waitCounter + s.steps);
    if (o.waitCounter < readSequenceSigned(m, s, 1))
        return s.wait();
    o.waitCounter = 0;
    // The steps are used up here, so a second wait directly behind this one starts from 0 and does
    // not count the same steps again.
    s.steps = 0;
    s.next = s.pc + 4;
}

/// A signalled performance waits for the overlay, then tells its script context that it is done.
void endSignalled(Machine& m, Step& s, Slot& o, bool notifies)
{
    // Nothing is signalled yet, so the sequence goes on without waiting. Opcode 2 leaves a notify
    // mark on the step, opcode 3 does not; a mark already set is kept.
    if (o.signalled == 0) {
        s.notify = s.notify || notifies;
        return;
    }
    if (m.overlayBusy())
        return s.wait();
    m.clearSpriteMotion();
    // Cleared before the context is told, so the performance is reported once.
    o.signalled = 0;
    m.signalScriptContext(o.ownSlot);
}

void startOnSlot(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    const u16 operands = half(m, s, 1);
    const u8 ownerCode = static_cast<u8>(operands), sequence = static_cast<u8>(operands >> 8);
    const s32 performer = resolveSlotCode(m, o, s.operand);
    const u8 kept = o.queueCount;
    // An object starting a sequence on itself closes its queue for the call and gets the old count
    // back afterwards, provided it is still in use.
    if (s.operand == 253)
        o.queueCount = 0;
    // Here 255 means that the performer owns itself, not the first marked slot as in
    // resolveSlotCode. Operands 0x05FF start sequence 5 that way. Any other code is resolved, and
    // an owner past the slots starts nothing.
    if (ownerCode == 255)
        startSequence(m, performer, performer, sequence);
    else if (const u8 owner = resolveSlotCode(m, o, ownerCode); owner < kObjectSlotCount)
        startSequence(m, performer, owner, sequence);
    if (o.inUse != 0)
        o.queueCount = kept;
    // The object's sequence has been replaced, so this run of the old one must not go on.
    if (s.operand == 253)
        s.end = true;
}

void clone(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    m.cloneObject(o.ownSlot, readSequenceSigned(m, s, 1), s.operand);
}

// Hands the clone's visible bones back to its owner, frees the clone and may start a sequence on
// the owner. Bone 0 is not handed over, and an operand of 255 starts nothing.
void mergeCloneBack(Machine& m, Step& s, Slot& o)
{
    const u8 owner = o.ownerSlot;
    if (owner >= kObjectSlotCount || m.objects.slots[owner].inUse == 0) {
        m.objects.raiseFault("a clone merges back into the empty slot ", owner);
        return;
    }
    Slot& original = m.objects.slots[owner];
    for (size_t j = 1; j < o.bones.size(); ++j) {
        if (!o.bones[j].visible)
            continue;
        if (j >= original.bones.size()) {
            m.objects.raiseFault("a clone shows bone ", j, " of an owner without it");
            return;
        }
        o.bones[j].visible = false;
        original.bones[j].visible = true;
    }
    const u8 sequence = s.operand;
    // The owner and the sequence number were copied out beforehand, because the object must not be
    // read once its slot is freed.
    m.freeObjectSlot(o.ownSlot);
    if (sequence != 255)
        startSequence(m, owner, owner, sequence);
    s.end = true;
}

void freeSelf(Machine& m, Step& s, Slot& o)
{
    m.freeObjectSlot(o.ownSlot);
    s.end = true;
}

void switchObject(Machine& m, Step& s, Slot&)
{
    if (s.originSlot >= kObjectSlotCount || m.objects.slots[s.originSlot].inUse == 0) {
        m.objects.raiseFault("a sequence switches objects after its first is freed");
        return;
    }
    // The code is resolved from the object the sequence began on, not from the one switched to
    // last. Code 253 therefore leads back to the first object, and its children stay reachable
    // after several switches.
    const u8 slot = resolveSlotCode(m, m.objects.slots[s.originSlot], s.operand);
    if (slotRecord(m, slot))
        s.currentSlot = slot;
}

void waitForAllChannels(Machine&, Step& s, Slot&)
{
    // Events marked -1 have this bit set too, so a wait directly behind a new animation holds
    // until real events arrive.
    if ((s.eventBits & 0x100) != 0)
        s.wait();
}

void waitForAnimation(Machine&, Step& s, Slot& o)
{
    o.ownerTag = s.operand;
    if ((s.eventBits & 1) != 0)
        s.wait();
}

void waitForLoops(Machine& m, Step& s, Slot& o)
{
    // With -1 every wrap bit would read as set and count a loop that never happened, so this case
    // is taken out first.
    if (s.eventBits == -1)
        return s.wait();
    s.next = s.pc + 4;
    // Any channel's wrap for 255; else the instruction takes animation B as the object's own and waits for its wrap.
    if (s.operand != 255)
        o.ownerTag = s.operand;
    const bool wrapped = (s.eventBits & (s.operand == 255 ? 0x400 : 4)) != 0;
    if (!wrapped)
        return s.wait();
    // Wraps gather in the object over several runs. For a count of 2 the first wrap stores 1 and
    // waits, the second clears the counter and goes on. A count of 0 still needs one wrap.
    const u16 count = static_cast<u16>(o.loopWraps + 1);
    if (count < half(m, s, 1)) {
        o.loopWraps = count;
        return s.wait();
    }
    o.loopWraps = 0;
}

/// Whether bone h1.lo's channel stands at frame h1.hi, and how many speeds away the target is.
std::optional<std::pair<bool, s32>> boneFrameAndReach(Machine& m, Step& s, Slot& o)
{
    const s32 distance = targetDistance(m, o);
    // A standing object counts as moving 1 a step, which keeps the division below from dividing by
    // 0.
    const s32 speed = o.speed == 0 ? 1 : o.speed;
    s.next = s.pc + 4;
    const u16 operands = half(m, s, 1);
    const ModelBone* bone = m.objects.boneOf(o, operands & 0xFF);
    if (!bone)
        return std::nullopt;
    // The rotation channel is asked first and the translation channel only in its absence. A bone
    // with neither is never at the frame.
    s32 channel = bone->rotationChannel;
    if (channel == kNoChannel)
        channel = bone->translationChannel;
    const bool atFrame = channel != kNoChannel && m.objects.channels[channel].frame == (operands >> 8);
    return std::pair{atFrame, m.objects.checkedDivide(distance, speed).quotient};
}

void waitForBoneFrameAndArrival(Machine& m, Step& s, Slot& o)
{
    const auto reach = boneFrameAndReach(m, s, o);
    // Goes on only when both hold in the same step: distance 100 at speed 30 gives 3, which passes
    // an operand of 4 but not of 3. Without the bone there is no answer, and the sequence does not
    // wait.
    if (reach && !(reach->first && reach->second < s.operand))
        s.wait();
}

void waitWhileBoneFrameOrNear(Machine& m, Step& s, Slot& o)
{
    const auto reach = boneFrameAndReach(m, s, o);
    // The counterpart of the wait above: the bone must stand at its frame with the target still at
    // least the operand's number of speeds away.
    if (reach && !(reach->first && reach->second >= s.operand))
        s.wait();
}

void waitUntilNear(Machine& m, Step& s, Slot& o)
{
    // The test is strict, so an object with speed 0 goes on waiting even when it stands on the
    // target. A distance equal to the speed holds both this wait and waitUntilFar.
    if (!(targetDistance(m, o) < o.speed))
        s.wait();
}

void waitUntilFar(Machine& m, Step& s, Slot& o)
{
    if (!(o.speed < targetDistance(m, o)))
        s.wait();
}

s32 distanceToPoint(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 8;
    return m.objects.vectorLength(toLongVector(readSequenceTriple(m, s, 1)) - o.root().translation);
}

void waitUntilNearPoint(Machine& m, Step& s, Slot& o)
{
    if (!(distanceToPoint(m, s, o) < o.speed))
        s.wait();
}

void waitUntilFarFromPoint(Machine& m, Step& s, Slot& o)
{
    if (!(o.speed < distanceToPoint(m, s, o)))
        s.wait();
}

// Does not wait or jump itself. It stores the place to resume at and the speed of this moment as
// the limit, so a later change of speed leaves the limit as it is. Operand 0 clears the place.
void onArrivalGo(Machine& m, Step& s, Slot& o)
{
    o.arrivalLimit = o.speed;
    o.arrivalResume = s.operand != 0 ? sequenceBranchTarget(m, s, 1) : MotionCursor{};
    s.next = s.pc + 4;
}

void waitForOverlay(Machine& m, Step& s, Slot&)
{
    if (m.overlayBusy())
        s.wait();
}

void loopHead(Machine& m, Step& s, Slot&)
{
    // Zeroes the counter that loopBack keeps in this half, so entering the loop again starts a
    // full count.
    m.objects.writePackHalf(s.pc, 2, 0);
    s.next = s.pc + 4;
}

/// The counter lives in the loop head's own operand, in the pack, and so is shared by every object running it.
void loopBack(Machine& m, Step& s, Slot&)
{
    const MotionCursor head = sequenceBranchTarget(m, s, 1);
    const u16 count = static_cast<u16>(m.objects.readPackHalf(head, 2) + 1);
    m.objects.writePackHalf(head, 2, count);
    // The jump goes past the head, since running the head again would zero the counter and the
    // loop would not end. With 3 in the head's byte 1 the body runs three times: counts 1 and 2 go
    // back, 3 falls through.
    s.next = static_cast<s16>(count) < m.objects.readPackByte(head, 1) ? head + 4 : s.pc + 4;
}

void jump(Machine& m, Step& s, Slot&)
{
    s.next = sequenceBranchTarget(m, s, 1);
}

void jumpIfMachineMode(Machine& m, Step& s, Slot&)
{
    jumpIf(m, s, m.objects.setupByte != 0);
}

void jumpUnlessMadeFromFiles(Machine& m, Step& s, Slot& o)
{
    // Only the value 1 stays; 0 and any value above 1 take the jump.
    jumpIf(m, s, o.fromModelFiles != 1);
}

void randomJump(Machine& m, Step& s, Slot&)
{
    s.next = s.pc + 4;
    if (!m.objects.randomSeed) {
        m.objects.raiseFault("the battle's objects have no random numbers to draw");
        return;
    }
    u32& seed = *m.objects.randomSeed;
    // The seed is advanced in place, jump or not, so each draw changes the next one. Bit 30
    // decides: seed 0 becomes 12345 and falls through, seed 1 becomes 0x41C67EA6 and jumps.
    seed = seed * 1103515245u + 12345u;
    if ((seed & 0x40000000u) != 0)
        s.next = sequenceBranchTarget(m, s, 1);
}

void afterStepsGo(Machine& m, Step& s, Slot& o)
{
    o.countPoints = 0;
    o.countLimit = half(m, s, 1);
    // Half 1 is the step limit here, so the offset stands in half 2 and is added to s.pc directly
    // instead of through sequenceBranchTarget.
    o.countResume = s.operand != 0 ? s.pc + readSequenceSigned(m, s, 2) : MotionCursor{};
    s.next = s.pc + 6;
}

void onLandingGo(Machine& m, Step& s, Slot& o)
{
    o.landingResume = s.operand != 0 ? sequenceBranchTarget(m, s, 1) : MotionCursor{};
    s.next = s.pc + 4;
}

// Waits for the overlay only when a record from number 2 on still has a code. An object with
// fromModelFiles set that is not signalled passes without waiting.
void waitForOverlayIfTheActionGoesOn(Machine& m, Step& s, Slot& o)
{
    if (!nextRecordCode(m, 2))
        return;
    if (o.fromModelFiles != 0 && o.signalled == 0)
        return;
    if (m.overlayBusy())
        s.wait();
}

void jumpIfOwnActionFlag(Machine& m, Step& s, Slot& o)
{
    // The flag word has 16 bits, so a slot number of 16 or more has no flag and does not jump.
    jumpIf(m, s, o.ownSlot < 16 && (actionFlagWord(m) >> o.ownSlot & 1) != 0);
}

void startQueueOnSequence(Machine& m, Step& s, Slot& o)
{
    if (o.queueCount < 2)
        return;
    // The count is one more than the entries held: 1 is an open, empty queue and 5 a full one of
    // four. A count of 3 therefore searches two entries.
    const u32 queued = std::min<u32>(o.queueCount - 1u, 4);
    for (u32 i = 0; i < queued; ++i)
        if (o.queuedSequences[i] == s.operand)
            return startQueuedSequences(m, s, o, o.queueCount);
}

/// 0 damage, 4 a miss or an outcome past a guard, 5 a recovery or a guard.
u8 resultClass(u8 result)
{
    // Indexed from result 2: results 2, 3 and 5 give class 5, and result 4 gives class 4.
    static constexpr std::array<u8, 4> kClasses{5, 5, 4, 5};
    return result < 2 ? 0 : result <= 5 ? kClasses[result - 2u] : 4;
}

// Jumps when every marked slot's result fits the operand; the first that does not ends the search.
// With no marks the jump is taken.
void jumpIfAllResults(Machine& m, Step& s, Slot& o)
{
    for (u32 i = 0; i <= 12 && !m.objects.faulted(); ++i) {
        if ((o.marks >> i & 1) == 0)
            continue;
        const std::optional<u8> result = readAttackResult(m, i);
        if (!result)
            return;
        // Operands from 8 up accept any result. Exactly 8 also asks that the marked slot be in use
        // with flag bit 1 set, so a mark past the slots fails it.
        const bool matches = s.operand >= 8 || resultClass(*result) == s.operand;
        const bool shownHit = s.operand != 8 || (i < kObjectSlotCount && m.objects.slots[i].inUse != 0 &&
                                                 (m.objects.slots[i].flags & 2) != 0);
        if (!matches || !shownHit) {
            s.next = s.pc + 4;
            return;
        }
    }
    jumpIf(m, s, true);
}

/// The queue holds four entries: a count past them is held at 5.
void queueControl(Machine& m, Step& s, Slot& o)
{
    // Opening a queue that already holds entries would drop them, so operand 1 leaves it as it is.
    if (s.operand == 1 && o.queueCount > 1)
        return;
    const u8 was = o.queueCount;
    o.queueCount = std::min<u8>(s.operand, 5);
    // The old count is passed along because the object's own was just overwritten, and it alone
    // tells how many entries were waiting.
    if (s.operand == 2)
        startQueuedSequences(m, s, o, was);
}

void jumpIfAtTarget(Machine& m, Step& s, Slot& o)
{
    // All three coordinates must be equal; a single unit off does not jump.
    jumpIf(m, s, o.root().translation == toLongVector(o.target));
}

void jumpIfGroupFilled(Machine& m, Step& s, Slot& o)
{
    const std::optional<u8> count = readGroupCount(m, o.ownSlot);
    if (count)
        jumpIf(m, s, *count != 0);
}

void noOperation(Machine&, Step&, Slot&) {}

void setBusy(Machine&, Step& s, Slot& o)
{
    o.busy = s.operand & 1;
}

void waitForBusy(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    const Slot* other = slotRecord(m, resolveSlotCode(m, o, s.operand));
    // Waits while the other's busy bit equals bit 0 of half 1: 1 waits for it to become free, 0
    // for it to become busy. Without a record for the slot there is no wait.
    if (other && other->busy == (half(m, s, 1) & 1))
        s.wait();
}

void rememberMarks(Machine& m, Step& s, Slot& o)
{
    // Operand 0 stores 0xFFFF, which onSameMarksGo finds equal only when all sixteen mark bits are
    // set.
    o.rememberedMarks = s.operand != 0 ? m.objects.slotMarks : u16{0xFFFF};
}

void onSameMarksGo(Machine& m, Step& s, Slot& o)
{
    s.next = s.pc + 4;
    if (o.rememberedMarks == m.objects.slotMarks)
        s.stopAt(sequenceBranchTarget(m, s, 1));
}

void jumpIfFacingTarget(Machine& m, Step& s, Slot& o)
{
    const LongVector& root = o.root().translation;
    const s32 a = m.objects.arctangent(root.x - o.target.x, root.z - o.target.z);
    // A full turn is 4096, and the mask brings both angles into one turn: -1024 and 3072 compare
    // as equal. The match must be exact, with no tolerance.
    jumpIf(m, s, (a & 4095) == (o.root().angles.y & 4095));
}

} // namespace

void registerFlowInstructions(SequenceOpTable& table)
{
    table[0] = endOfSequence;
    table[1] = waitSteps;
    // Opcodes 2 and 3 share one handler and differ only in whether an unsignalled end leaves the
    // notify mark.
    table[2] = [](Machine& m, Step& s, Slot& o) { endSignalled(m, s, o, true); };
    table[3] = [](Machine& m, Step& s, Slot& o) { endSignalled(m, s, o, false); };
    table[20] = startOnSlot;
    table[21] = clone;
    table[22] = mergeCloneBack;
    table[23] = freeSelf;
    table[31] = switchObject;
    table[32] = waitForAllChannels;
    table[33] = waitForAnimation;
    table[34] = waitForLoops;
    table[40] = waitForBoneFrameAndArrival;
    table[41] = waitWhileBoneFrameOrNear;
    table[42] = waitUntilNear;
    table[43] = waitUntilFar;
    table[44] = waitUntilNearPoint;
    table[45] = waitUntilFarFromPoint;
    table[46] = onArrivalGo;
    table[47] = waitForOverlay;
    table[48] = loopHead;
    table[49] = loopBack;
    table[50] = jump;
    table[51] = jumpIfMachineMode;
    table[52] = jumpUnlessMadeFromFiles;
    table[53] = randomJump;
    table[54] = afterStepsGo;
    table[55] = onLandingGo;
    table[58] = waitForOverlayIfTheActionGoesOn;
    table[59] = jumpIfOwnActionFlag;
    table[61] = startQueueOnSequence;
    table[62] = jumpIfAllResults;
    table[91] = queueControl;
    table[92] = jumpIfAtTarget;
    table[97] = jumpIfGroupFilled;
    table[108] = noOperation;
    table[109] = setBusy;
    table[110] = waitForBusy;
    table[111] = rememberMarks;
    table[112] = onSameMarksGo;
    table[117] = jumpIfFacingTarget;
}

} // namespace corvath
