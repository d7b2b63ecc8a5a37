/*
 * Runs one camera tick: measure angles, set goals, ease toward them, shake, then build the view.
 * In the two following modes the goals come from the actor, the walkmesh's last layer and the turn
 * buttons; in other modes they come from running paths. easeCamera moves eye and target toward
 * their goals, at speeds that countFollowFrames and snapFrames change. The order of the steps
 * decides which values are a tick old.
 */
#include "field/camera/CameraUpdate.h"

#include "base/Random.h"
#include "field/camera/CameraGeometry.h"
#include "field/camera/CameraLayer.h"
#include "field/camera/CameraTurn.h"
#include "field/map/Walkmesh.h"
#include "field/state/FieldState.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

// Speeds are divisors: a tick covers 1/speed of the gap, so a larger number is slower.
constexpr s32 kFollowSpeed = 8;
constexpr s32 kLongestReturn = 64;
/// A returning camera this near to its goals has arrived.
constexpr s32 kArrivalDistance = 127;

s16 yawOf(const LongVector& sight, const ArctangentTable& table)
{
    return wrap16(ratan2(sight.z, sight.x, table) - kQuarterTurn);
}

s32 groundLength(const LongVector& v)
{
    return vectorLength2d(v.x >> 16, v.z >> 16);
}

void measureAngles(FieldCamera& camera, const ArctangentTable& table)
{
    const LongVector sight = camera.target - camera.eye;
    camera.viewYaw = yawOf(sight, table);
    // Taken from the goals and not from the eased points, so it runs ahead of viewYaw while the
    // camera catches up. steeredDirection turns the pad's direction by this angle.
    camera.cameraYaw = yawOf(camera.targetGoal - camera.eyeGoal, table);
    camera.cameraPitch = ratan2(groundLength(sight), sight.y >> 16, table);
}

void stepPath(FieldCamera& camera, CameraPathFlag flag, CameraPath& path, LongVector& goal)
{
    if (!camera.pathFlags.has(flag))
        return;
    goal = path.position += path.step;
    if (--path.frames == 0)
        camera.pathFlags.clear(flag);
}

/// A tween started at 0 frames runs for 65,536. That of the distance ends only when its frames run below 0, so it
/// takes one step more than it was given and passes its goal by that step, as the released game does.
template <typename Value>
void stepTween(FieldCamera& camera, CameraFlag flag, CameraTween& tween, Value& value)
{
    if (!camera.flags.has(flag))
        return;
    tween.value += tween.step;
    value = static_cast<Value>(tween.value >> 16);
    --tween.frames;
    if (flag == CameraFlag::DistanceTween ? tween.frames < 0 : tween.frames == 0)
        camera.flags.clear(flag);
}

void countFollowFrames(FieldCamera& camera)
{
    if (camera.mode == CameraMode::Returning) {
        camera.followFrames = 0;
        // The count is tested before it is raised, so the 65th returning tick gives up waiting and
        // switches to Follow.
        if (camera.returnFrames++ >= kLongestReturn)
            camera.mode = CameraMode::Follow;
        return;
    }
    camera.returnFrames = 0;
    // Every fourth tick lowers a speed by 2, so 12 passes 10 and settles at 8. A speed below 8 is
    // raised to 8, which also ends the speed of 1 left by a snap.
    if ((camera.followFrames++ & 3) == 0)
        for (s32* speed : {&camera.targetSpeed, &camera.eyeSpeed})
            *speed = *speed > kFollowSpeed ? *speed - 2 : kFollowSpeed;
}

void aimAtActor(FieldCamera& camera, const FieldActor& actor, const Walkmesh& walkmesh)
{
    const LongVector focus = actorFocusPoint(actor);
    const auto stop = findCameraStop(walkmesh, camera.region, actor.x(), actor.z());
    if (!stop) {
        camera.targetGoal = focus;
        camera.targetHeightSet = false;
        return;
    }
    camera.targetGoal.x = stop->x << 16;
    camera.targetGoal.z = stop->z << 16;
    // While the target is held at a stop, its height is read once and kept until the actor can be
    // followed again, unless keepTargetHeight takes the focus height each tick.
    if (camera.keepTargetHeight) {
        camera.targetGoal.y = focus.y;
    } else if (!camera.targetHeightSet) {
        camera.targetGoal.y = actor.drawnHeight << 16;
        camera.targetHeightSet = true;
    }
}

void liftEyeAboveGround(LongVector& eye, const WalkmeshLayer& ground)
{
    const s16 height = ground.locate(eye.x >> 16, eye.z >> 16).value_or(LocatedFloor{}).height;
    // y grows downward, so the smaller value is the higher one: an eye at 50 over ground at 20 is
    // lifted to 20.
    if (height < eye.y >> 16)
        eye.y = height << 16;
}

void followActor(FieldCamera& camera, const FieldActor& actor, const Walkmesh& walkmesh, GameButtons buttons)
{
    countFollowFrames(camera);
    cameraTurn(camera, buttons);
    aimAtActor(camera, actor, walkmesh);
    camera.eyeGoal = eyeForTarget(camera, camera.targetGoal);
    // Stepped after eyeGoal is set, so the new scale and tilt first move the goal on the next
    // tick.
    stepTween(camera, CameraFlag::ZoomTween, camera.distanceScaleTween, camera.distanceScale);
    stepTween(camera, CameraFlag::TiltTween, camera.tiltTween, camera.tilt);
    if (!camera.flags.has(CameraFlag::NoGroundClamp))
        liftEyeAboveGround(camera.eyeGoal, walkmesh.layers.back());
    if (camera.mode == CameraMode::Returning && groundLength(camera.targetGoal - camera.target) <= kArrivalDistance &&
        groundLength(camera.eyeGoal - camera.eye) <= kArrivalDistance)
        camera.mode = CameraMode::Follow;
}

/// An axis rests once it is fewer than `speed` units from its goal.
void easePoint(LongVector& point, const LongVector& goal, s32 speed)
{
    for (size_t axis = 0; axis < 3; ++axis) {
        const s32 difference = goal[axis] - point[axis];
        const s32 units = difference >> 16;
        // At speed 8 a gap of 80 units closes by 10. Equal whole parts count as arrived, so a
        // fraction may remain even at speed 1.
        if (goal[axis] >> 16 != point[axis] >> 16 && units * units >= speed * speed)
            point[axis] += divide(difference, speed);
    }
}

void easeCamera(FieldCamera& camera)
{
    stepTween(camera, CameraFlag::DistanceTween, camera.distanceTween, camera.distance);
    if (camera.snapFrames != 0) {
        // A divisor of 1 covers the whole gap in one tick. It must be set after countFollowFrames,
        // which could raise the speeds again.
        camera.eyeSpeed = camera.targetSpeed = 1;
        --camera.snapFrames;
    }
    easePoint(camera.eye, camera.eyeGoal, camera.eyeSpeed);
    easePoint(camera.target, camera.targetGoal, camera.targetSpeed);
    camera.heading &= kAngleMask;
}

void stepShake(CameraShake& shake, u32* seed)
{
    shake.offsets = {};
    if (!shake.shakeOn)
        return;
    // The amplitudes change while frames remain, then hold until shakeEnd puts the shake out.
    if (shake.shakeFrames != 0) {
        shake.amplitudes += shake.steps;
    } else if (shake.shakeEnd) {
        shake.amplitudes = {};
        shake.shakeOn = shake.shakeEnd = false;
    }
    for (size_t axis = 0; axis < 3; ++axis) {
        // The product is already 16.16: with an amplitude of 4 units, a draw of 16384 gives 1
        // unit. Each axis takes a draw even at amplitude 0, and encounterStep uses the same seed,
        // so a change in the number of draws also shifts the battles.
        shake.offsets[axis] = seed ? nextRandom(*seed) * (shake.amplitudes[axis] >> 16) : 0;
        if (shake.offsets[axis] < 0)
            shake.offsets[axis] = shake.amplitudes[axis] = 0;
    }
    if (shake.shakeFrames > 0)
        --shake.shakeFrames;
}

} // namespace

bool updateCamera(FieldState& state)
{
    FieldCamera& camera = state.camera;
    camera.worldRotation = makeRotationMatrix(camera.viewAngles);
    const FieldActor* actor = state.findActor(camera.cameraActor);
    const Walkmesh* walkmesh = state.map.walkmesh;
    const bool follows = camera.mode == CameraMode::Follow || camera.mode == CameraMode::Returning;
    // Without these there is no goal to find. The camera's points, counters and view are then left
    // as they were.
    if (follows && (!actor || !walkmesh || walkmesh->layers.empty() || walkmesh->layers.back().triangles.empty()))
        return false;

    measureAngles(camera, *state.links.atanTable);
    if (follows) {
        followActor(camera, *actor, *walkmesh, state.input.padHeld.without(state.input.padSecond));
    } else {
        camera.followFrames = camera.returnFrames = 0;
        stepPath(camera, CameraPathFlag::Target, camera.targetPath, camera.targetGoal);
        stepPath(camera, CameraPathFlag::Eye, camera.eyePath, camera.eyeGoal);
    }
    easeCamera(camera);
    stepShake(camera.shake, state.links.randomSeed);

    // The picture lags a tick behind the camera, except while a fresh map settles.
    const Matrix lookAt = makeLookAtTransform(camera.eye + camera.shake.offsets, camera.target + camera.shake.offsets);
    camera.view = makeCameraGeometry(camera, state.input.inputBlocked ? lookAt : camera.lookAt);
    // Stored only now, since the view above may be built from the former one.
    camera.lookAt = lookAt;
    return true;
}

} // namespace corvath
