// One of the objects world's three screen tasks: the screen shake, whose offsets the camera adds to the frame's view.
// It runs as a task of the battle's sprite engine until its tween ends.
#pragma once

#include "battleview/effects/ShakeTween.h"
#include "graphics/sprite/SpriteTask.h"

namespace corvath {

class SpriteEngine;

class ShakeTask : public SpriteTaskCallback {
public:
    SpriteEngine* engine = nullptr;
    ShakeTween tween;

    void start(const ShortVector& target, s32 frames);

    void run() override;
    void removed() override {}
};

} // namespace corvath
