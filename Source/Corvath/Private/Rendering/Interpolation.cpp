#include "Rendering/Interpolation.h"

#include "kernel/runner/FramePacer.h"
#include "kernel/runner/ProgramRunner.h"

#include <algorithm>

namespace corvath {

float InterpolationFraction(const ProgramRunner& runner, const FramePacer& pacer, size_t queuedSamples)
{
    if (runner.state() == RunnerState::Stopped)
        return 1;
    const float vblanks = static_cast<float>(pacer.remainder / pacer.period) + static_cast<float>(queuedSamples);
    const float fraction = vblanks / static_cast<float>(runner.vblanksPerFrame());
    // Written so that a quotient that is not a number gives 1.
    return fraction < 1 ? std::max(fraction, 0.0f) : 1;
}

} // namespace corvath
