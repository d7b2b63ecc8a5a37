// The three screen tasks: each is listed among the sprite engine's tasks while its tween runs.
#include "battleview/BattleServices.h"
#include "battleview/effects/ColourFadeTask.h"
#include "battleview/effects/LevelFadeTask.h"
#include "battleview/effects/ShakeTask.h"
#include "battleview/stage/StageLook.h"
#include "graphics/sprite/SpriteEngine.h"

namespace corvath {

void ColourFadeTask::start(s32 frames, u8 kind, u8 red, u8 green, u8 blue, u8 extra)
{
    if (fade.locked)
        return;
    // The task is listed only when no fade is running, so a restart in mid-fade does not list it
    // twice. The flag has to be read before startColourFade can change it.
    if (!fade.active) {
        engine->addTask(*this, nullptr);
        engine->unmarkTasks(*this);
    }
    startColourFade(fade, frames, kind, red, green, blue, extra);
    if (!fade.active)
        engine->removeTask(*this);
}

void ColourFadeTask::run()
{
    stepColourFade(fade);
    if (!fade.active)
        engine->removeTask(*this);
}

void ShakeTask::start(const ShortVector& target, s32 frames)
{
    if (!tween.active)
        engine->addTask(*this, nullptr);
    tween.start(target, frames);
    // A shake toward zero over 0 steps ends inside tween.start, so the task must leave the list
    // here instead of waiting for a run.
    if (!tween.active)
        engine->removeTask(*this);
}

void ShakeTask::run()
{
    tween.step();
    if (!tween.active)
        engine->removeTask(*this);
}

void LevelFadeTask::start(s32 level, s32 frames, u8 mode, u8 red, u8 green, u8 blue)
{
    if (!layers)
        return;
    if (!tween.active)
        engine->addTask(*this, nullptr);
    const bool fresh = tween.start(*layers, static_cast<s16>(level), frames, mode, red, green, blue);
    // Lighting starts before the check below, so a fade that ends within its own start still calls
    // startStageLighting before endStageLighting.
    if (fresh && look)
        look->startStageLighting();
    if (!tween.active)
        stop();
}

void LevelFadeTask::run()
{
    if (!tween.step())
        stop();
}

// Shared by start and run, so both ways of ending leave the task list and end the stage lighting.
void LevelFadeTask::stop()
{
    engine->removeTask(*this);
    if (look)
        look->endStageLighting();
}

} // namespace corvath
