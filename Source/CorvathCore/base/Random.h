// The game's random numbers: the classic linear congruential generator, on a seed that the caller owns.
#pragma once

#include "base/Types.h"

namespace corvath {

/// Steps the seed and gives its bits 16 to 30.
constexpr s32 nextRandom(u32& seed)
{
    seed = seed * 1103515245u + 12345u;
    return static_cast<s32>((seed >> 16) & 0x7FFF);
}

/// A byte from `low` to `high`. The seed is not stepped when the bounds leave no choice. Bounds in the wrong
/// order count upward from `low`, as in the released game.
constexpr u8 randomInRange(u32& seed, u8 low, u8 high)
{
    if (low == 255 || low == high)
        return low;
    if (high == 0)
        return 0;
    const s32 byte = nextRandom(seed) & 0xFF;
    const s32 span = high - low + 1;
    return static_cast<u8>(low + (span == 0 ? byte : byte % span));
}

/// A word from `low` to `high`, one draw of 0 to 32767 reduced to the range. The seed is not stepped when the
/// bounds leave no choice.
constexpr u16 randomWordInRange(u32& seed, u16 low, u16 high)
{
    if (low == high || low == 0xFFFF)
        return low;
    if (high == 0)
        return 0;
    const s32 draw = nextRandom(seed);
    const s32 span = s32{high} - low + 1;
    if (span > 65535 || span == 0)
        return static_cast<u16>(draw);
    return static_cast<u16>(low + draw % span);
}

} // namespace corvath
