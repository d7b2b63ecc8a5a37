// Turns the time that has passed into the console's vertical blanks.
#pragma once

#include "base/Types.h"

namespace corvath {

/// In seconds: 59.8173 to the second.
constexpr double kVblankPeriod = 0.01671756233450527;

struct FramePacer {
    double period = kVblankPeriod;
    /// Seconds that have not made a vertical blank yet; below `period`.
    double remainder = 0;
};

/// How many vertical blanks to run now. Those beyond four for each unit of speed are lost, so that a long stall
/// slows the game down and does not make it race afterwards.
s32 stepFramePacer(FramePacer& pacer, double elapsedSeconds, double speed);

} // namespace corvath
