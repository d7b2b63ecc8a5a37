#include "kernel/PlayTime.h"

namespace corvath {
namespace {

/// Only at exactly 60, as in the game: a stored value above that never carries.
void carry(u8& from, u8& to)
{
    if (from == 60) {
        from = 0;
        ++to;
    }
}

} // namespace

void stepPlayTime(PlayTime& time)
{
    if (time.stopped)
        return;
    ++time.frames;
    carry(time.frames, time.seconds);
    carry(time.seconds, time.minutes);
    carry(time.minutes, time.hours);
    time.stopped = time.hours == 100;
}

} // namespace corvath
