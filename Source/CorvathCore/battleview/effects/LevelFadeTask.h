// One of the objects world's three screen tasks: the stage's level tween, which saves the stage's look when it starts
// and restores it when it ends. It runs as a task of the battle's sprite engine until its tween ends.
#pragma once

#include "kernel/geometry/Vector.h"

namespace corvath {

class SpriteEngine;
class StageLookHost;

class LevelFadeTask {
public:
    SpriteEngine* engine = nullptr;
    StageLookHost* look = nullptr;

    void start(s32 level, s32 frames, u8 mode, u8 red, u8 green, u8 blue);
};

} // namespace corvath
