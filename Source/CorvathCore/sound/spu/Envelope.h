// The ramp that moves both a voice's ADSR level and a sweeping volume.
#pragma once

#include "sound/spu/SpuRegisters.h"

#include <algorithm>

namespace corvath {

class Envelope {
public:
    struct Shape {
        bool exponential = false;
        bool decreasing = false;
        bool negativePhase = false;
    };

    /// The slowest rate; with it the level never moves.
    static constexpr u32 kStandingRate = 0x7F;

    /// `rate` is a 5-bit shift above a 2-bit step. `standing` says that every bit the register has for it is set.
    Envelope(Shape shape, u32 rate, bool standing);
    Envelope() : Envelope({.decreasing = true}, 0, false) {}

    /// The level one output frame later.
    s32 tick(s32 level)
    {
        const Pace& pace = paceAt(level);
        counter_ += pace.increment;
        if (counter_ < kCounterPeriod)
            return level;
        counter_ = 0;
        const s32 delta = proportional_ ? pace.delta * level >> 15 : pace.delta;
        return std::min(std::max(level + delta, lowest_), highest_);
    }

    /// How many ticks from now leave `level` where it is: the counter does not reach its period before then.
    u32 steadyTicks(s32 level) const
    {
        const s32 increment = paceAt(level).increment;
        return increment > 0 ? static_cast<u32>((kCounterPeriod - 1 - counter_) / increment) : ~u32{0};
    }

    /// As `ticks` calls of `tick` would, where `steadyTicks` allows that many.
    void skipSteady(s32 level, u32 ticks) { counter_ += paceAt(level).increment * static_cast<s32>(ticks); }

    /// Whether a level of 0 stays 0: a fall that stops there.
    bool holdsAtZero() const { return lowest_ == 0 && low_.delta <= 0; }

    /// As `ticks` calls of `tick` at level 0 would, where `holdsAtZero`: only the counter moves.
    void skipAtZero(u32 ticks);

private:
    /// An exponential rise is a linear one that slows down above this level.
    static constexpr s32 kSlowAbove = 0x6000;
    static constexpr s32 kCounterPeriod = 0x8000;

    struct Pace {
        s32 delta;
        s32 increment;
    };

    const Pace& paceAt(s32 level) const { return level > kSlowAbove ? high_ : low_; }

    Pace low_;
    Pace high_;
    s32 lowest_;
    s32 highest_;
    s32 counter_ = 0;
    bool proportional_;
};

/// One side of a voice's volume or of the main volume: fixed, or sweeping.
struct SweptVolume {
    s16 level = 0;
    bool sweeping = false;
    Envelope sweep;

    void write(u16 value);

    void tick()
    {
        if (sweeping)
            level = static_cast<s16>(sweep.tick(level));
    }
};

} // namespace corvath
