// The sprite instructions that compute. The first operand names both an input and the place of the result.
#include "graphics/sprite/SpriteInstruction.h"

namespace corvath {

namespace {

using In = const SpriteInstruction&;

/// No result means a division by zero.
using Value = std::optional<s32>;
using Operation = Value (*)(s32 first, s32 second);

// Operands arrive as bytes from 0 to 255 and are summed in 32 bits. `store` keeps the low byte, so
// 200 + 100 = 300 ends up as 44.
Value add(s32 first, s32 second)
{
    return first + second;
}
Value multiply(s32 first, s32 second)
{
    return first * second;
}
// Both operands count as unsigned when they come from `withVariable`.
Value quotient(s32 first, s32 second)
{
    return second == 0 ? Value() : first / second;
}
// Only the divisor is signed: 200 divided by the byte 0xFE, which is -2, gives -100 and is stored
// as 156.
Value signedQuotient(s32 first, s32 second)
{
    return quotient(first, wrap8(second));
}
Value shiftedLeft(s32 first, s32 second)
{
    return shiftLeft(first, second);
}
Value shiftedRight(s32 first, s32 second)
{
    return shiftRight(first, second);
}
// The byte 0xF0 goes in as -16, whereas `shiftedRight` takes its word as a value from 0 to 65,535.
Value signedShiftedRight(s32 first, s32 second)
{
    return shiftRight(wrap8(first), second);
}
// The old value is ignored, but the callers still read it first, so a destination that cannot be
// read stops the instruction.
Value replace(s32, s32 second)
{
    return second;
}

// An empty result goes to `require` as a failure and nothing is written.
void store(In in, Value result)
{
    if (in.require(result.has_value()))
        in.engine.storeResult(in.object, in.byte(0), static_cast<u8>(*result));
}

// Both operands are read before anything is stored, so an instruction with a bad operand leaves
// the destination as it was.
template <Operation operation>
void withVariable(In in)
{
    const std::optional<u8> first = in.engine.readOperand(in.object, in.byte(0));
    const std::optional<u8> second = in.engine.readOperand(in.object, in.byte(1));
    if (first && second)
        store(in, operation(*first, *second));
}

template <Operation operation>
void withImmediate(In in)
{
    if (const std::optional<u8> first = in.engine.readOperand(in.object, in.byte(0)))
        store(in, operation(*first, in.byte(1)));
}

// The word lies low byte first. 0x0180 shifted left by 1 is 0x0300, stored as 0x00 and then 0x03.
template <Operation operation>
void onWord(In in)
{
    const std::optional<u8> low = in.engine.readOperand(in.object, in.byte(0));
    const std::optional<u8> high = in.engine.readOperand(in.object, in.byte(0), 1);
    if (!low || !high)
        return;
    // The result is taken without a check, so only operations that always have one may be used
    // here, never `quotient`. With `replace` the immediate is a single byte, so the high byte
    // becomes 0.
    const s32 result = *operation(*low | *high << 8, in.byte(1));
    // The high byte is written only after the low one was accepted.
    if (in.engine.storeResult(in.object, in.byte(0), static_cast<u8>(result)))
        in.engine.storeResult(in.object, in.byte(0), static_cast<u8>(result >> 8), 1);
}

/// The game has one sum and one quotient under several numbers.
constexpr SpriteHandler kHandlers[] = {
    {SpriteOp::Add, withVariable<add>},
    {SpriteOp::Add2, withVariable<add>},
    {SpriteOp::Add3, withVariable<add>},
    {SpriteOp::Add4, withVariable<add>},
    {SpriteOp::Multiply, withVariable<multiply>},
    {SpriteOp::Divide, withVariable<quotient>},
    {SpriteOp::Divide2, withVariable<quotient>},
    {SpriteOp::AddImmediate, withImmediate<add>},
    {SpriteOp::MultiplyImmediate, withImmediate<multiply>},
    {SpriteOp::DivideImmediate, withImmediate<signedQuotient>},
    {SpriteOp::ShiftLeft, withImmediate<shiftedLeft>},
    {SpriteOp::ShiftRight, withImmediate<signedShiftedRight>},
    {SpriteOp::SetByte, withImmediate<replace>},
    {SpriteOp::SetRandom, [](In in) { store(in, in.randomBelow(in.byte(1))); }},
    {SpriteOp::ShiftWordLeft, onWord<shiftedLeft>},
    {SpriteOp::ShiftWordRight, onWord<shiftedRight>},
    {SpriteOp::SetWord, onWord<replace>},
};

} // namespace

std::span<const SpriteHandler> spriteArithmeticHandlers()
{
    return kHandlers;
}

} // namespace corvath
