// The cutscenes' camera: a camera on a path, the set-ups at the cutscene point, the orbits and eases with their
// goals, and the shake. They work on the world map's camera, on the focus goal of the state, and on the camera
// task's fields (CutsceneTaskFields.h).
#pragma once

#include "base/Types.h"

#include <array>
#include <span>

namespace corvath {

struct PathPoint;
struct WorldMapState;
struct WorldMapTask;

/// Whose path camera it is: the sentence and what follows the placing differ.
enum class PathCamera : u8 {
    Scene9,  ///< also keeps the segment; the routine aims the camera itself
    Scene12, ///< aims the camera and takes its angles from the view
};

/// Places the aimed camera on the path at the task's path position; the path's end point leaves it where it is.
void cameraOnPath(WorldMapState& state, WorldMapTask& task, std::span<const PathPoint> path, PathCamera camera);

/// Focus and focus goal at the cutscene point, still shake, signal 1 pending and step 0.
void placeCutsceneCamera(WorldMapState& state, WorldMapTask& task);
/// Only the focus and its goal at the cutscene point.
void focusOnCutscenePoint(WorldMapState& state);
/// The camera's pitch, yaw and roll taken back from its view.
void takeViewAngles(WorldMapState& state);

/// Distance in 20.12, angles in 4096ths of a turn; goals and current angles with them.
void setCameraOrbit(WorldMapState& state, WorldMapTask& task, s32 distance, s16 pitch, s16 yaw);
/// Also puts the focus, its goal and the task at the cutscene point, and clears the step and the signal.
void startCameraOrbit(WorldMapState& state, WorldMapTask& task, s32 distance, s16 pitch, s16 yaw);
void setCameraEase(WorldMapState& state, WorldMapTask& task, s32 distance, s16 pitch, s16 yaw);

/// A goal's step per tick and the limit it stops at, 20.12.
struct EaseRate {
    s32 step = 0;
    s32 limit = 0;
};

/// Distance, pitch and yaw.
using EaseRates = std::array<EaseRate, 3>;

void easeCameraByRates(WorldMapState& state, WorldMapTask& task, const EaseRates& rates);
/// Angles, distance and focus towards their goals, then the shake.
void easeCutsceneCamera(WorldMapState& state, WorldMapTask& task);
/// Up and down by a draw within the amplitude, for one tick.
void shakeCutsceneCamera(WorldMapState& state, WorldMapTask& task);

/// A scene's own shake, kept in a field of its own: true for an amplitude of at least the still one, else false
/// with the scene's fault.
bool sceneShakeHolds(WorldMapState& state, s32 amplitude, s32 scene);
/// One axis's offset of such a shake: a draw within the amplitude, about nothing.
s32 drawShakeOffset(WorldMapState& state, s32 amplitude);

} // namespace corvath
