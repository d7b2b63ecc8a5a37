/*
 * Steps a 12-bit heading along the shorter arc to its target, drawing from the seed only when the
 * two are exactly half a turn apart.
 */
#include "arena/gears/SkirrowAngles.h"

#include "base/Random.h"

namespace corvath {
namespace {

constexpr s32 kTurn = 4096;
constexpr s32 kHalfTurn = 2048;

bool turnsDownward(s32 current, s32 target, u32& seed)
{
    const s32 gap = (current - target) & (kTurn - 1);
    if (gap == kHalfTurn)
        return (nextRandom(seed) & 1) != 0;
    return gap < kHalfTurn;
}

} // namespace

s32 approachAngle(s32 current, s32 target, s32 step, u32& seed)
{
    if (((current - target) & (kTurn - 1)) == 0)
        return current;
    if (turnsDownward(current, target, seed)) {
        const s32 left = (current - target) & (kTurn - 1);
        return step >= left ? target : current - step;
    }
    const s32 left = (target - current) & (kTurn - 1);
    // Not wrapped: 4000 toward 300 by 256 gives 4256, which the masks still read correctly.
    return step >= left ? target : current + step;
}

} // namespace corvath
