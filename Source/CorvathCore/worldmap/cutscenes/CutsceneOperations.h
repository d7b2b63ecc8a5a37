// What the cutscenes' routines share: the cutscene point and place, the sound calls that hold only while the world
// map has a sound object, the screen fade's start, the end of the run, the random draw and two small conversions.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct WorldMapState;
struct WorldMapTask;
struct EmitterPlace;

/// In 20.12: the state's start position, which a cutscene takes over.
std::array<s32, 3> cutscenePoint(const WorldMapState& state);
/// Also rebuilds the model list from the scene's placements and places the drift objects again.
void setCutscenePoint(WorldMapState& state, const std::array<s32, 3>& point);

void loadCutsceneEffects(WorldMapState& state);
/// Instruments, effects, song 0, then the song started at full volume at once.
void playCutsceneSong(WorldMapState& state);
void stopCutsceneFieldSong(WorldMapState& state);
/// Every effect stopped, then the effects dropped.
void stopCutsceneEffects(WorldMapState& state);
/// The game state's place words: the map, the entrance, and the camera's yaw as the facing.
void setCutscenePlace(WorldMapState& state, u16 map, u16 entrance);

// `WorldMapState::playEffect` and `WorldMapState::setSongVolume` are the state's own.
void playEffectOnSecondLastSlot(WorldMapState& state, s32 effect);
void setEffectVolume(WorldMapState& state, s32 effect, s16 level);
void fadeEffectVolume(WorldMapState& state, s32 effect, s32 level, s32 ticks);

/// Signals the screen fade in slot 0 with `value`, then sets the fade's mode and step.
void startFade(WorldMapState& state, u16 value, s32 mode, s32 step);
/// Ends the world map's run; the task's step is cleared.
void endCutscene(WorldMapState& state, WorldMapTask& task);

/// One draw of the world map's seed: 0 to 32767.
s32 drawCutsceneRandom(WorldMapState& state);

/// The value when it is the target; the target when it lies nearer than the step's size; else value + step.
s32 approachValue(s32 value, s32 target, s32 step);
/// A 20.12 position as the whole-unit place that emitter groups take.
EmitterPlace packPosition(const std::array<s32, 4>& position);

} // namespace corvath
