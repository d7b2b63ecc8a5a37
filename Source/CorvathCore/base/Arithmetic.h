// Integer arithmetic as the console's processor does it, defined for every input. Sums and products need no
// helper: the whole project is built with -fwrapv.
#pragma once

#include "base/Types.h"

#include <limits>

namespace corvath {

/// The low bits of a value, as a store to a narrower field keeps them.
constexpr s8 wrap8(s64 value)
{
    return static_cast<s8>(value);
}

constexpr s16 wrap16(s64 value)
{
    return static_cast<s16>(value);
}

constexpr s32 wrap32(s64 value)
{
    return static_cast<s32>(value);
}

/// The nearest value that `T` can hold.
template <typename T>
constexpr T saturate(s64 value)
{
    constexpr s64 kLowest = std::numeric_limits<T>::min();
    constexpr s64 kHighest = std::numeric_limits<T>::max();
    return static_cast<T>(value < kLowest ? kLowest : value > kHighest ? kHighest : value);
}

/// The low `bits` bits (1 to 32) as a two's complement number.
constexpr s32 signExtend(u32 value, int bits)
{
    return static_cast<s32>(value << (32 - bits)) >> (32 - bits);
}

/// `width` bits (at most 32) from bit `first` up.
constexpr u32 bitField(u32 word, int first, int width)
{
    return static_cast<u32>((u64{word} >> first) & ((u64{1} << width) - 1));
}

/// `word` with that field replaced by the low bits of `value`.
constexpr u32 withBitField(u32 word, int first, int width, u32 value)
{
    const u32 mask = static_cast<u32>(((u64{1} << width) - 1) << first);
    return (word & ~mask) | ((value << first) & mask);
}

/// A field that a format packs into a word: `width` bits from bit `first` up.
struct BitRange {
    int first;
    int width;

    constexpr u32 mask() const { return withBitField(0, first, width, ~0u); }
    constexpr u32 of(u32 word) const { return bitField(word, first, width); }
    constexpr u32 with(u32 word, u32 value) const { return withBitField(word, first, width, value); }
};

/// The processor takes a shift count modulo 32.
constexpr s32 shiftLeft(s32 value, s32 count)
{
    return static_cast<s32>(static_cast<u32>(value) << (count & 31));
}

constexpr s32 shiftRight(s32 value, s32 count)
{
    return value >> (count & 31);
}

constexpr u32 shiftRightLogical(u32 value, s32 count)
{
    return value >> (count & 31);
}

/// Rounds toward zero and never traps: by zero it gives -1 (1 for a negative dividend), and the lowest value
/// divided by -1 stays what it is.
constexpr s32 divide(s32 dividend, s32 divisor)
{
    if (divisor == 0)
        return dividend < 0 ? 1 : -1;
    return wrap32(s64{dividend} / divisor);
}

/// What `divide` leaves: it has the dividend's sign, and by zero it is the dividend.
constexpr s32 divideRemainder(s32 dividend, s32 divisor)
{
    return divisor == 0 ? dividend : wrap32(s64{dividend} % divisor);
}

/// By zero it gives all ones.
constexpr u32 divideUnsigned(u32 dividend, u32 divisor)
{
    return divisor == 0 ? ~u32{0} : dividend / divisor;
}

/// The lowest value stays what it is.
constexpr s32 absolute(s32 value)
{
    return wrap32(value < 0 ? -s64{value} : value);
}

constexpr u64 divideRoundingUp(u64 value, u64 divisor)
{
    return value / divisor + (value % divisor != 0);
}

constexpr u64 roundUp(u64 value, u64 multiple)
{
    return divideRoundingUp(value, multiple) * multiple;
}

} // namespace corvath
