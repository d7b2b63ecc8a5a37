// Arithmetic on the variables, the one-bit flags inside them, random numbers and the timer.
#include "fieldscript/instructions/Variables.h"

#include "base/Random.h"
#include "fieldscript/run/Instruction.h"

#include <utility>

namespace corvath {

namespace {

// Computes new values for script variables and writes them back, and runs the timer. Handlers read
// their operands, store the result where an operand points and move the script on; ifFlag instead
// leaves the next place to branch. The operators are plain functions given to the compute and
// changeFlag templates, so withBit and withoutBit serve both a variable's bits and the numbered
// flags. Random numbers come from drawRandom, which draws on a seed held outside the field state.
void setVar(Instruction& in)
{
    in.store(0, in.value(1));
    in.next();
}

template <s32 Value>
void setVarTo(Instruction& in)
{
    in.store(0, Value);
    in.next();
}

template <s32 Step>
void stepVar(Instruction& in)
{
    // Operand 0 is both the source and the destination.
    in.store(0, in.value(0) + Step);
    in.next();
}

/// The first operand becomes `Operation` of itself and the second.
template <s32 (*Operation)(s32, s32)>
void compute(Instruction& in)
{
    const s32 destination = in.value(0);
    in.store(0, Operation(destination, in.value(1)));
    in.next();
}

// clang-format off
s32 sum(s32 a, s32 b) { return a + b; }
s32 difference(s32 a, s32 b) { return a - b; }
s32 product(s32 a, s32 b) { return a * b; }
// Dividing by 0 leaves the variable as it was. Otherwise the result is cut towards zero, so -7 by
// 2 gives -3.
s32 quotient(s32 a, s32 b) { return b == 0 ? a : a / b; }
s32 bitsOfBoth(s32 a, s32 b) { return a & b; }
s32 bitsOfEither(s32 a, s32 b) { return a | b; }
s32 bitsOfOne(s32 a, s32 b) { return a ^ b; }
// With bit 3, a value of 1 becomes 9.
s32 withBit(s32 a, s32 bit) { return a | shiftLeft(1, bit); }
// With bit 3, a value of 9 becomes 1, and a bit that is already clear stays clear.
s32 withoutBit(s32 a, s32 bit) { return a & ~shiftLeft(1, bit); }
// clang-format on

void swapVars(Instruction& in)
{
    // Both places are checked before either is touched, so a bad one leaves the other variable
    // unchanged.
    if (in.requireVariable(in.word(0)) && in.requireVariable(in.word(1)))
        std::swap(in.state.variables.at(in.word(0)), in.state.variables.at(in.word(1)));
    in.next();
}

void random(Instruction& in)
{
    in.store(0, drawRandom(in.state));
    in.next();
}

void randomUpTo(Instruction& in)
{
    const s32 drawn = drawRandom(in.state);
    // The draw is scaled instead of taking a remainder. For an upper limit of 9, a draw of 16384
    // gives 163840 >> 15, which is 5, and 32767 gives 9, so the limit itself can come up.
    in.store(0, drawn * (in.value(1) + 1) >> 15);
    in.next();
}

/// Scripts keep their tables of constants among their instructions.
template <size_t Width>
void readScript(Instruction& in)
{
    in.requireVariable(in.word(1));
    // The sum of base and offset wraps at 16 bits.
    const u16 address = static_cast<u16>(in.word(0) + in.bits(2));
    const ByteSpan bytecode = in.state.map.scriptImage->bytecode();
    // The width is a size_t, so this sum does not wrap: a word read at the last byte is refused.
    if (address + Width > bytecode.size())
        return in.fault(FieldFault::ReadPastBytecode, address);
    // Words are stored low byte first: the bytes 0x34, 0x12 give 0x1234.
    in.store(1, Width == 1 ? bytecode[address] : bytecode[address] | bytecode[address + 1] << 8);
    in.next();
}

void setAcc(Instruction& in)
{
    in.extendBudget(32);
    in.state.variables[FieldVariable::Accumulator] = in.bits(0);
    in.next();
}

void storeAcc(Instruction& in)
{
    in.store(0, in.state.variables[FieldVariable::Accumulator]);
    in.next();
}

/// A flag's number gives a byte address, so two runs of 16 flags share each variable.
struct FlagPlace {
    // Flag 0x123 is bit 3 at address 0x12.
    explicit FlagPlace(u16 flag) : address(flag >> 4), bit(flag & 15) {}

    u32 address;
    s32 bit;
};

void ifFlag(Instruction& in)
{
    const FlagPlace flag(in.word(0));
    // The shift is done before the mask, so branch gets 0 or 1. There is no call to next, because
    // branch settles where the script goes on.
    in.branch(in.readVariable(flag.address) >> flag.bit & 1);
}

template <s32 (*Operation)(s32, s32)>
void changeFlag(Instruction& in)
{
    const FlagPlace flag(in.word(0));
    // The whole variable is read and written back, which keeps its other flags.
    in.writeVariable(flag.address, Operation(in.readVariable(flag.address), flag.bit));
    in.next();
}

void timerStop(Instruction& in)
{
    in.state.clock.timerCounter = 0;
    // The mode comes from a fresh FieldClock, so the starting value is defined in one place.
    in.state.clock.timerMode = FieldClock{}.timerMode;
    in.next();
}

void timerSet(Instruction& in)
{
    const auto [minutes, seconds] = in.values<2, u8>(0);
    // Minutes go in the high byte: 2 minutes 30 seconds are stored as 0x021E.
    in.state.variables[FieldVariable::Timer] = static_cast<u16>(minutes << 8 | seconds);
    // This resets the counter and the mode and also moves the script on, so a second call to next
    // here would be one too many. timerStart has to follow to choose a mode.
    timerStop(in);
}

void timerStart(Instruction& in)
{
    // The counter is left alone, so changing the mode does not restart it.
    in.state.clock.timerMode = in.byte(0);
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::SetVar, setVar},
    {Opcode::SetVarTrue, setVarTo<1>},
    {Opcode::SetVarFalse, setVarTo<0>},
    {Opcode::IncVar, stepVar<1>},
    {Opcode::DecVar, stepVar<-1>},
    {Opcode::AddVar, compute<sum>},
    {Opcode::SubVar, compute<difference>},
    {Opcode::MulVar, compute<product>},
    {Opcode::DivVar, compute<quotient>},
    {Opcode::AndVar, compute<bitsOfBoth>},
    {Opcode::OrVar, compute<bitsOfEither>},
    {Opcode::XorVar, compute<bitsOfOne>},
    {Opcode::SetVarBit, compute<withBit>},
    {Opcode::ClearVarBit, compute<withoutBit>},
    {Opcode::ShiftLeftVar, compute<shiftLeft>},
    {Opcode::ShiftRightVar, compute<shiftRight>},
    {Opcode::SwapVars, swapVars},
    {Opcode::Random, random},
    {Opcode::RandomUpTo, randomUpTo},
    {Opcode::ReadScriptByte, readScript<1>},
    {Opcode::ReadScriptWord, readScript<2>},
    {Opcode::SetAcc, setAcc},
    {Opcode::StoreAcc, storeAcc},
    {Opcode::IfFlag, ifFlag},
    {Opcode::SetFlag, changeFlag<withBit>},
    {Opcode::ClearFlag, changeFlag<withoutBit>},
    {Opcode::TimerSet, timerSet},
    {Opcode::TimerStart, timerStart},
    {Opcode::TimerStop, timerStop},
};

} // namespace

u16 drawRandom(FieldState& state)
{
    // Without a seed each draw is 0, and randomUpTo then gives 0 too.
    return static_cast<u16>(state.links.randomSeed ? nextRandom(*state.links.randomSeed) : 0);
}

HandlerRows variableInstructions()
{
    return kRows;
}

} // namespace corvath
