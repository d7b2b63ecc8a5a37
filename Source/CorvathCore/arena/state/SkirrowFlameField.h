// The flames that burn behind the arena's menus: a field of cells fed with random heat at the bottom, each cell the
// cooled mean of those below it, whose low bytes make the flame picture.
#pragma once

#include "base/Types.h"

namespace corvath {

struct SkirrowFlames;

/// One step of the flames on the kernel's random seed; nothing while the field is off.
void tickSkirrowFlames(SkirrowFlames& flames, u32& seed);

} // namespace corvath
