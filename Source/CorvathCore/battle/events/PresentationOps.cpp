// The instructions that hand operations to the presentation: performances, event sprites, the song's volume,
// the stage's own operations and the waits that go with them.
#include "battle/events/ScriptInstructions.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/TurnHelpers.h"

namespace corvath::script_ops {

namespace {

/// The event operations, by what they do.
namespace Op {
constexpr u8 Show = 0, ShowOne = 1, Perform = 2, PerformWaited = 3, PerformEnd = 4;
constexpr u8 OpenSprite = 5, AnimateSprite = 6, CloseSprite = 7, ResetSprites = 8;
constexpr u8 SongVolume = 13, Fourteen = 14, Fifteen = 15;
constexpr u8 ActorSixteen = 16, ActorSeventeen = 17, ActorEighteen = 18, ActorNineteen = 19;
constexpr u8 ActorTwenty = 20, ActorTwentyOne = 21, Action = 22, ActionWaited = 23;
constexpr u8 StageTwentyFour = 24, StageTwentyFive = 25, TwentySeven = 27, TwentyEight = 28;
} // namespace Op

/// Fighters and sprites as the operands name them.
constexpr u16 kFirstSlotValue = 243;
// Event sprites share the script contexts' records, with sprite 0 at context 13.
constexpr u16 kSpriteRecordBase = 13;
constexpr u8 kTargetBase = 13;
constexpr u8 kNoTarget = 255;
constexpr u8 kBothShown = 0xFF;

void send(ScriptCall& call, u8 op, std::initializer_list<u16> arguments)
{
    call.kernel.sendEventOp(op, std::span(arguments.begin(), arguments.size()));
}

/// The fighters a target value names: the party at bits 13 to 15, then values 3 to 18 at bits 15 down to 0.
u16 targetMask(BattleKernel& kernel, u16 value)
{
    // Adding 13 lines the values up with the bits: 0 becomes 13 and gives 0x2000, 3 becomes 16 and
    // gives 0x8000, and 4 becomes 17 and gives 0x4000.
    const u8 x = static_cast<u8>(value + kTargetBase);
    if (x <= 15)
        return static_cast<u16>(1u << x);
    if (x <= 31)
        return static_cast<u16>(0x8000u >> (x - 16));
    // Value 242 becomes 255 and means no target, an empty mask without a fault. A value such as
    // 19, which becomes 32, faults and also returns 0, so callers must test failed() to tell the
    // two apart.
    if (x != kNoTarget)
        kernel.fail(RulesFault::StackFullOrBadField);
    return 0;
}

/// The fighter an actor operand names, checked; none with fault 11.
std::optional<u8> actor(ScriptCall& call, u32 i)
{
    const u8 slot = call.kernel.actorSlot(call.operand(i));
    if (!call.kernel.checkCombatant(slot))
        return std::nullopt;
    return slot;
}

/// The event sprite record an operand names; none with fault 23 past the sixteen.
BattleScriptContext* spriteRecord(ScriptCall& call)
{
    // The sum is made in 32 bits, so a large operand cannot wrap round to a valid record.
    const u32 s = u32{call.operand(0)} + kSpriteRecordBase;
    if (s >= kScriptContextCount) {
        call.kernel.fail(RulesFault::ContextOutOfRange);
        return nullptr;
    }
    return &call.kernel.script.contexts[s];
}

/// Sends one operation to an actor: its slot, then `more` of the operands after it.
s32 actorOp(ScriptCall& call, u8 op, u32 operandCount)
{
    if (!call.read(operandCount))
        return kStay;
    const std::optional<u8> slot = actor(call, 0);
    if (!slot)
        return kStay;
    // Only the two-operand form passes a value along with the slot.
    if (operandCount == 2)
        send(call, op, {*slot, call.operand(1)});
    else
        send(call, op, {*slot});
    return call.done();
}

/// A performance that the presentation ends by clearing the slot's pending byte.
s32 pendingPerformance(ScriptCall& call, u8 slot, auto sendIt)
{
    ScriptMachineState& script = call.kernel.script;
    // The two bytes make three steps: not requested sends, requested and pending waits, and
    // requested but no longer pending finishes. They belong to the slot, not to the instruction.
    if (script.performanceRequested[slot] == 0) {
        // Both bytes are set before the send, so a presentation that finishes during the send can
        // clear the pending one without it being set again afterwards.
        script.performanceRequested[slot] = 1;
        script.performancePending[slot] = 1;
        sendIt();
        return kStay;
    }
    if (script.performancePending[slot] == 1)
        return kStay;
    // Clearing the request lets the next performance on this slot be sent.
    script.performanceRequested[slot] = 0;
    return call.done();
}

s32 actorPerform(ScriptCall& call, u8 op)
{
    // The operands are read again on every call, although only the first call sends them.
    if (!call.read(4))
        return kStay;
    const std::optional<u8> slot = actor(call, 0);
    if (!slot)
        return kStay;
    return pendingPerformance(call, *slot, [&] {
        send(call, op, {*slot, call.operand(1), call.operand(2), call.operand(3)});
    });
}

/// Sends the operation once, then waits while the stage is busy.
s32 sendAndWait(ScriptCall& call, auto sendIt)
{
    // The stage remembers that the operation has gone out. A send that answers false leaves it at
    // 0, so nothing is waited for.
    if (call.stage == 0) {
        if (!sendIt())
            return kStay;
        call.stage = 1;
    }
    // Reached in the same call as the send, so an operation that leaves the stage idle finishes at
    // once.
    return call.kernel.isStageBusy() ? kAgain : call.done();
}

/// The action record about to be queued, cleared as before an action.
void clearActionRecord(BattleKernel& kernel)
{
    resetPerformanceRecord(kernel);
}

} // namespace

s32 eventOpZeroAll(ScriptCall& call)
{
    if (!call.read(1))
        return kStay;
    send(call, Op::Show, {call.operand(0), 2, kBothShown, kBothShown, kBothShown});
    return call.done();
}

s32 eventOpZeroNone(ScriptCall& call)
{
    if (!call.read(1))
        return kStay;
    send(call, Op::Show, {call.operand(0), 2, 0, 0, 0});
    return call.done();
}

s32 eventOpZeroBytes(ScriptCall& call)
{
    std::array<u8, 5> b{};
    for (u32 i = 0; i < b.size(); ++i)
        b[i] = call.byte(1 + i);
    // One test after the loop covers all five reads, and nothing is sent if any of them failed.
    if (call.kernel.failed())
        return kStay;
    // The script's last byte goes first: 1, 2, 3, 4, 9 is sent as 9, 1, 2, 3, 4.
    send(call, Op::Show, {b[4], b[0], b[1], b[2], b[3]});
    return call.done();
}

s32 eventOpOne(ScriptCall& call)
{
    if (!call.read(4))
        return kStay;
    send(call, Op::ShowOne, {call.operand(0), call.operand(1), call.operand(2), call.operand(3)});
    return call.done();
}

// The slot's signal carries the wait. Idle sends the performance, Waiting holds the script, and a
// different value, set from outside this function, leads to the closing operation and a last wait
// for the stage.
s32 performAndWait(ScriptCall& call)
{
    if (!call.read(3))
        return kStay;
    const u16 slot = static_cast<u16>(call.operand(0) - kFirstSlotValue);
    // Operand 243 is slot 0. Anything smaller wraps to a large number, 242 to 65535, so this one
    // test refuses both ends.
    if (slot >= kScriptContextCount) {
        call.kernel.fail(RulesFault::ContextOutOfRange);
        return kStay;
    }
    // This is the performing slot's record, which need not be the one running the script.
    BattleScriptContext& record = call.kernel.script.contexts[slot];
    if (record.signal == BattleScriptContext::Idle) {
        if (!call.kernel.checkCombatant(slot))
            return kStay;
        const u16 mask = targetMask(call.kernel, call.operand(1));
        if (call.kernel.failed())
            return kStay;
        // The signal changes before the send, so an answer given during the send is not
        // overwritten.
        record.signal = BattleScriptContext::Waiting;
        send(call, Op::PerformWaited, {slot, mask, call.operand(2)});
        return kStay;
    }
    if (record.signal == BattleScriptContext::Waiting)
        return kStay;
    // The closing operation goes out once, however many calls the stage then stays busy.
    if (call.stage == 0) {
        send(call, Op::PerformEnd, {});
        call.stage = 1;
    }
    if (call.kernel.isStageBusy())
        return kAgain;
    // Without the return to Idle, the next performance on this slot would be taken as already
    // sent.
    record.signal = BattleScriptContext::Idle;
    return call.done();
}

s32 perform(ScriptCall& call)
{
    if (!call.read(3))
        return kStay;
    const u16 slot = static_cast<u16>(call.operand(0) - kFirstSlotValue);
    const u16 mask = targetMask(call.kernel, call.operand(1));
    // A target that names nobody valid stops the instruction here, before a mask of 0 could be
    // sent as if no target were meant.
    if (call.kernel.failed())
        return kStay;
    send(call, Op::Perform, {slot, mask, call.operand(2)});
    return call.done();
}

s32 animateEventSprite(ScriptCall& call)
{
    call.operands(2);
    // A failed read must not reach spriteRecord, which uses the first operand as an index.
    BattleScriptContext* record = call.kernel.failed() ? nullptr : spriteRecord(call);
    if (!record)
        return kStay;
    // Animating a sprite that is not shown sends nothing and raises no fault; the script just goes
    // on.
    if (record->shown)
        send(call, Op::AnimateSprite, {static_cast<u16>(call.operand(0) + kSpriteRecordBase), call.operand(1)});
    return call.done();
}

s32 openEventSprite(ScriptCall& call)
{
    call.operands(2);
    BattleScriptContext* record = call.kernel.failed() ? nullptr : spriteRecord(call);
    if (!record)
        return kStay;
    // Opening a shown sprite again sends nothing, so its second operand has no effect until the
    // sprite is closed.
    if (!record->shown) {
        send(call, Op::OpenSprite, {static_cast<u16>(call.operand(0) + kSpriteRecordBase), call.operand(1)});
        record->shown = 1;
    }
    return call.done();
}

s32 closeEventSprite(ScriptCall& call)
{
    call.operands(1);
    BattleScriptContext* record = call.kernel.failed() ? nullptr : spriteRecord(call);
    if (!record)
        return kStay;
    // The shown byte keeps opens and closes in pairs: a second close sends nothing and still
    // completes.
    if (record->shown) {
        send(call, Op::CloseSprite, {static_cast<u16>(call.operand(0) + kSpriteRecordBase)});
        record->shown = 0;
    }
    return call.done();
}

s32 closeEventSpriteAndReset(ScriptCall& call)
{
    const s32 result = closeEventSprite(call);
    // The fault is tested, not the result, so the reset also goes out when the sprite was already
    // closed.
    if (call.kernel.failed())
        return result;
    send(call, Op::ResetSprites, {});
    return result;
}

s32 wait(ScriptCall& call)
{
    if (!call.read(1))
        return kStay;
    BattleScriptContext& record = call.record;
    // A timer at 0 could mean not started or run out, and this byte tells the two apart. The
    // operand is doubled, so 30 sets 60; the counting down happens outside this function.
    if (!record.waitTimerRunning) {
        record.waitTimer = static_cast<s16>(2 * call.operand(0));
        record.waitTimerRunning = 1;
    }
    // An operand of 0 passes in the same call that starts the timer.
    if (record.waitTimer != 0)
        return kStay;
    record.waitTimerRunning = 0;
    return call.done();
}

s32 setSongVolume(ScriptCall& call)
{
    if (!call.read(2))
        return kStay;
    // The volume is kept so that muteOrRestoreSong can bring it back; only its low byte is stored.
    call.kernel.script.keptVolume = static_cast<u8>(call.operand(0));
    send(call, Op::SongVolume, {call.operand(0), call.operand(1)});
    return call.done();
}

s32 muteOrRestoreSong(ScriptCall& call)
{
    if (!call.read(1))
        return kStay;
    // Operand 0 restores and any other mutes. Muting leaves the kept volume alone: after a volume
    // of 80, operand 1 sends 0 and operand 0 then sends 80 again.
    send(call, Op::SongVolume, {static_cast<u16>(call.operand(0) == 0 ? call.kernel.script.keptVolume : 0), 0});
    return call.done();
}

s32 eventOpFourteen(ScriptCall& call)
{
    if (!call.read(4))
        return kStay;
    // The last operand is sent as 0 or 1, so a 7 goes out as 1.
    send(call, Op::Fourteen, {call.operand(0), call.operand(1), call.operand(2), u16{call.operand(3) != 0}});
    return call.done();
}

s32 eventOpFifteen(ScriptCall& call)
{
    if (!call.read(3))
        return kStay;
    send(call, Op::Fifteen, {call.operand(0), call.operand(1), u16{call.operand(2) != 0}});
    return call.done();
}

s32 actorOpSixteen(ScriptCall& call)
{
    return actorOp(call, Op::ActorSixteen, 2);
}

s32 actorOpSeventeen(ScriptCall& call)
{
    return actorOp(call, Op::ActorSeventeen, 1);
}

s32 actorOpEighteen(ScriptCall& call)
{
    return actorOp(call, Op::ActorEighteen, 1);
}

s32 actorOpNineteen(ScriptCall& call)
{
    return actorOp(call, Op::ActorNineteen, 1);
}

s32 actorPerformTwenty(ScriptCall& call)
{
    return actorPerform(call, Op::ActorTwenty);
}

s32 actorPerformTwentyOne(ScriptCall& call)
{
    return actorPerform(call, Op::ActorTwentyOne);
}

s32 actionOnTarget(ScriptCall& call)
{
    if (!call.read(4))
        return kStay;
    const std::optional<u8> slot = actor(call, 0);
    if (!slot)
        return kStay;
    BattleKernel& kernel = call.kernel;
    return pendingPerformance(call, *slot, [&] {
        clearActionRecord(kernel);
        const u8 second = kernel.actorSlot(call.operand(1));
        // The second fighter is used as an index into the outcomes just below, so an invalid one
        // stops here.
        if (second >= kCombatantCount) {
            kernel.fail(RulesFault::ActionQueueFull);
            return;
        }
        // The outcome goes into the first unused queue entry without raising the count, and only
        // if there is room. It has to follow clearActionRecord, which prepares that record.
        if (kernel.queueCount < kActionQueueSize)
            kernel.queue[kernel.queueCount].outcomes[second] = static_cast<ActionOutcome>(call.operand(3) & 0xFF);
        send(call, Op::Action, {*slot, second, call.operand(2)});
    });
}

s32 actionAndWait(ScriptCall& call)
{
    // Read on every call, ahead of the stage check, so a failed read stops the wait as well as the
    // send.
    if (!call.read(3))
        return kStay;
    return sendAndWait(call, [&] {
        clearActionRecord(call.kernel);
        const std::optional<u8> slot = actor(call, 0);
        // The second fighter is looked up only if the first was accepted, so a bad first one ends
        // the work at once.
        const std::optional<u8> second = slot ? actor(call, 1) : std::nullopt;
        if (!second)
            return false;
        send(call, Op::ActionWaited, {*slot, *second, call.operand(2)});
        return true;
    });
}

s32 stageOpTwentyFour(ScriptCall& call)
{
    return sendAndWait(call, [&] {
        send(call, Op::StageTwentyFour, {});
        return true;
    });
}

s32 stageOpTwentyFive(ScriptCall& call)
{
    // The operands are read here because the lambda that sends them has no failure check of its
    // own.
    if (!call.read(2))
        return kStay;
    return sendAndWait(call, [&] {
        send(call, Op::StageTwentyFive, {call.operand(0), call.operand(1)});
        return true;
    });
}

s32 eventOpTwentySeven(ScriptCall& call)
{
    send(call, Op::TwentySeven, {0});
    u8& gearState = call.kernel.states[0].gearState;
    // Only the first combatant's state is touched, and only while it is calling; in any other
    // state the operation is sent and the state stays.
    if (gearState == CombatantState::CallingGear)
        gearState = CombatantState::InGear;
    return call.done();
}

s32 eventOpTwentyEight(ScriptCall& call)
{
    send(call, Op::TwentyEight, {});
    return call.done();
}

} // namespace corvath::script_ops
