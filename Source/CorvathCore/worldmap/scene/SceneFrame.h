// The scene's frame: the camera made into the view, the emitters stepped, every task sprite placed relative to the
// camera with its depth and facing, and the frame's finish (the models' hierarchy, the drifting puffs, the clock);
// the scene's models built from the archive's placements and linked to their parents; and the spinner.
#pragma once

#include "base/Types.h"

namespace corvath {

struct WorldMapModel;
struct WorldMapState;

/// Sprites deeper than this are not drawn.
inline constexpr s32 kDeepestDrawnSprite = 2815;

/// Routine 28, the scene frame of slot 14.
u16 runSceneFrameTask(WorldMapState& state, s32 slot, s32 variant);
/// The scene's frame without task sprites, as the cutscenes run it.
u16 stepWorldMapScene(WorldMapState& state, s32 ignored, u8 treesHidden);
void finishWorldMapFrame(WorldMapState& state);

void buildWorldMapModels(WorldMapState& state);
/// The model, or none with the world map's fault set when the scene lacks it.
WorldMapModel* worldMapModel(WorldMapState& state, s32 index);
/// Both must be models of the scene; a missing one faults.
void attachWorldMapModel(WorldMapState& state, s32 parent, s32 child);
void seedDriftObjects(WorldMapState& state);

/// Routines 29 (also 37) and 30.
u16 startSpinner(WorldMapState& state, s32 slot, s32 variant);
u16 turnSpinner(WorldMapState& state, s32 slot, s32 variant);

} // namespace corvath
