// The field's gears: the module that holds the models of a map's gear slots, set up at map entry and kept in step
// with the gear actors.
#pragma once

#include "base/Result.h"
#include "gears/packs/GearModelPack.h"

namespace corvath {

struct FieldState;

/// Each slot's texture and colours lie in VRAM by its number and the bank that the map's scripts chose for it.
ModelVramPlace gearSlotVramPlace(const FieldState& state, u32 slot);

} // namespace corvath
