// One of the objects world's three screen tasks: the stage's level tween, which saves the stage's look when it starts
// and restores it when it ends. It runs as a task of the battle's sprite engine until its tween ends.
#pragma once

#include "battleview/effects/LevelTween.h"
#include "graphics/sprite/SpriteTask.h"

namespace corvath {

class SpriteEngine;
class StageEffectServices;
struct StageTintLayers;

class LevelFadeTask : public SpriteTaskCallback {
public:
    SpriteEngine* engine = nullptr;
    StageEffectServices* look = nullptr;
    StageTintLayers* layers = nullptr; ///< The stage look block the tween writes.
    LevelTween tween;

    void start(s32 level, s32 frames, u8 mode, u8 red, u8 green, u8 blue);

    void run() override;
    void removed() override {}

private:
    void stop();
};

} // namespace corvath
