// The instruction table, filled once by its four registrars, and what every instruction reads its operands with.
#include "battleview/objects/SequenceStep.h"

#include "battleview/BattleMachine.h"
#include "battleview/objects/RulesReads.h"

namespace corvath {

namespace {

// Builds the whole table in one pass. Each registrar writes its entries by opcode number into the
// same table, so two registrars that used one number would leave the later one's handler.
SequenceOpTable makeSequenceOpTable()
{
    SequenceOpTable table{};
    registerFlowInstructions(table);
    registerAnimationInstructions(table);
    registerMotionInstructions(table);
    registerServiceInstructions(table);
    return table;
}

} // namespace

const SequenceOpTable& sequenceOpTable()
{
    // Built on the first call and constant afterwards, so runInstructions can fetch it for each
    // run without filling it again.
    static const SequenceOpTable table = makeSequenceOpTable();
    return table;
}

u16 readSequenceHalf(BattleMachine& machine, const SequenceStep& step, u32 k)
{
    // Half 0 is the instruction's own opcode and operand byte, so operands start at k = 1, which
    // lies 2 bytes past the program counter.
    return machine.objects.readPackHalf(step.pc, 2 * k);
}

s16 readSequenceSigned(BattleMachine& machine, const SequenceStep& step, u32 k)
{
    return static_cast<s16>(readSequenceHalf(machine, step, k));
}

MotionCursor sequenceBranchTarget(BattleMachine& machine, const SequenceStep& step, u32 k)
{
    // The signed displacement counts bytes from the branching instruction itself, not from the one
    // after it: 0 names the instruction again.
    return step.pc + readSequenceSigned(machine, step, k);
}

ShortVector readSequenceTriple(BattleMachine& machine, const SequenceStep& step, u32 k)
{
    return {readSequenceSigned(machine, step, k), readSequenceSigned(machine, step, k + 1),
            readSequenceSigned(machine, step, k + 2)};
}

std::optional<AnimationHeader> findAnimation(BattleMachine& machine, ObjectSlot& slot, u8 number, bool faulting,
                                             bool* hold)
{
    bool held = false;
    std::optional<AnimationHeader> header = stanceAnimation(machine, slot, number, held);
    if (hold)
        *hold = held;
    // A fault that already stands is not raised over. A caller that passes faulting as false gets
    // an empty result and must handle it.
    if (!header && faulting && !machine.objects.faulted())
        machine.objects.raiseFault("object ", slot.ownSlot, " plays animation ", number, ", past its tables");
    return header;
}

void startKeyEvents(ObjectSlot& slot, const AnimationHeader& header, bool looping)
{
    // Without events only keyFrame changes, to -1; the other key fields keep their old values and
    // mean nothing then.
    if (header.eventCount == 0) {
        slot.keyFrame = -1;
        return;
    }
    slot.keyFrame = 0;
    slot.keyLoopFrame = looping ? static_cast<s16>(header.frames) : s16{-1};
    slot.keyDoneCount = 0;
    slot.keyEventCount = static_cast<s16>(header.eventCount);
    slot.keyCursor = slot.keyStreamStart = header.cursor + header.eventOffset;
}

s32 scaledBySlot(const ObjectSlot& slot, s32 value)
{
    // Both scales count 4096 as one. With a slot scale of 2048 and a root scale of 4096 the
    // product is 2048, and a value of 100 becomes 50.
    return (value * ((s32{slot.scale} * slot.root().scale.z) >> 12)) >> 12;
}

} // namespace corvath
