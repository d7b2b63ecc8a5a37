// The scene objects: task routines that give the scene's landmark models their life. A landmark that travels a
// loop of waypoints trailing dust, a flying structure with turning parts, pairs of models that turn or spin, models
// that stand in the party's way, and a landmark shown at one story point only. Which of them run is the era's choice.
#pragma once

#include "base/Types.h"

namespace corvath {

struct WorldMapState;

u16 startLandmark(WorldMapState& state, s32 slot, s32 variant);       // 31
u16 runLandmark(WorldMapState& state, s32 slot, s32 variant);         // 32
u16 startStructure(WorldMapState& state, s32 slot, s32 variant);      // 33
u16 runStructure(WorldMapState& state, s32 slot, s32 variant);        // 34
u16 startTurningPair(WorldMapState& state, s32 slot, s32 variant);    // 35
u16 runTurningPair(WorldMapState& state, s32 slot, s32 variant);      // 36
u16 runSpinningPair(WorldMapState& state, s32 slot, s32 variant);     // 38
u16 startStoryLandmark(WorldMapState& state, s32 slot, s32 variant);  // 39
u16 runStoryLandmark(WorldMapState& state, s32 slot, s32 variant);    // 40
u16 resumeStoryLandmark(WorldMapState& state, s32 slot, s32 variant); // 60
/// Variants 0, 1 and 2 (routines 45, 47, 41; runs 46, 48, 42).
u16 startObstacleModel(WorldMapState& state, s32 slot, s32 variant);
u16 runObstacleModel(WorldMapState& state, s32 slot, s32 variant);
u16 linkLandmarkParts(WorldMapState& state, s32 slot, s32 variant);  // 57
u16 linkStructureParts(WorldMapState& state, s32 slot, s32 variant); // 58
u16 markTurningPair(WorldMapState& state, s32 slot, s32 variant);    // 59

} // namespace corvath
