// What the world map keeps while a battle runs, so that it goes on where it stood when the battle is over.
#pragma once

#include "worldmap/WorldMapState.h"

#include <memory>

namespace corvath {

struct WorldMapKeptState {
    WorldMapTaskSlots tasks{}; ///< every sprite object index -1
    WorldPosition viewFocus{};
    u16 viewFocusFacing = 0;
    s32 period = 0;
    s32 count = 0;
    s32 periodLeft = 0;
    std::array<s16, 16> stepsLeft{};
    std::array<WorldMapTrailEntry, kTrailLength> trail{};
    u16 trailIndex = 0;
    s16 pitch = 0, yaw = 0, roll = 0;
    s32 distance = 0;
    s32 screenCentreY = 0;
    WorldPosition cameraFocus{};
};

} // namespace corvath
