// Turning a heading toward another by a step at a time, the shorter way round; a heading exactly opposite its target
// turns whichever way a random draw says.
#pragma once

#include "base/Types.h"

namespace corvath {

/// `current` moved `step` toward `target` (12-bit angles), or `target` once the step would pass it.
s32 approachAngle(s32 current, s32 target, s32 step, u32& seed);

} // namespace corvath
