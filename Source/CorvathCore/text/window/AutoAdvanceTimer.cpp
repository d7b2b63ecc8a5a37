/*
 * Adds up frames while counting, until a base time plus a share for each glyph has passed; a call
 * that does not count sets the timer back to 0.
 */
#include "text/window/AutoAdvanceTimer.h"

#include <algorithm>

namespace corvath {
namespace {

// Ten glyphs at Normal need 90 + 4 * 10 = 130 frames.
s32 readingFrames(AutoAdvance mode, s32 glyphs)
{
    switch (mode) {
    case AutoAdvance::Slow: return 120 + 5 * glyphs;
    case AutoAdvance::Normal: return 90 + 4 * glyphs;
    case AutoAdvance::Fast: return 60 + 3 * glyphs;
    default: return 0;
    }
}

} // namespace

bool stepAutoAdvance(s32& timer, AutoAdvance mode, bool active, s32 glyphCount, s32 frames)
{
    const bool counting = active && mode != AutoAdvance::Off;
    timer = counting ? timer + std::max(frames, 1) : 0;
    if (!counting || timer < readingFrames(mode, std::max(glyphCount, 0)))
        return false;
    timer = 0;
    return true;
}

} // namespace corvath
