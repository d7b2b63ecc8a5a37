// The console's trigonometry and distances, on script variables.
#include "field/actors/ActorMovement.h"
#include "fieldscript/run/MoveHelpers.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

// Each handler reads its operands, works out a sine or cosine multiple, an angle, a distance or a
// pair of ratios, and stores the result in script variables. The sine and cosine share one
// template, and so do the distances in two and three dimensions. The handlers keep no state of
// their own. The script advances after the store, so a distance whose length cannot be had leaves
// both undone.
template <s32 (*Function)(s32)>
void timesRadius(Instruction& in)
{
    const s32 factor = Function(in.bits(1));
    in.store(0, factor * in.value(2) >> kFixedShift);
    in.next();
}

void arctangent(Instruction& in)
{
    const s32 y = in.value(1);
    in.store(0, ratan2(y, in.value(2), *in.state.links.atanTable));
    in.next();
}

void turnAngleToward(Instruction& in)
{
    const s32 angle = in.bits(1);
    const s32 target = in.bits(2);
    in.store(0, turnToward(angle, target, in.bits(3)));
    in.next();
}

/// Between two points of so many coordinates, which follow the destination.
template <size_t Axes>
void distance(Instruction& in)
{
    LongVector apart;
    // The first point is operands 1 to Axes and the second the next Axes: 1, 2 and 3, 4 on the
    // plane.
    for (size_t axis = 0; axis < Axes; ++axis)
        apart[axis] = -in.value(1 + axis);
    for (size_t axis = 0; axis < Axes; ++axis)
        apart[axis] += in.value(1 + Axes + axis);
    if (const std::optional<s32> length = vectorLength(in.state, apart.x, apart.y, apart.z)) {
        in.store(0, *length);
        in.next();
    }
}

/// Two sums at once, their operands taking turns: factors, divisors, numerators, destinations.
void scaleRatio2(Instruction& in)
{
    for (size_t k = 0; k < 2; ++k) {
        const s32 factor = in.value(k);
        const s32 divisor = in.value(2 + k);
        // The numerator becomes 16.16 before the division, so the fraction survives until the last
        // shift: 10 * (1 << 16) / 4 is 163840, which stores 2.
        in.store(6 + k, factor * divide(in.signedBits(4 + k) << 16, divisor) >> 16);
    }
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::Sin, timesRadius<rsin>},           {Opcode::Cos, timesRadius<rcos>},  {Opcode::Atan2, arctangent},
    {Opcode::TurnAngleToward, turnAngleToward}, {Opcode::Distance2D, distance<2>}, {Opcode::Distance3D, distance<3>},
    {Opcode::ScaleRatio2, scaleRatio2},
};

} // namespace

HandlerRows angleInstructions()
{
    return kRows;
}

} // namespace corvath
