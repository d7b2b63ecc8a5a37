/*
 * Guards the arithmetic, motion pack access and bone lookup that animation code relies on. Each
 * guarded operation tests its operands first; a refused one goes through `raiseFault` and yields
 * zero, null or an empty value, so callers run on without a branch of their own. Pack reads and
 * writes all pass through `checkRead`, and a bone index from a script is resolved by `boneOf`.
 */
#include "gears/runtime/ModelRuntime.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

ModelRuntime::Division ModelRuntime::checkedDivide(s32 dividend, s32 divisor)
{
    // INT32_MIN / -1 is refused along with zero, because 2147483648 does not fit in an s32 and C++
    // leaves that division undefined.
    if (divisor != 0 && (divisor != -1 || dividend != INT32_MIN))
        return {dividend / divisor, dividend % divisor};
    raiseFault("a model's arithmetic divides by zero, which stops the original");
    return {};
}

s32 ModelRuntime::vectorLength(const LongVector& vector)
{
    u64 squares = 0;
    for (size_t axis = 0; axis < 3; ++axis)
        squares += s64{vector[axis]} * vector[axis];
    // A length of 46340 squares to 2147395600 and passes; 46341 squares to 2147488281 and faults.
    if (squares <= INT32_MAX)
        return squareRoot(static_cast<s32>(squares));
    raiseFault("a model's distance has squares past 31 bits, whose root the original takes of a wrapped sum");
    return 0;
}

s32 ModelRuntime::rootDistance(const AnimatedModel& model)
{
    return vectorLength(toLongVector(model.target) - model.root().translation);
}

s32 ModelRuntime::arctangent(s32 y, s32 x)
{
    if (arctangentTable)
        return ratan2(y, x, *arctangentTable);
    raiseFault("the models have no arctangent table");
    return 0;
}

s32 ModelRuntime::crossOnAxis(const LongVector& axis, const LongVector& first, const LongVector& second, s32 scale)
{
    const auto dot = [](const LongVector& a, const LongVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const LongVector normal = crossProductFixed(first, second);
    // The 1 added to the normal's length keeps the divisor above zero when the two vectors are
    // parallel. With an axis of (0, 0, 10) and a normal of (0, 0, 99), this is 15840 / 100 = 158,
    // and a scale of 256 then leaves it at 158. A scale of 0 faults in the second division.
    const s32 along = checkedDivide(dot(axis, normal) << 4, squareRoot(dot(normal, normal)) + 1).quotient;
    return checkedDivide(along << 8, scale).quotient;
}

bool ModelRuntime::checkRead(const MotionCursor& cursor, u32 at, u32 width)
{
    // The order matters: the pointer is tested before it is followed, and the pack is known to be
    // loaded before its bytes are measured.
    if (!cursor.pack || !isMotionPackLoaded(*cursor.pack))
        raiseFault("a model reads a motion pack no longer loaded");
    else if (!spanHolds(cursor.pack->bytes, cursor.offset + at, width))
        raiseFault("a model reads past its motion pack, at ", cursor.offset + at);
    else
        return true;
    return false;
}

u8 ModelRuntime::readPackByte(const MotionCursor& cursor, u32 at)
{
    return checkRead(cursor, at, sizeof(u8)) ? loadAt<u8>(cursor.pack->bytes, cursor.offset + at) : 0;
}

u16 ModelRuntime::readPackHalf(const MotionCursor& cursor, u32 at)
{
    return checkRead(cursor, at, sizeof(u16)) ? loadAt<u16>(cursor.pack->bytes, cursor.offset + at) : 0;
}

ShortVector ModelRuntime::readPackTriple(const MotionCursor& cursor, u32 at)
{
    // Each half is checked by itself, so a triple that runs over the pack's end keeps the
    // components that fit and has 0 for the others.
    return {wrap16(readPackHalf(cursor, at)), wrap16(readPackHalf(cursor, at + 2)),
            wrap16(readPackHalf(cursor, at + 4))};
}

void ModelRuntime::writePackHalf(const MotionCursor& cursor, u32 at, u16 value)
{
    // A write that fails the check is dropped, and only the fault tells of it.
    if (checkRead(cursor, at, sizeof(u16)))
        storeAt<u16>(cursor.pack->bytes, cursor.offset + at, value);
}

std::optional<AnimationHeader> ModelRuntime::readAnimationHeader(const MotionCursor& cursor)
{
    // This one check covers all 24 bytes that the reads and skips below consume, so they need none
    // of their own.
    if (!checkRead(cursor, 0, AnimationHeader::kSize))
        return std::nullopt;
    ByteReader in(cursor.pack->bytes, cursor.offset);
    AnimationHeader header{cursor};
    in.skip(2);
    header.frames = in.read<u16>();
    header.flags = in.read<AnimationFlag>();
    header.isStatic = in.read<u16>() != 0;
    in.skip(4);
    header.boneCount = in.read<u16>();
    header.baseTranslations = in.read<u16>();
    header.travel = in.read<s16>();
    header.eventCount = in.read<u16>();
    header.eventOffset = in.read<u32>();
    return header;
}

ModelBone* ModelRuntime::boneOf(AnimatedModel& model, s32 index)
{
    // Negative indices, `kNoParent` among them, are refused too. The pointer goes into the model's
    // vector and does not outlive a change of its size.
    if (index >= 0 && index < std::ssize(model.bones))
        return &model.bones[index];
    raiseFault("a model's script names bone ", index, ", which its skeleton does not have");
    return nullptr;
}

} // namespace corvath
