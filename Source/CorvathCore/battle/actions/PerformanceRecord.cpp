/*
 * Gives the byte at an offset of a 72-byte layout, low byte of each word first, whatever the
 * record's layout in memory. The range tests run in ascending order, each relying on the earlier
 * ones having returned; offsets past 71 give no value.
 */
#include "battle/actions/PerformanceRecord.h"

namespace corvath {

namespace {

template <typename Word>
u8 byteOf(const Word& word, u32 n)
{
    return static_cast<u8>(static_cast<u32>(word) >> (8 * n));
}

template <typename Array>
u8 byteOfArray(const Array& words, u32 n)
{
    constexpr u32 width = sizeof(words[0]);
    // With two-byte words, offset 5 is word 2, byte 1, its high half.
    return byteOf(words[n / width], n % width);
}

} // namespace

std::optional<u8> PerformanceRecord::gameByte(u32 n) const
{
    if (n < 22)
        return byteOfArray(amounts, n);
    if (n < 24)
        return byteOf(targetMask, n - 22);
    if (n < 35)
        return static_cast<u8>(outcomes[n - 24]);
    if (n == 35)
        return actor;
    if (n < 58)
        return byteOfArray(shownAmounts, n - 36);
    if (n < 60)
        return byteOf(parameter, n - 58);
    if (n < 71)
        return static_cast<u8>(shownKinds[n - 60]);
    if (n == 71)
        return performance;
    return std::nullopt;
}

} // namespace corvath
