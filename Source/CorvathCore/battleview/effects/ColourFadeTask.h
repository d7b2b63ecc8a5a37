// One of the objects world's three screen tasks: the screen's colour fade, which the frame draws as its fade layer. It
// runs as a task of the battle's sprite engine until its tween ends.
#pragma once

#include "kernel/geometry/Vector.h"

namespace corvath {

class SpriteEngine;

class ColourFadeTask {
public:
    SpriteEngine* engine = nullptr;

    void start(s32 frames, u8 kind, u8 red, u8 green, u8 blue, u8 extra);
};

} // namespace corvath
