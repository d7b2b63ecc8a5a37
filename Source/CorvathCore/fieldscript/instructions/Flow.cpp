// Ending, jumping, comparing, calling and waiting.
#include "fieldscript/instructions/Flow.h"

namespace corvath {

namespace {

// The script is not advanced. A return with an empty call stack ends here too.
void endThread(Instruction& in)
{
    in.thread().end();
    in.yield();
    in.state.run.runToEnd = false;
}

void jump(Instruction& in)
{
    in.jump();
}

// Some codes are doubles: 7 acts as 1, and 9 as 6. Unknown codes count as a comparison that fails.
bool comparisonHolds(u8 code, s32 a, s32 b)
{
    switch (code) {
    case 0: return a == b;
    case 1:
    case 7: return a != b;
    case 2: return a > b;
    case 3: return a < b;
    case 4: return a >= b;
    case 5: return a <= b;
    case 6:
    case 9: return (a & b) != 0;
    // Holds unless both values are 0.
    case 8: return (a | b) != 0;
    // Holds when b has a bit that a lacks: with a 5, b 6 holds because of bit 1, while b 4 does
    // not.
    case 10: return (b & ~a) != 0;
    default: return false;
    }
}

/// Both sides are widened alike: as the first of them that is a variable is.
std::pair<s32, s32> comparedValues(const Instruction& in)
{
    constexpr u8 kFirstIsConstant = 0x80;
    constexpr u8 kSecondIsConstant = 0x40;
    constexpr u8 kComparesZeros = 0x30;
    const u8 flags = in.flagsByte();
    // Either of the two bits is enough. Two zeros then make codes 0, 4 and 5 hold and all others
    // fail, whatever the operands are.
    if (flags & kComparesZeros)
        return {0, 0};

    const u16 a = in.bits(0);
    const u16 b = in.bits(1);
    const bool hasVariable = !(flags & kFirstIsConstant) || !(flags & kSecondIsConstant);
    // The first operand decides unless it is a constant; then the second does. It matters for
    // 0xFFFF, which is 65535 beside an unsigned variable and -1 otherwise.
    const u16 deciding = in.word(flags & kFirstIsConstant ? 1 : 0);
    // The order of the tests matters: the script image is asked only about a variable's address
    // below the limit. Two constants are always taken as signed.
    if (hasVariable && deciding < kVariableAddressLimit && in.state.map.scriptImage->isUnsignedVariable(deciding))
        return {a, b};
    return {static_cast<s16>(a), static_cast<s16>(b)};
}

void compare(Instruction& in)
{
    const auto [a, b] = comparedValues(in);
    in.branch(comparisonHolds(in.flagsByte() & kComparisonMask, a, b));
}

s32 accumulator(const Instruction& in)
{
    return in.readVariable(static_cast<u32>(FieldVariable::Accumulator));
}

void ifAccLess(Instruction& in)
{
    in.branch(accumulator(in) < in.value(0));
}

void ifAccGreater(Instruction& in)
{
    in.branch(accumulator(in) > in.value(0));
}

void ifAccEqual(Instruction& in)
{
    in.branch(accumulator(in) == in.value(0));
}

// With a full call stack the script stays on the call and tries again later, whereas
// callIfLeaderInArea passes on to the next instruction.
void call(Instruction& in)
{
    if (!tryCall(in))
        in.yield();
}

void returnFromCall(Instruction& in)
{
    // A return without a call ends the thread; this test also keeps the depth from falling below
    // 0.
    if (in.actor.callDepth == 0)
        endThread(in);
    else
        in.actor.pc = in.actor.returnStack[--in.actor.callDepth];
}

/// The counter is a byte, so the ticks count modulo 256.
void wait(Instruction& in)
{
    u8& counter = in.thread().counter;
    // A counter of 0 means that the wait has not begun, so the operand is loaded. A value of 3
    // leaves 3, 2, 1 and 0 on successive runs, and the script moves on in the fourth. Both 0 and
    // 256 load 0 and pass after one run.
    counter = static_cast<u8>(counter != 0 ? counter - 1 : in.value(0));
    if (counter == 0)
        in.next();
    in.yield();
}

void jumpTable(Instruction& in)
{
    // The operand counts jump instructions that stand directly behind this one: 0 runs the first,
    // 1 the second. It is not checked against their number, so the script must keep it in range.
    in.actor.pc = static_cast<u16>(in.nextPc() + kJumpLength * in.bits(0));
}

void yield(Instruction& in)
{
    in.yield();
    in.next();
}

void extendBudget(Instruction& in)
{
    in.extendBudget(32);
    in.next();
}

void doNothing(Instruction& in)
{
    in.next();
}

/// Runs again and again, until each tick's budget is spent.
void hang(Instruction&) {}

/// The game steps over the prefix and then does nothing, so the second byte is run as a main instruction.
void runSecondByte(Instruction& in)
{
    ++in.actor.pc;
}

constexpr HandlerRow kRows[] = {
    {Opcode::End, endThread},
    {Opcode::Jump, jump},
    {Opcode::If, compare},
    {Opcode::IfAccLess, ifAccLess},
    {Opcode::IfAccGreater, ifAccGreater},
    {Opcode::IfAccEqual, ifAccEqual},
    {Opcode::Call, call},
    {Opcode::CallSkip2, call},
    {Opcode::Return, returnFromCall},
    {Opcode::Wait, wait},
    {Opcode::JumpTable, jumpTable},
    {Opcode::Yield, yield},
    {Opcode::ExtendBudget, extendBudget},
    {Opcode::Nop0E, doNothing},
    {Opcode::Nop0F, doNothing},
    {Opcode::Nop13, doNothing},
    {Opcode::NopFD, doNothing},
    {Opcode::NopFF, doNothing},
    {Opcode::DebugPrintVar, doNothing},
    {Opcode::NopWord, doNothing},
    {Opcode::Hang, hang},
    {Opcode::Hang2, hang},
    {Opcode::EndExt, runSecondByte},
    {Opcode::Invalid78, runSecondByte},
    {Opcode::Invalid79, runSecondByte},
    {Opcode::Invalid7A, runSecondByte},
    {Opcode::Invalid7B, runSecondByte},
    {Opcode::Invalid7C, runSecondByte},
    {Opcode::Invalid7D, runSecondByte},
    {Opcode::Invalid7E, runSecondByte},
};

} // namespace

// On false nothing has changed, and the caller chooses between waiting and going on. On true the
// script has already moved, so the caller must not advance it.
bool tryCall(Instruction& in)
{
    if (in.actor.callDepth >= FieldActor::kMaxCallDepth)
        return false;
    // The return address has to be taken before the jump, which changes the place it is worked out
    // from.
    in.actor.returnStack[in.actor.callDepth++] = in.nextPc();
    in.jump();
    return true;
}

HandlerRows flowInstructions()
{
    return kRows;
}

} // namespace corvath
