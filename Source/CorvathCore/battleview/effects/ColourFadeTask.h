// One of the objects world's three screen tasks: the screen's colour fade, which the frame draws as its fade layer. It
// runs as a task of the battle's sprite engine until its tween ends.
#pragma once

#include "battleview/effects/ColourFade.h"
#include "graphics/sprite/SpriteTask.h"

namespace corvath {

class SpriteEngine;

class ColourFadeTask : public SpriteTaskCallback {
public:
    SpriteEngine* engine = nullptr;
    ColourFade fade;

    /// Nothing while the fade is locked.
    void start(s32 frames, u8 kind, u8 red, u8 green, u8 blue, u8 extra);
    bool running() const { return fade.active; }

    void run() override;
    void removed() override {}
};

} // namespace corvath
