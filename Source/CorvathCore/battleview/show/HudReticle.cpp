/*
 * Moves the reticle one frame at a time. A resting reticle draws its chance of a new move; a
 * moving one adds speed times rate to its signed travel and takes its place from start plus
 * travel. Choosing and stepping both draw from the caller's seed, so the number and order of draws
 * here affect what later users of that seed get.
 */
#include "battleview/show/HudReticle.h"

#include "base/Arithmetic.h"
#include "base/Random.h"

namespace corvath {

namespace {

constexpr std::array<s32, 5> kTargetsX{160, 190, 130, 100, 220};
constexpr std::array<s32, 5> kTargetsY{100, 110, 90, 80, 120};
/// A move starts on draws of this or more, out of 100.
constexpr u8 kMoveChance = 96;
constexpr s32 kFullRate = 256;

} // namespace

void HudReticle::chooseMove(u32& seed)
{
    if (randomInRange(seed, 0, 99) < kMoveChance)
        return;
    const u8 column = randomInRange(seed, 0, 4);
    const u8 row = randomInRange(seed, 0, 4);
    targetX = kTargetsX[column];
    targetY = kTargetsY[row];
    startX = x;
    startY = y;
    // A target sharing either coordinate is dropped and the reticle stays idle, so the divisors
    // below are above zero.
    if (targetX == startX || targetY == startY)
        return;
    negativeX = targetX < startX;
    negativeY = targetY < startY;
    const s32 dx = absolute(targetX - startX), dy = absolute(targetY - startY);
    // From (160, 100) to (190, 110), dx is 30 and dy 10, so rateX is 256 and rateY 10 * 256 / 30 =
    // 85.
    if (dx < dy) {
        rateX = dx * kFullRate / dy;
        rateY = kFullRate;
    } else {
        rateX = kFullRate;
        rateY = dy * kFullRate / dx;
    }
    travelX = travelY = 0;
    speed = randomInRange(seed, 1, 8);
    idle = false;
}

bool HudReticle::hasArrived() const
{
    // The longer axis decides, and it must pass the target: from 160 to 190 at speed 8 the move
    // ends at 192.
    if (rateX == kFullRate) {
        const s32 at = startX + travelX / 256;
        return negativeX ? at < targetX : at > targetX;
    }
    const s32 at = startY + travelY / 256;
    return negativeY ? at < targetY : at > targetY;
}

bool HudReticle::step(u32& seed)
{
    if (idle)
        chooseMove(seed);
    if (idle)
        return false;
    if (speed > 0) {
        travelX += negativeX ? -(speed * rateX) : speed * rateX;
        travelY += negativeY ? -(speed * rateY) : speed * rateY;
    }
    idle = hasArrived();
    x = wrap16(startX + travelX / 256);
    y = wrap16(startY + travelY / 256);
    // The arriving frame still writes its place but draws no digits.
    if (idle)
        return false;
    for (u8& digit : digits)
        digit = randomInRange(seed, 0, 9);
    return true;
}

} // namespace corvath
