// A 16.16 value that can travel to a target over a number of ticks.
#pragma once

#include "base/Arithmetic.h"

namespace corvath {

struct Fade {
    s32 value = 0;
    s32 step = 0;
    u16 ticks = 0;
    s16 target = 0;

    static Fade at(s32 whole) { return {.value = whole << 16, .target = wrap16(whole)}; }
    s32 whole() const { return value >> 16; }

    /// Sets out for `to`, unless the value is there. With no ticks it is there at once.
    void slide(s32 to, s32 count) { start(to, count, 0); }

    /// As `slide`, but the step drops its low eight bits, so that the widest distance fits.
    void slideCoarsely(s32 to, s32 count) { start(to, count, 8); }

    /// Whether it moved.
    bool advance()
    {
        if (ticks == 0)
            return false;
        value = --ticks == 0 ? target << 16 : value + step;
        return true;
    }

private:
    void start(s32 to, s32 count, int droppedBits)
    {
        target = wrap16(to);
        if (count == 0) {
            *this = at(to);
        } else if (const s32 distance = (to << (16 - droppedBits)) - (value >> droppedBits); distance != 0) {
            ticks = static_cast<u16>(count);
            step = divide(distance, count) << droppedBits;
        }
    }
};

} // namespace corvath
