/*
 * Gives the cutscene routines their shared operations on the world map state: the cutscene point,
 * sound, the place to enter next, the fade, random draws and small value helpers. The point is
 * kept in the state's start position, so reading and moving it work on the same three words. Sound
 * is optional, and without it the sound calls do nothing.
 */
#include "worldmap/cutscenes/CutsceneOperations.h"

#include "base/Random.h"
#include "kernel/state/GameState.h"
#include "worldmap/GameWords.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"
#include "worldmap/sound/WorldMapSound.h"

#include <cstdlib>

namespace corvath {
namespace {

/// The screen fade's task, which every cutscene spawns first.
constexpr s32 kFadeSlot = 0;

} // namespace

std::array<s32, 3> cutscenePoint(const WorldMapState& state)
{
    return {state.startPosition[0], state.startPosition[1], state.startPosition[2]};
}

void setCutscenePoint(WorldMapState& state, const std::array<s32, 3>& point)
{
    state.startPosition[0] = point[0];
    state.startPosition[1] = point[1];
    state.startPosition[2] = point[2];
    // The models and drift objects are set up again only after all three coordinates are in, so
    // both calls get a state that already holds the new point.
    buildWorldMapModels(state);
    seedDriftObjects(state);
}

void loadCutsceneEffects(WorldMapState& state)
{
    if (state.sound)
        state.sound->loadEffects();
}

void playCutsceneSong(WorldMapState& state)
{
    if (!state.sound)
        return;
    state.sound->loadInstruments();
    state.sound->loadEffects();
    state.sound->loadSong(0);
    state.sound->startSong(127, 0);
}

void stopCutsceneFieldSong(WorldMapState& state)
{
    if (state.sound)
        state.sound->stopFieldSong();
}

void stopCutsceneEffects(WorldMapState& state)
{
    if (!state.sound)
        return;
    // Stopped before being dropped, so no effect is still playing when its data is let go.
    state.sound->stopAllEffects();
    state.sound->dropEffects();
}

void setCutscenePlace(WorldMapState& state, u16 map, u16 entrance)
{
    // The field enters by the word the world map's own leaving writes, as the trigger places do.
    state.gameState->setPlaceMap(map);
    state.gameState->setPlaceWord8992(entrance);
    // The facing is the camera's yaw at this moment, so the camera must already be turned as
    // wanted. A negative yaw is stored as its 16-bit pattern: -1 becomes 65,535.
    state.setGameWord(world_words::kFacingWord, static_cast<u16>(state.camera.yaw));
}

void playEffectOnSecondLastSlot(WorldMapState& state, s32 effect)
{
    if (state.sound)
        state.sound->playEffectOnSecondLastSlot(effect);
}

void setEffectVolume(WorldMapState& state, s32 effect, s16 level)
{
    if (state.sound)
        state.sound->setEffectVolume(effect, level);
}

void fadeEffectVolume(WorldMapState& state, s32 effect, s32 level, s32 ticks)
{
    if (state.sound)
        state.sound->fadeEffectVolume(effect, level, ticks);
}

void startFade(WorldMapState& state, u16 value, s32 mode, s32 step)
{
    state.signalWorldMapTask(kFadeSlot, value);
    state.fade.mode = mode;
    state.fade.step = step;
}

void endCutscene(WorldMapState& state, WorldMapTask& task)
{
    state.playerControl = 0;
    state.exitCode = 0;
    task.step = 0;
}

s32 drawCutsceneRandom(WorldMapState& state)
{
    // Each draw advances the state's seed, so adding, removing or reordering draws changes the
    // results that follow.
    return nextRandom(*state.seed);
}

s32 approachValue(s32 value, s32 target, s32 step)
{
    if (value == target)
        return value;
    const s64 distance = std::llabs(s64{target} - value);
    // The step carries its own sign and must point towards the target: from 10 to 0 by -3 the
    // values run 7, 4, 1, 0. A step the wrong way moves off unless the target is already closer
    // than one step. The 64-bit difference keeps far-apart values from overflowing.
    if (distance < std::llabs(s64{step}))
        return target;
    return value + step;
}

EmitterPlace packPosition(const std::array<s32, 4>& position)
{
    // The shift drops the 12 fraction bits and rounds down, so 5000 becomes 1 and -5000 becomes
    // -2. Whole units must fit 16 bits, and the fourth word is replaced by 0.
    return {{static_cast<s16>(position[0] >> 12), static_cast<s16>(position[1] >> 12),
             static_cast<s16>(position[2] >> 12), 0}};
}

} // namespace corvath
