// A sprite that a sequence of the object slots spawns for a battle slot, pinned to a bone of a model or loose.
#pragma once

#include "kernel/geometry/Vector.h"

namespace corvath {

struct SlotSpriteSpawn {
    u8 scriptReference = 0; ///< 0 the common effects' sprite, 1 the other sprite.
    s32 entry = 0;
    ShortVector placement{};
    s16 angle = 0; ///< Move direction and facing.
    s16 scale = 0;
    u8 objectSlot = 0;
    u8 bone = 0;
    u8 attach = 0; ///< 1 pins the sprite.
    ShortVector point{};
    u8 useGround = 0;
};

} // namespace corvath
