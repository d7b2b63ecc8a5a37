/*
 * Moves the world map camera during cutscenes, either along a path of points or by easing its
 * angles, distance and focus towards goals. The camera task holds the current angles and the goals
 * for angles and distance, the state holds the focus goal, and the camera receives the results.
 * The set-ups that write goals and current values together must run before the eases, which then
 * cover a fraction of what remains on each call. The shake comes after easing and shifts only the
 * heights of eye and target.
 */
#include "worldmap/cutscenes/CutsceneCamera.h"

#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"

#include <cstdlib>

namespace corvath {
namespace {

using namespace camera_task;

/// A cutscene camera's screen centre.
constexpr s32 kCutsceneScreenCentreY = 120;
/// Below these an eased angle, the distance or the focus takes its goal at once.
constexpr s32 kAngleSnap = 63;
constexpr s32 kDistanceSnap = 64;
// Compared with an eighth of the difference, not with the difference itself: 4095 >> 3 is 511 and
// snaps, 4096 >> 3 is 512 and still eases, so going up the focus snaps once it is less than one
// whole unit away.
constexpr s32 kFocusSnap = 511;

ShortVector pointOf(const PathPoint& point)
{
    return {point.x, point.y, point.z};
}

void placeFocus(WorldMapState& state, const std::array<s32, 3>& at)
{
    state.camera.focusX = at[0];
    state.camera.focusHeight = at[1];
    state.camera.focusZ = at[2];
}

/// A goal moved by its step and held at its limit on the step's side.
s32 stepGoal(s32 goal, const EaseRate& rate)
{
    goal += rate.step;
    if (rate.step > 0 && goal > rate.limit)
        return rate.limit;
    // A step of zero meets neither test, so the goal then stays where it is, even beyond its
    // limit.
    if (rate.step < 0 && goal < rate.limit)
        return rate.limit;
    return goal;
}

/// An eighth of the way, or all of it once an eighth is no more than `snap`.
s32 easeEighth(s32 current, s32 goal, s32 difference, s32 snap)
{
    // The shift rounds down, so the two directions differ slightly at the edge. With a snap of 63,
    // a difference of 511 gives 63 and takes the goal, while -505 gives -64 and still eases.
    // Without the snap, a positive difference below 8 would give a step of 0 and never arrive.
    const s32 step = difference >> 3;
    return std::abs(step) <= snap ? goal : current + step;
}

void easeAngles(WorldMapState& state, WorldMapTask& task)
{
    s32& pitch = currentPitch(task);
    s32& yaw = currentYaw(task);
    s32& roll = currentRoll(task);
    if (pitch != goalPitch(task) || yaw != goalYaw(task) || roll != goalRoll(task)) {
        s32 pitchDifference = goalPitch(task) - pitch;
        s32 rollDifference = goalRoll(task) - roll;
        // The yaw stays out of the wrap and eases by its plain difference, so it runs through the
        // numbers between current and goal: from 4000 to 100 it turns back through 3900 units
        // rather than on through 196.
        state.terrain.wrapDelta(pitchDifference, rollDifference);
        pitch = easeEighth(pitch, goalPitch(task), pitchDifference, kAngleSnap);
        yaw = easeEighth(yaw, goalYaw(task), goalYaw(task) - yaw, kAngleSnap);
        roll = easeEighth(roll, goalRoll(task), rollDifference, kAngleSnap);
    }
    // Written even when nothing was eased, so the task's angles override whatever else was put
    // into the camera's since the last call.
    state.camera.pitch = static_cast<s16>(pitch >> 12);
    state.camera.yaw = static_cast<s16>(yaw >> 12);
    state.camera.roll = static_cast<s16>(roll >> 12);
}

void easeDistance(WorldMapState& state, WorldMapTask& task)
{
    // The distance has no current value in the task: the camera's own field is the one eased, so
    // writing it elsewhere moves the start of the next ease.
    const s32 difference = goalDistance(task) - state.camera.distance;
    if (difference != 0)
        state.camera.distance = easeEighth(state.camera.distance, goalDistance(task), difference, kDistanceSnap - 1);
}

void easeFocus(WorldMapState& state, WorldMapTask& task)
{
    const std::array<s32, 3>& goal = state.focusGoal;
    if (task.position[0] != goal[0] || task.position[1] != goal[1] || task.position[2] != goal[2]) {
        std::array<s32, 3> difference{goal[0] - task.position[0], goal[1] - task.position[1],
                                      goal[2] - task.position[2]};
        state.terrain.wrapDelta(difference[0], difference[2]);
        for (size_t i = 0; i < 3; ++i)
            task.position[i] = easeEighth(task.position[i], goal[i], difference[i], kFocusSnap);
    }
    // As the angles are, the focus is taken from the task every tick, eased or not: a move that puts the task and
    // its goal at a new focus together moves the camera there at once.
    state.camera.focusX = task.position[0];
    state.camera.focusHeight = task.position[1];
    state.camera.focusZ = task.position[2];
    state.camera.focusFourth = task.position[3];
}

} // namespace

void cameraOnPath(WorldMapState& state, WorldMapTask& task, std::span<const PathPoint> path, PathCamera camera)
{
    const s32 p = pathPosition(task);
    const s32 segment = p >> 12;
    // The position is 20.12: its whole part picks the segment, its fraction is the curve's t. At
    // 9000 the segment is 2 and t is 808, and points 2, 3 and 4 are needed, so the path must hold
    // at least five.
    if (p < 0 || static_cast<size_t>(segment) + 2 >= path.size()) {
        if (camera == PathCamera::Scene9)
            state.setFault("scene 9's camera reads past its path, at segment ", segment);
        else
            state.setFault("scene 12's camera reads past its path, at segment ", segment);
        return;
    }
    if (path[segment + 2].w == kPathEnd)
        return;
    const LongVector q =
        quadraticSplinePoint(p & 4095, pointOf(path[segment]), pointOf(path[segment + 1]), pointOf(path[segment + 2]));
    WorldMapCamera& view = state.camera;
    // The eye is relative to the focus column, and the path's z runs opposite to the camera's.
    view.eye = {static_cast<s16>(q.x >> 16), static_cast<s16>(q.y >> 16), static_cast<s16>(-(q.z >> 16))};
    // Eye and target share the focus column as their origin, hence x and z of 0; the focus height
    // drops its 12 fraction bits to match the eye's whole units.
    view.target = {0, static_cast<s16>(view.focusHeight >> 12), 0};
    view.up = {0, -4096, 0};
    if (camera == PathCamera::Scene9) {
        pathSegment(task) = segment;
        return;
    }
    // The angles are read out of the view matrix, so the aiming has to build that matrix first.
    aimWorldMapCamera(view);
    takeViewAngles(state);
}

void placeCutsceneCamera(WorldMapState& state, WorldMapTask& task)
{
    // Zero makes the camera posed from its angles, so an aimed view left by a path no longer
    // counts.
    state.camera.aimMode = 0;
    // The still value rather than 0, because a range of 0 raises a fault in the shake.
    shakeAmplitude(task) = kStillShake;
    state.camera.screenCentreY = kCutsceneScreenCentreY;
    // The task's own position is not touched here. A later easeCutsceneCamera takes the focus from
    // that position, so it must be set before easing begins.
    focusOnCutscenePoint(state);
    task.signal = 1;
    task.step = 0;
}

void focusOnCutscenePoint(WorldMapState& state)
{
    state.focusGoal = cutscenePoint(state);
    placeFocus(state, state.focusGoal);
}

void takeViewAngles(WorldMapState& state)
{
    // Filled with the present angles first, because a view straight up or down leaves them
    // unchanged and they are then written back as they were.
    CameraAngles angles{state.camera.pitch, state.camera.yaw, state.camera.roll};
    anglesOfMatrix(state.camera.view, *state.arctangent, angles);
    state.camera.pitch = angles.pitch;
    state.camera.yaw = angles.yaw;
    state.camera.roll = angles.roll;
}

void setCameraOrbit(WorldMapState& state, WorldMapTask& task, s32 distance, s16 pitch, s16 yaw)
{
    goalDistance(task) = distance;
    state.camera.distance = distance;
    state.camera.pitch = pitch;
    state.camera.yaw = yaw;
    state.camera.roll = 0;
    // Goal and current angle get the same 20.12 value, so the next ease finds nothing to do until
    // a goal is changed. A pitch of -512 is kept as -2,097,152, and the shift by 12 gives -512
    // back.
    goalPitch(task) = currentPitch(task) = pitch * 4096;
    goalYaw(task) = currentYaw(task) = yaw * 4096;
    goalRoll(task) = currentRoll(task) = 0;
}

void startCameraOrbit(WorldMapState& state, WorldMapTask& task, s32 distance, s16 pitch, s16 yaw)
{
    shakeAmplitude(task) = kStillShake;
    const std::array<s32, 3> point = cutscenePoint(state);
    placeFocus(state, point);
    state.focusGoal = point;
    // Matching the focus goal keeps easeFocus from drifting away from the cutscene point; the
    // fourth word is carried over.
    task.position = {point[0], point[1], point[2], task.position[3]};
    task.step = 0;
    task.signal = 0;
    setCameraOrbit(state, task, distance, pitch, yaw);
    state.camera.screenCentreY = kCutsceneScreenCentreY;
    state.camera.aimMode = 0;
}

void setCameraEase(WorldMapState& state, WorldMapTask& task, s32 distance, s16 pitch, s16 yaw)
{
    state.camera.pitch = pitch;
    state.camera.yaw = yaw;
    // Only the camera's roll is cleared; the task's current and goal roll keep their values. That
    // holds with easeCameraByRates, which leaves roll alone, but easeCutsceneCamera would write
    // the task's roll over it.
    state.camera.roll = 0;
    goalDistance(task) = distance;
    state.camera.distance = distance;
    goalPitch(task) = currentPitch(task) = pitch * 4096;
    goalYaw(task) = currentYaw(task) = yaw * 4096;
}

void easeCameraByRates(WorldMapState& state, WorldMapTask& task, const EaseRates& rates)
{
    WorldMapCamera& view = state.camera;
    // The goal itself travels first and the camera then chases it, which softens the start and the
    // stop. Nothing snaps here: a remainder of 31 >> 5 is 0, so a rising distance rests up to 31
    // short of its goal, whereas a falling one reaches it.
    goalDistance(task) = stepGoal(goalDistance(task), rates[0]);
    if (view.distance != goalDistance(task))
        view.distance += (goalDistance(task) - view.distance) >> 5;
    goalPitch(task) = stepGoal(goalPitch(task), rates[1]);
    if (currentPitch(task) != goalPitch(task))
        currentPitch(task) += (goalPitch(task) - currentPitch(task)) >> 4;
    view.pitch = static_cast<s16>(currentPitch(task) >> 12);
    goalYaw(task) = stepGoal(goalYaw(task), rates[2]);
    if (currentYaw(task) != goalYaw(task))
        currentYaw(task) += (goalYaw(task) - currentYaw(task)) >> 5;
    view.yaw = static_cast<s16>(currentYaw(task) >> 12);
}

void easeCutsceneCamera(WorldMapState& state, WorldMapTask& task)
{
    easeAngles(state, task);
    easeDistance(state, task);
    easeFocus(state, task);
    if (shakeAmplitude(task) < kStillShake) {
        state.setFault("a world map cutscene's camera shakes within no range");
        return;
    }
    shakeCutsceneCamera(state, task);
}

void shakeCutsceneCamera(WorldMapState& state, WorldMapTask& task)
{
    const s32 amplitude = shakeAmplitude(task);
    const s32 range = amplitude >> 12;
    if (range == 0) {
        state.setFault("a world map cutscene's camera shakes within nothing: the original stops on a division by zero");
        return;
    }
    // Centres the draw about zero: an amplitude of 32,768 gives a range of 8 and a half of 4, so
    // remainders 0 to 7 become -4 to 3. At 4096 the offset is 0, yet a random number is still used
    // up.
    const s32 offset = drawCutsceneRandom(state) % range - static_cast<s32>(static_cast<u32>(amplitude) >> 13);
    // Eye and target move by the same amount, so the picture shifts without the line of sight
    // turning.
    state.camera.eye.y = static_cast<s16>(state.camera.eye.y + offset);
    state.camera.target.y = static_cast<s16>(state.camera.target.y + offset);
}

bool sceneShakeHolds(WorldMapState& state, s32 amplitude, s32 scene)
{
    if (amplitude >= kStillShake)
        return true;
    state.setFault("scene ", scene, "'s camera shakes by nothing");
    return false;
}

s32 drawShakeOffset(WorldMapState& state, s32 amplitude)
{
    // The amplitude must be at least 4096, since a smaller positive one makes the divisor 0;
    // nothing is checked here.
    return drawCutsceneRandom(state) % (amplitude >> 12) - (amplitude >> 13);
}

} // namespace corvath
