/*
 * Reads sines from a table computed at the first call, and cosines from the same table a quarter
 * turn on. `ratan2` divides the smaller side by the larger, looks the ratio up in the caller's
 * table and mirrors the angle into the right quadrant.
 */
#include "kernel/geometry/Trigonometry.h"

#include "kernel/geometry/Vector.h"

#include <cmath>
#include <numbers>

namespace corvath {
namespace {

std::array<s16, kFullTurn> makeSineTable()
{
    std::array<s16, kFullTurn> table{};
    for (size_t angle = 0; angle < table.size(); ++angle) {
        const double radians = static_cast<double>(angle) * 2.0 * std::numbers::pi / kFullTurn;
        table[angle] = wrap16(std::lround(std::sin(radians) * kFixedOne));
    }
    return table;
}

/// smaller / larger in 1024ths, at most 1024. Where scaling one up would overflow, the other is scaled down.
u32 tangentIndex(u32 smaller, u32 larger)
{
    constexpr int kScaleBits = 10;
    constexpr u32 kBitsThatWouldOverflow = 0x7FE00000;
    return (smaller & kBitsThatWouldOverflow) ? smaller / (larger >> kScaleBits) : (smaller << kScaleBits) / larger;
}

} // namespace

s32 rsin(s32 angle)
{
    static const std::array<s16, kFullTurn> sineTable = makeSineTable();
    // The mask also brings negative angles into the table: -1024 reads entry 3072.
    return sineTable[angle & kAngleMask];
}

s32 rcos(s32 angle)
{
    return rsin(angle + kQuarterTurn);
}

s32 ratan2(s32 y, s32 x, const ArctangentTable& table)
{
    if (x == 0 && y == 0)
        return 0;
    const u32 run = static_cast<u32>(absolute(x));
    const u32 rise = static_cast<u32>(absolute(y));
    // The divisor is never 0, the origin having returned above. For x = -1024 and y = 1024 the
    // acute angle is 512, an eighth of a turn, and the result 2048 - 512 = 1536.
    const s32 acute = rise < run ? table[tangentIndex(rise, run)] : kQuarterTurn - table[tangentIndex(run, rise)];
    const s32 angle = x < 0 ? kHalfTurn - acute : acute;
    return y < 0 ? -angle : angle;
}

} // namespace corvath
