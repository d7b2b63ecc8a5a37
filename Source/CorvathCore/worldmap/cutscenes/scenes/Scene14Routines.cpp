// The task routines of cutscene scene 14: a flyer of four models flies the cutscene tables' flyer path spraying
// particles, two ring pairs widen at the cutscene point, and the camera shakes, makes an aimed approach and sweeps
// round, all on the cue of a director that walks the scene's own steps.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneCamera.h"
#include "worldmap/cutscenes/CutsceneDirector.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneRings.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/cutscenes/scenes/SceneModelMoves.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"

#include <algorithm>
#include <array>

namespace corvath {
namespace {

// One whole unit in 20.12 fixed point; shifting a position right by 12 gives whole units.
constexpr s32 kUnit = 4096;

// The scene's slots.
constexpr s32 kFadeSlot = 0;
constexpr s32 kCameraSlot = 2;
constexpr s32 kFirstRingSlot = 3;
constexpr s32 kSecondRingSlot = 4;
constexpr s32 kSpraySlot = 5;
constexpr s32 kFlyerSlot = 6;

// The two arrays belong together by index, for example step 2 with duration 160 at index 1, so an
// entry must be added or removed in both. Step 8 occurs twice, and step 9 comes before step 7.
constexpr std::array<u16, 12> kDirectorSteps{1, 2, 3, 8, 4, 5, 6, 8, 9, 7, 10, 11};
constexpr std::array<u16, 12> kDirectorDurations{30, 160, 8, 30, 20, 60, 8, 30, 120, 76, 72, 1};

u16 startFlightDirector(WorldMapState& state, s32 slot)
{
    // Checked once before the scene starts, since the later routines address models by fixed
    // numbers: 0 to 3 for the flyer and 4 to 7 for the rings.
    if (!sceneHasModels(state, 12, "scene 14 has ", " models where it moves 12"))
        return 0;
    WorldMapTask& task = state.tasks[slot];
    director_task::value(task) = kDirectorWaits;
    // The first wait is set by hand and equals the first entry of kDirectorDurations; a change to
    // one needs the same change to the other.
    director_task::setCountdown(task, 30);
    director_task::entryIndex(task) = 0;
    return taskState(TaskState::Run);
}

// Starts the groups with neither a position nor a direction, unlike runSpray, which passes both.
void startGroupsWithoutPlace(WorldMapState& state, std::initializer_list<s32> groups)
{
    for (const s32 group : groups)
        startEmitterGroup(state.emitters, group, std::nullopt, std::nullopt);
}

/// The sweep's sound: the game plays its first part on the second-last voice, where the next cue cuts it off.
void playSweep(WorldMapState& state)
{
    // Only the voice of effect 11 depends on the fix; effect 12 goes to the second-last voice
    // either way.
    if (state.fixes[static_cast<size_t>(WorldMapFix::Scene14SweepHeard)])
        state.playEffect(11);
    else
        playEffectOnSecondLastSlot(state, 11);
    playEffectOnSecondLastSlot(state, 12);
}

// Performs one step of kDirectorSteps. Step 1 has no case and so only takes up time. The camera's
// signal numbers are not the step numbers: step 5 sends signal 6, for instance, and step 7 sends
// signal 5.
void flightEvent(WorldMapState& state, WorldMapTask& task)
{
    switch (director_task::value(task)) {
    case 2:
        startGroupsWithoutPlace(state, {17});
        state.playEffect(1);
        break;
    case 3:
        state.signalWorldMapTask(kCameraSlot, 2);
        startGroupsWithoutPlace(state, {15, 16});
        playEffects(state, {4, 5, 6});
        break;
    case 4:
        state.signalWorldMapTask(kCameraSlot, 3);
        state.signalWorldMapTask(kFirstRingSlot, 1);
        break;
    case 5:
        state.signalWorldMapTask(kCameraSlot, 6);
        state.signalWorldMapTask(kSecondRingSlot, 1);
        state.signalWorldMapTask(kSpraySlot, 1);
        playEffects(state, {7, 8, 9});
        break;
    case 6:
        state.signalWorldMapTask(kCameraSlot, 4);
        state.playEffect(10);
        playSweep(state);
        break;
    case 7: state.signalWorldMapTask(kCameraSlot, 5); break;
    case 8: state.signalWorldMapTask(kCameraSlot, 1); break;
    case 9:
        state.signalWorldMapTask(kFlyerSlot, 1);
        state.signalWorldMapTask(kCameraSlot, 7);
        break;
    case 10:
        state.signalWorldMapTask(kFadeSlot, 13);
        state.fade.step = 4;
        break;
    case 11:
        state.playerControl = 0;
        state.exitCode = 0;
        break;
    default: break;
    }
}

u16 runFlightDirector(WorldMapState& state, s32 slot)
{
    return runFixedDirector(state, state.tasks[slot], kDirectorSteps, kDirectorDurations, flightEvent);
}

/// The camera keeps its shake amplitude and the approach's goal elsewhere than the other cameras.
namespace flight_camera {
// These accessors name words of the task's general work area. The flyer's accessors use some of
// the same indices, which works because each task has its own words.
inline s32& shakeAmplitude(WorldMapTask& task)
{
    return task.moreWork[0];
}
inline s32& goalX(WorldMapTask& task)
{
    return task.moreWork[2];
}
inline s32& goalZ(WorldMapTask& task)
{
    return task.moreWork[3];
}
} // namespace flight_camera

using namespace flight_camera;

// The one motion in progress, held in task.step. Starting a motion ends the one before it, and the
// shake amplitude stays where it was unless the new motion or its signal changes it.
enum class FlightCamera : u16 { Still, ShakesHarder, Calms, Settles, Approaches, Sweeps };

/// Where the approach heads from the cutscene point, 20.12: 199.75 and 1004.25 units.
constexpr s32 kApproachX = 818176;
constexpr s32 kApproachZ = 4113408;
constexpr s32 kApproachStep = 58 * kUnit;
// An absolute focus z, not a distance from the cutscene point, so the length of the approach
// depends on where the focus starts.
constexpr s32 kApproachEnd = 30662 * kUnit;
// Angles count 4096 to a full turn, so this is 135 degrees.
constexpr s16 kSweepEnd = 1536;

u16 startFlightCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    camera.distance = 448 * kUnit;
    camera.screenCentreY = 120;
    camera.pitch = 64;
    camera.yaw = 1152;
    camera.roll = 0;
    focusOnCutscenePoint(state);
    shakeAmplitude(task) = kStillShake;
    return taskState(TaskState::Run);
}

void poseCamera(WorldMapCamera& camera, s32 distance, s16 pitch, s16 yaw)
{
    camera.distance = distance;
    camera.pitch = pitch;
    camera.yaw = yaw;
    camera.roll = 0;
}

// Puts a signal into effect once, before the camera moves in the same run. An unknown signal
// returns early and is not cleared.
void takeFlightSignal(WorldMapState& state, WorldMapTask& task)
{
    WorldMapCamera& camera = state.camera;
    const std::array<s32, 3> point = cutscenePoint(state);
    switch (task.signal) {
    case 1: task.step = static_cast<u16>(FlightCamera::ShakesHarder); break;
    case 2:
        task.step = static_cast<u16>(FlightCamera::Calms);
        // The strong shake starts from this amplitude whatever it was before. Falling by 512 a
        // run, it reaches 32768 on the 448th run, and the 449th makes the camera still.
        shakeAmplitude(task) = 262144;
        break;
    case 3:
        // Still stops the motion but not the shake, which goes on at the amplitude it had.
        task.step = static_cast<u16>(FlightCamera::Still);
        poseCamera(camera, 1600 * kUnit, -480, 1152);
        break;
    case 4:
        task.step = static_cast<u16>(FlightCamera::Still);
        poseCamera(camera, 480 * kUnit, 64, 1048);
        // Undoes what the approach changed: it set aimMode to 1 and carried focusZ forward.
        // Without these two lines the new pose would keep the focus at the place where the
        // approach left it.
        camera.aimMode = 0;
        camera.focusZ = point[2];
        break;
    case 5: task.step = static_cast<u16>(FlightCamera::Settles); break;
    case 6:
        task.step = static_cast<u16>(FlightCamera::Approaches);
        // The goal is fixed here once, so the eye keeps heading for the same place while approach
        // moves the focus.
        goalX(task) = point[0] + kApproachX;
        goalZ(task) = point[2] + kApproachZ;
        camera.aimMode = 1;
        break;
    case 7: task.step = static_cast<u16>(FlightCamera::Sweeps); break;
    default: return;
    }
    task.signal = 0;
}

/// The amplitude moved by `by`; once it was past `until` it settles at `settle` and the camera is still.
void easeAmplitude(WorldMapTask& task, s32 by, bool past, s32 settle)
{
    // Callers work out `past` from the amplitude before this addition, so on the last run the sum
    // is simply overwritten by `settle`. Rising by 512, an amplitude of 32256 becomes 32768, and
    // the next run ends the motion at 32768.
    shakeAmplitude(task) += by;
    if (!past)
        return;
    shakeAmplitude(task) = settle;
    task.step = static_cast<u16>(FlightCamera::Still);
}

// Moves the focus 58 units along z and aims the camera by eye and target instead of by distance
// and angles.
void approach(WorldMapState& state, WorldMapTask& task)
{
    WorldMapCamera& camera = state.camera;
    // The end is tested on the value before the move, so the focus takes one more step on the run
    // that ends the approach, and that run still aims the camera.
    const s32 before = camera.focusZ;
    camera.focusZ += kApproachStep;
    if (before >= kApproachEnd)
        task.step = static_cast<u16>(FlightCamera::Still);
    const s16 height = static_cast<s16>(camera.focusHeight >> 12);
    camera.target = {0, height, 0};
    // The eye is given relative to the focus, with z reversed. If the focus starts at the cutscene
    // point, the first run gives x 199.75, cut to 199, and z 58 - 1004.25 = -946.25, which the
    // shift rounds down to -947. Since y grows downwards, the eye sits 64 units above the target.
    camera.eye = {static_cast<s16>((goalX(task) - camera.focusX) >> 12), static_cast<s16>(height - 64),
                  static_cast<s16>((camera.focusZ - goalZ(task)) >> 12)};
    aimWorldMapCamera(camera);
    takeViewAngles(state);
}

void moveFlightCamera(WorldMapState& state, WorldMapTask& task)
{
    // A copy from before this run's change; the limits below are compared with it.
    const s32 amplitude = shakeAmplitude(task);
    switch (static_cast<FlightCamera>(task.step)) {
    case FlightCamera::Still: break;
    case FlightCamera::ShakesHarder: easeAmplitude(task, 512, amplitude > 32256, 32768); break;
    case FlightCamera::Calms: easeAmplitude(task, -512, amplitude < 33280, 32768); break;
    case FlightCamera::Settles: easeAmplitude(task, -256, amplitude < 4352, kStillShake); break;
    case FlightCamera::Approaches: approach(state, task); break;
    case FlightCamera::Sweeps:
        // From the yaw of 1048 set by signal 4, the 122nd run reaches 1536, which does not yet
        // count as past the end; the 123rd reaches 1540 and stops, unless another signal has ended
        // the sweep sooner.
        state.camera.yaw = static_cast<s16>(state.camera.yaw + 4);
        if (state.camera.yaw > kSweepEnd)
            task.step = static_cast<u16>(FlightCamera::Still);
        break;
    }
}

// The order matters: the signal picks the motion, the motion changes the camera's values, the
// orbit uses them, and the shake is added last, on top of the finished eye and target.
u16 runFlightCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    takeFlightSignal(state, task);
    moveFlightCamera(state, task);
    // The approach has already aimed the camera itself. The step is read after the move, so the
    // run that ends the approach does orbit.
    if (task.step != static_cast<u16>(FlightCamera::Approaches))
        orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
    const s32 amplitude = shakeAmplitude(task);
    if (!sceneShakeHolds(state, amplitude, 14))
        return task.state;
    // Eye and target get the same two offsets, so the picture shifts without the view direction
    // turning.
    const s32 across = drawShakeOffset(state, amplitude);
    const s32 up = drawShakeOffset(state, amplitude);
    camera.eye.x = static_cast<s16>(camera.eye.x + across);
    camera.target.x = static_cast<s16>(camera.target.x + across);
    camera.eye.y = static_cast<s16>(camera.eye.y + up);
    camera.target.y = static_cast<s16>(camera.target.y + up);
    return taskState(TaskState::Run);
}

/// The ring pairs: models 4 and 5, then 6 and 7, drawn over what is nearer.
constexpr s32 kRingGrowth = 384;
// 4096 is full size, so the widest ring is 7.9375 times as large, and the value still fits in a
// signed 16-bit matrix entry.
constexpr s32 kWidestRing = 32512;
// The widest scale less one growth step; from here on the first ring jumps straight to the widest
// scale instead of growing past it.
constexpr s32 kWideBeforeGrowth = 32128;
constexpr s32 kSecondRingStart = 1664;
constexpr s32 kRingHeight = -64;

// Widens the ring in x and z and leaves y at 4096. It starts from the identity each time, so
// scales do not build up from run to run.
void scaleRing(WorldMapModel& model, s32 scale)
{
    model.transform.m = scaleMatrix(kIdentityMatrix, {scale, 4096, scale}).m;
}

// Prepares models First and First + 1 hidden and at scale 0, then sleeps; runRingPair shows them
// when the director's signal wakes the task.
template <s32 First>
u16 startRingPair(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    for (s32 ring = First; ring <= First + 1; ++ring)
        if (WorldMapModel* model = worldMapModel(state, ring)) {
            setUpRingModel(*model);
            model->drawFlags = 1;
            model->hidden = 1;
            scaleRing(*model, 0);
        }
    ring_task::firstScale(task) = 0;
    ring_task::secondScale(task) = 0;
    return taskState(TaskState::Sleep);
}

template <s32 First>
u16 runRingPair(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    // The signal only serves to wake the task, so its number is not looked at.
    task.signal = 0;
    WorldMapModel* first = worldMapModel(state, First);
    WorldMapModel* second = worldMapModel(state, First + 1);
    if (!first || !second)
        return task.state;
    const std::array<s32, 3> point = cutscenePoint(state);
    for (WorldMapModel* ring : {first, second}) {
        // The rings are shown and placed again on each run, at whatever the cutscene point is
        // then.
        ring->hidden = 0;
        ring->x = point[0] >> 12;
        ring->y = kRingHeight;
        ring->z = point[2] >> 12;
    }
    s32& firstScale = ring_task::firstScale(task);
    s32& secondScale = ring_task::secondScale(task);
    // The first ring grows by 384 a run: 32256 after 84 runs, then the 85th sets 32512, where it
    // stays.
    const s32 widened = firstScale >= kWideBeforeGrowth ? kWidestRing : firstScale + kRingGrowth;
    // Tests the first ring's scale from before this run's growth, which is why firstScale is
    // written back only at the end. The sixth run finds 1920, the first value past 1664, so the
    // second ring trails by five runs.
    if (firstScale > kSecondRingStart)
        secondScale = std::min(secondScale + kRingGrowth, kWidestRing);
    scaleRing(*first, widened);
    scaleRing(*second, secondScale);
    firstScale = widened;
    return taskState(TaskState::Run);
}

constexpr s32 kSprayGroup = 9;
constexpr u16 kSprayTicks = 60;
/// 9.36328125 and 47.07421875 units a tick.
constexpr s32 kSprayDriftX = -38352;
constexpr s32 kSprayDriftZ = 192816;

// A signal places the spray and emits in the same run; later runs count down, drift and emit
// again. With a counter of 59 at the start there are 59 emitting runs, and the 60th stops the
// group and sleeps.
u16 runSpray(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (task.signal == 1) {
        task.signal = 0;
        putAtCutscenePoint(state, task);
        task.tickCounter = kSprayTicks - 1;
    } else {
        task.tickCounter = static_cast<u16>(task.tickCounter - 1);
        // Read as signed, so a counter that wraps from 0 to 65535 counts as -1 and ends the spray
        // at once.
        if (static_cast<s16>(task.tickCounter) <= 0) {
            task.tickCounter = kSprayTicks;
            putAtCutscenePoint(state, task);
            stopEmitterGroup(state.emitters, kSprayGroup);
            return taskState(TaskState::Sleep);
        }
    }
    task.position[0] += kSprayDriftX;
    task.position[2] += kSprayDriftZ;
    // The group is started anew at each drifted position, which is how the spray travels.
    startEmitterGroup(state.emitters, kSprayGroup, packPosition(task.position), ShortVector{0, 128, 0});
    return taskState(TaskState::Run);
}

/// The flyer's place on its path, its roll and its speed, in the work after the sprite index.
namespace flyer_task {
// The path position holds the segment above its low twelve bits and the fraction within that
// segment in them, so 4096 is one segment.
inline s32& pathPosition(WorldMapTask& task)
{
    return task.moreWork[0];
}
inline s32& roll(WorldMapTask& task)
{
    return task.moreWork[1];
}
inline s32& speed(WorldMapTask& task)
{
    return task.moreWork[2];
}
} // namespace flyer_task

constexpr s32 kBody = 0;
constexpr s32 kFlyerSprayGroup = 18;
/// Below this height (y grows downwards) the flyer sprays.
constexpr s32 kSprayHeight = -127;
/// How far ahead on the path the flyer looks for its heading.
constexpr s32 kLookAhead = 128;
constexpr s32 kLastMovingSegment = 0x8FFF;

u16 startFlyer(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    // The other three models are attached to the body, so later runs pose model 0 alone.
    for (s32 part = 1; part <= 3; ++part)
        attachWorldMapModel(state, kBody, part);
    flyer_task::pathPosition(task) = 0;
    flyer_task::roll(task) = 256;
    // At 256 a run the flyer needs 16 runs for one segment.
    flyer_task::speed(task) = 256;
    if (WorldMapModel* body = worldMapModel(state, kBody))
        turnModelStraight(*body);
    return taskState(TaskState::Sleep);
}

/// Answers whether the flyer is still moving: in segment 8 it stops.
bool flyOn(WorldMapTask& task)
{
    s32& p = flyer_task::pathPosition(task);
    s32& speed = flyer_task::speed(task);
    s32& roll = flyer_task::roll(task);
    // Seen as unsigned, negative positions are caught here too. A step is at most 256, so the
    // flyer enters segment 8 no further than 0x80FF and stops there, below this limit.
    if (static_cast<u32>(p) > kLastMovingSegment)
        return true;
    const s32 segment = p >> 12;
    if (segment >= 8)
        return false;
    // The move uses the speed from before this run's change.
    p += speed;
    if (segment >= 5) {
        // Speeds up by 8 a run to at most 256 while the roll is taken back four times as fast as
        // it was built up.
        speed = std::min(speed, 248) + 8;
        roll -= 16;
        return true;
    }
    // Slows by 8 a run to at least 128. From 256 that takes 16 runs.
    if (segment >= 2)
        speed = std::max(speed, 136) - 8;
    roll += 4;
    return true;
}

std::optional<LongVector> flyerPathPoint(WorldMapState& state, s32 at)
{
    const std::vector<PathPoint>& path = state.programTables->cutscenes.flyerPath;
    const s32 segment = at >> 12;
    // A spline segment needs three points, from its own index on. The flyer comes to rest in
    // segment 8, which reads points 8 to 10, so the path needs at least eleven. Testing for a
    // negative position first keeps the cast to size_t from seeing one.
    if (at < 0 || static_cast<size_t>(segment) + 2 >= path.size()) {
        state.setFault("scene 14's flyer reads past its path, at segment ", segment);
        return std::nullopt;
    }
    const auto point = [&](s32 k) {
        const PathPoint& p = path[static_cast<size_t>(k)];
        return ShortVector{p.x, p.y, p.z};
    };
    // The low twelve bits give the place within the segment, from 0 to 4095.
    return quadraticSplinePoint(at & 4095, point(segment), point(segment + 1), point(segment + 2));
}

/// Model 0 faces along the path, rolled by the task's roll.
LongVector headFlyer(WorldMapState& state, WorldMapModel& body, const LongVector& here, const LongVector& ahead,
                     s16 roll)
{
    // Path points carry 16 fraction bits, while the model takes whole units.
    body.x = here.x >> 16;
    body.y = here.y >> 16;
    body.z = here.z >> 16;
    // The shift by 12 leaves four fraction bits, so a short look ahead still gives a usable
    // direction. The z difference is negated, as the forward vector points the other way along z.
    const LongVector forward =
        normalizeVector({(ahead.x - here.x) >> 12, (ahead.y - here.y) >> 12, -((ahead.z - here.z) >> 12)});
    const s16 yaw = static_cast<s16>(ratan2(forward.x, forward.z, *state.arctangent) & 4095);
    const Matrix turn = makeRotationMatrixYxz({0, yaw, roll});
    // Up is negative because y grows downwards. This vector knows only the yaw and roll, not the
    // climb, so it need not be at right angles to forward.
    const LongVector up = applyMatrix(turn, {0, -4096, 0});
    const LongVector right = normalizeVector(crossProductFixed(forward, up));
    // A second cross product replaces the rough up with one at right angles to both other axes, so
    // the matrix does not skew the model on a climb or dive.
    const LongVector upright = normalizeVector(crossProductFixed(forward, right));
    // The three axes become the columns of the matrix, hence one component of each in every row.
    for (size_t row = 0; row < 3; ++row)
        body.transform.m[row] = {static_cast<s16>(right[row]), static_cast<s16>(upright[row]),
                                 static_cast<s16>(forward[row])};
    return forward;
}

/// Answers whether the spray could be aimed.
bool sprayFromFlyer(WorldMapState& state, const WorldMapModel& body, const LongVector& forward)
{
    // Too high to spray is no failure, so the answer is true and the flyer goes on.
    if (body.y < kSprayHeight)
        return true;
    if (forward.x == 0 && forward.z == 0) {
        state.setFault("scene 14's flyer heads straight up or down, where its spray has no heading");
        return false;
    }
    CameraAngles angles;
    anglesOfMatrix(body.transform, *state.arctangent, angles);
    startGroupAt(state, kFlyerSprayGroup, body.x, body.y, body.z,
                 ShortVector{angles.pitch, angles.yaw, static_cast<s16>(-angles.roll)});
    return true;
}

// Moves along the path first, then poses the body at the new position, heading for a point 128
// further on. A fault or a missing body returns the present state unchanged.
u16 runFlyer(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    const bool moving = flyOn(task);
    const s32 p = flyer_task::pathPosition(task);
    const std::optional<LongVector> here = flyerPathPoint(state, p);
    if (!here)
        return task.state;
    const std::optional<LongVector> ahead = flyerPathPoint(state, p + kLookAhead);
    if (!ahead)
        return task.state;
    WorldMapModel* body = worldMapModel(state, kBody);
    if (!body)
        return task.state;
    const LongVector forward = headFlyer(state, *body, *here, *ahead, static_cast<s16>(flyer_task::roll(task)));
    if (!sprayFromFlyer(state, *body, forward))
        return task.state;
    // The state is chosen last, so the run that finds the flyer in segment 8 still poses it and
    // sprays where the height allows before the task sleeps.
    return moving ? taskState(TaskState::Run) : taskState(TaskState::Sleep);
}

// Both ring pairs share one template, with First as 4 or 6. The spray needs no setup of its own:
// its start routine only sleeps, as runSpray places the task when signal 1 arrives.
constexpr std::array kRoutines{
    CutsceneRoutine{109, startFlightDirector}, CutsceneRoutine{110, runFlightDirector},
    CutsceneRoutine{111, startFlightCamera},   CutsceneRoutine{112, runFlightCamera},
    CutsceneRoutine{113, startRingPair<4>},    CutsceneRoutine{114, runRingPair<4>},
    CutsceneRoutine{115, startRingPair<6>},    CutsceneRoutine{116, runRingPair<6>},
    CutsceneRoutine{117, sleepUntilSignalled}, CutsceneRoutine{118, runSpray},
    CutsceneRoutine{119, startFlyer},          CutsceneRoutine{120, runFlyer},
};

} // namespace

CutsceneRoutines routinesOfScene14()
{
    return kRoutines;
}

} // namespace corvath
