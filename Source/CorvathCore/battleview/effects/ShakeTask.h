// One of the objects world's three screen tasks: the screen shake, whose offsets the camera adds to the frame's view.
// It runs as a task of the battle's sprite engine until its tween ends.
#pragma once

#include "kernel/geometry/Vector.h"

namespace corvath {

class SpriteEngine;

class ShakeTask {
public:
    SpriteEngine* engine = nullptr;

    void start(const ShortVector& target, s32 frames);
};

} // namespace corvath
