// The spinning marker models over the battle slots that the HUD's target selection names, with the named slots'
// sprites pulsing, and the colour pulse on the acting slot's sprite.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

class SpriteEngine;
struct SpriteObject;
struct SpriteTask;

class TargetMarkers {
public:
    SpriteEngine* engine = nullptr;
    u16 selection = 0; ///< 11 bits.

    void reset();
    void select(u16 mask, u8 actingSlot, const std::array<SpriteObject*, 11>& slotObjects);
};

} // namespace corvath
