// Drawing between two of the core's frames.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FramePacer;
class ProgramRunner;

/// How far the console's time has come from the last core frame (0) to the next (1). `queuedSamples` counts the
/// vertical blanks that are waiting for that frame.
float InterpolationFraction(const ProgramRunner& runner, const FramePacer& pacer, size_t queuedSamples);

/// A value that has not changed stays exactly as it is.
constexpr float Blend(float previous, float current, float fraction)
{
    return previous + (current - previous) * fraction;
}

} // namespace corvath
