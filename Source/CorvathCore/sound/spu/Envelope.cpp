/*
 * Turns a rate and shape into a step and a counter increment once, so that each tick only adds and
 * compares.
 */
#include "sound/spu/Envelope.h"

namespace corvath {

Envelope::Envelope(Shape shape, u32 rate, bool standing)
    : lowest_(shape.decreasing && !shape.negativePhase ? 0 : -0x8000),
      highest_(shape.decreasing && shape.negativePhase ? 0 : 0x7FFF),
      proportional_(shape.exponential && shape.decreasing)
{
    const s32 shift = static_cast<s32>(rate >> 2);
    const s32 step = static_cast<s32>(rate & 3);
    // A shift below 11 enlarges the step; one above 11 makes the counter slower. A linear rise at
    // rate 53 has shift 13 and step 1: it adds 6 on every fourth tick.
    low_.delta = (shape.decreasing == shape.negativePhase ? 7 - step : step - 8) << std::max(0, 11 - shift);
    low_.increment = kCounterPeriod >> std::max(0, shift - 11);

    high_ = low_;
    // Above the threshold the rise is four times slower. Below shift 10 the step divides by 4
    // exactly; at 10 it only halves exactly, so the counter halves too; beyond that only the
    // counter slows.
    if (shape.exponential && !shape.decreasing) {
        if (shift < 10)
            high_.delta >>= 2;
        else if (shift == 10)
            high_ = {low_.delta >> 1, kCounterPeriod / 2};
        else
            high_.increment >>= 2;
    }

    if (!standing) {
        low_.increment = std::max(low_.increment, 1);
        high_.increment = std::max(high_.increment, 1);
    }
}

void Envelope::skipAtZero(u32 ticks)
{
    const s64 increment = low_.increment;
    const s64 climbed = counter_ + ticks * increment;
    if (climbed < kCounterPeriod) {
        counter_ = static_cast<s32>(climbed);
        return;
    }
    // The counter climbs to its period, starts again from 0, and climbs in the same steps each time.
    const s64 toFirstReset = (kCounterPeriod - counter_ + increment - 1) / increment;
    const s64 period = (kCounterPeriod + increment - 1) / increment;
    // With counter 0x4000, increment 0x2000 and 7 ticks, the first reset takes 2 and a period 4,
    // which leaves one tick: 0x2000.
    counter_ = static_cast<s32>((ticks - toFirstReset) % period * increment);
}

void SweptVolume::write(u16 value)
{
    sweeping = spu::kSweeping.of(value);
    if (!sweeping) {
        // Doubling makes bit 14 the sign: 0x3FFF gives 32,766 and 0x4000 gives -32,768.
        level = wrap16(value * 2);
        return;
    }
    const u32 rate = spu::kSweepRate.of(value);
    // The level is kept, so the sweep sets out from the present volume.
    sweep = Envelope({.exponential = spu::kSweepExponential.of(value) != 0,
                      .decreasing = spu::kSweepDecreasing.of(value) != 0,
                      .negativePhase = spu::kSweepNegativePhase.of(value) != 0},
                     rate, rate == Envelope::kStandingRate);
}

} // namespace corvath
