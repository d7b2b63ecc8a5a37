// Where each gear model's polygons lie in the frame's list of them: the shadow first, then its parts in order, so
// that every model and every part owns one run of polygons.
#pragma once

#include "field/gears/GearFrame.h"

namespace corvath {

class GearModule;

/// Model numbers count from `base` by slot.
std::vector<GearTextureUse> listGearTextureUses(const GearModule& module, s32 base);

} // namespace corvath
