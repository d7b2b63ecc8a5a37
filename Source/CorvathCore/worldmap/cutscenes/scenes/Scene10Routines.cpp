// The task routines of cutscene scene 10: a flyer among seventeen or more models drops to the ground while the
// camera shakes, rings widen under it, dust blows from it and a lander rides the waves beside it.
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneRings.h"
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/cutscenes/scenes/SceneModelMoves.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"

#include <array>

namespace corvath {
namespace {

constexpr s32 kUnit = 4096;
constexpr s32 kScreenCentreY = 120;

/// The camera's phases. It starts by waiting for the fade's signal, then runs 17, 18 and 0 to 7.
enum class ShakenCamera : u16 {
    Approach = 0,
    RingsOut = 1,
    Landing = 2,
    Settle = 3,
    WideShake = 4,
    NarrowShake = 5,
    FadeOut = 6,
    End = 7,
    WaitsForFade = 16,
    FarView = 17,
    FadeIn = 18,
};

// The scene's slots: 0 the screen fade, then the pairs in spawning order.
constexpr s32 kCameraSlot = 1;
// The phases signal these tasks by slot number, so a changed spawning order would wake the wrong
// ones.
constexpr s32 kFlyerSlot = 2;
constexpr s32 kRingSlot = 3;
constexpr s32 kDustSlot = 4;
constexpr s32 kBurstSlot = 5;
constexpr s32 kLanderSlot = 6;

// Sounds: the flyer's hum, the fall, its two echoes and the rumble.
constexpr s32 kHum = 54;
constexpr s32 kFall = 113;
constexpr s32 kFirstEcho = 98;
constexpr s32 kSecondEcho = 99;
constexpr s32 kRumble = 121;

/// Ticks a counter down; answers whether it ran out (0 or below).
bool countDown(WorldMapTask& task)
{
    // The counter is unsigned but judged as signed: counting down from 0 gives 65535, which reads
    // as -1 and still counts as run out. A counter set to 32 runs out on the 32nd call.
    task.tickCounter = static_cast<u16>(task.tickCounter - 1);
    return static_cast<s16>(task.tickCounter) <= 0;
}

// `ticks` is the length of the phase being entered; its first count falls on the next tick, since
// the current tick's count is already done.
void nextPhase(WorldMapTask& task, ShakenCamera phase, u16 ticks)
{
    task.step = static_cast<u16>(phase);
    task.tickCounter = ticks;
}

void orbitCamera(WorldMapCamera& camera)
{
    orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, camera.roll});
}

/// Eye and target moved together, sideways by the first draw and up or down by the second.
void shakeSideways(WorldMapState& state, s32 (*offset)(s32 draw))
{
    WorldMapCamera& camera = state.camera;
    // Two statements keep the order of the draws fixed: the first goes across, the second up or
    // down. Eye and target get the same offsets, so the view slides without turning.
    const s32 across = offset(drawCutsceneRandom(state));
    const s32 up = offset(drawCutsceneRandom(state));
    camera.eye.x = static_cast<s16>(camera.eye.x + across);
    camera.target.x = static_cast<s16>(camera.target.x + across);
    camera.eye.y = static_cast<s16>(camera.eye.y + up);
    camera.target.y = static_cast<s16>(camera.target.y + up);
}

// For draws of 0 or more this gives -6 to 5: 35 % 12 is 11, and 11 - 6 = 5.
s32 wideOffset(s32 draw)
{
    return draw % 12 - 6;
}

// Gives -2 to 1, a third of the wide shake's span.
s32 narrowOffset(s32 draw)
{
    return (draw & 3) - 2;
}

u16 startShakenCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    WorldMapCamera& camera = state.camera;
    camera.distance = 512 * kUnit;
    camera.screenCentreY = kScreenCentreY;
    camera.aimMode = 0;
    task.step = static_cast<u16>(ShakenCamera::WaitsForFade);
    camera.pitch = -192;
    camera.yaw = 1664;
    camera.roll = 0;
    task.tickCounter = 64;
    return taskState(TaskState::Run);
}

// The flyer's `skid` sends signal 1 as it goes over to its halt. The second signal, sent when the
// halt ends, finds the camera past this step, where the signal is no longer looked at.
void waitForFade(WorldMapState& state, WorldMapTask& task)
{
    if (task.signal != 1)
        return;
    fadeEffectVolume(state, kHum, 0, 8);
    startFade(state, 13, 1, 32);
    task.tickCounter = 8;
    task.signal = 0;
    task.step = static_cast<u16>(ShakenCamera::FarView);
}

/// What a phase does once its counter runs out.
void endPhase(WorldMapState& state, WorldMapTask& task)
{
    // What stands beside a `nextPhase` happens as the old phase ends, while the count belongs to
    // the new one. From the signal taken in `waitForFade` to the first pass through `End` it takes
    // 8 + 16 + 1 + 32 + 32 + 48 + 40 + 120 + 90 + 80 = 467 ticks.
    WorldMapCamera& camera = state.camera;
    switch (static_cast<ShakenCamera>(task.step)) {
    case ShakenCamera::FarView:
        camera.distance = 2400 * kUnit;
        camera.pitch = -48;
        camera.yaw = 64;
        camera.roll = 0;
        nextPhase(task, ShakenCamera::FadeIn, 16);
        break;
    case ShakenCamera::FadeIn:
        startFade(state, 12, 1, 128);
        nextPhase(task, ShakenCamera::Approach, 1);
        break;
    case ShakenCamera::Approach:
        nextPhase(task, ShakenCamera::RingsOut, 32);
        state.signalWorldMapTask(kBurstSlot, 1);
        state.playEffect(kFirstEcho);
        state.playEffect(kSecondEcho);
        break;
    case ShakenCamera::RingsOut:
        nextPhase(task, ShakenCamera::Landing, 32);
        state.signalWorldMapTask(kRingSlot, 1);
        break;
    // This comes 89 ticks after the camera took its signal. The flyer halts for only 8 ticks, so
    // by now it stands in `Landed`, the one stage that reads its signal. The same tick hides the
    // flyer and the lander and starts the dust.
    case ShakenCamera::Landing:
        nextPhase(task, ShakenCamera::Settle, 48);
        state.signalWorldMapTask(kDustSlot, 1);
        state.signalWorldMapTask(kFlyerSlot, 1);
        state.signalWorldMapTask(kLanderSlot, 1);
        break;
    case ShakenCamera::Settle: nextPhase(task, ShakenCamera::WideShake, 40); break;
    case ShakenCamera::WideShake:
        nextPhase(task, ShakenCamera::NarrowShake, 120);
        state.playEffect(kRumble);
        fadeEffectVolume(state, kFirstEcho, 0, 256);
        fadeEffectVolume(state, kSecondEcho, 0, 256);
        break;
    case ShakenCamera::NarrowShake: nextPhase(task, ShakenCamera::FadeOut, 90); break;
    case ShakenCamera::FadeOut:
        nextPhase(task, ShakenCamera::End, 80);
        startFade(state, 13, 2, 4);
        fadeEffectVolume(state, kRumble, 0, 256);
        break;
    // With the counter back at 0, the next tick counts to -1 and ends this phase again, so control
    // and exit code are written each tick for as long as the task runs.
    case ShakenCamera::End:
        task.tickCounter = 0;
        state.playerControl = 0;
        state.exitCode = 0;
        break;
    default: break;
    }
}

// True for each named phase but `WaitsForFade`. A step outside the enumeration, such as 9, is not
// counted down and so does not end, though the camera still orbits.
bool waitsOnCounter(u16 step)
{
    return step <= static_cast<u16>(ShakenCamera::End) || step == static_cast<u16>(ShakenCamera::FarView) ||
           step == static_cast<u16>(ShakenCamera::FadeIn);
}

bool shakes(u16 step)
{
    return step == static_cast<u16>(ShakenCamera::WideShake) || step == static_cast<u16>(ShakenCamera::NarrowShake);
}

u16 runShakenCamera(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (task.step == static_cast<u16>(ShakenCamera::WaitsForFade)) {
        waitForFade(state, task);
    } else if (waitsOnCounter(task.step)) {
        if (task.step == static_cast<u16>(ShakenCamera::WideShake)) {
            // The orbit comes before the shake, and the one at the end of the routine is left out
            // while shaking; otherwise it would put the unshaken view back over the offsets.
            orbitCamera(state.camera);
            shakeSideways(state, wideOffset);
        } else if (task.step == static_cast<u16>(ShakenCamera::NarrowShake)) {
            orbitCamera(state.camera);
            shakeSideways(state, narrowOffset);
        }
        if (countDown(task))
            endPhase(state, task);
    }
    // The step is read again here because `endPhase` may have changed it. On the tick that enters
    // `WideShake` no orbit runs at all, and on the tick that leaves `NarrowShake` the camera
    // orbits once more, which ends the shake at once.
    if (!shakes(task.step))
        orbitCamera(state.camera);
    return taskState(TaskState::Run);
}

/// The flyer's fall: its vertical speed and, once down, its forward speed, in the work after its position.
s32& fallSpeed(WorldMapTask& task)
{
    return task.work[1];
}
s32& forwardSpeed(WorldMapTask& task)
{
    return task.work[2];
}

// The stages follow one another in this order, with no way back. The y axis points downwards, so a
// height that grows means a flyer that falls.
enum class Fall : u16 { Sink, Drop, Skid, Halt, Landed };

constexpr s32 kBody = 0;
constexpr s32 kTrailGroup = 11;
constexpr s32 kSparkGroup = 12;
// Counts the whole scene and not just the flyer: models 0 to 13 are the flyer's, 14 and 15 the
// rings and 16 the lander.
constexpr s32 kFlyerModelsMoved = 17;
constexpr s32 kLastFlyerModel = 13;

u16 startFallingFlyer(WorldMapState& state, s32 slot)
{
    // Has to come before the first model is touched, because the flyer's routines index
    // `state.models` directly, without the null checks that the ring, dust and lander tasks make.
    if (!sceneHasModels(state, kFlyerModelsMoved, "scene 10 has ", " models where it moves 17"))
        return 0;
    startFlyerParts(state, state.tasks[slot]);
    WorldMapModel& body = state.models[kBody];
    body.angleX = -256;
    body.angleY = 0;
    body.angleZ = -64;
    state.playEffect(kHum);
    return taskState(TaskState::Run);
}

// Changes only the stored angles; `runFallingFlyer` turns the model by them at the end of the
// tick.
void tiltBody(WorldMapModel& body, s32 x, s32 z)
{
    body.angleX = static_cast<s16>(body.angleX + x);
    body.angleZ = static_cast<s16>(body.angleZ + z);
}

// Glides down 4 units and forward 8 a tick. The test uses the height before the step, so a flyer
// at -28 units moves to -24 and goes over to `Drop` in the same tick, while one at -32 moves to
// -28 and glides on for another tick.
void sink(WorldMapState& state, WorldMapTask& task, const EmitterPlace& at)
{
    startEmitterGroup(state.emitters, kTrailGroup, at, std::nullopt);
    const s32 before = task.position[1];
    task.position[1] += 4 * kUnit;
    task.position[2] -= 8 * kUnit;
    if (before < -28 * kUnit)
        return;
    // Negative is upwards, so the drop begins with a hop.
    fallSpeed(task) = -4 * kUnit;
    task.step = static_cast<u16>(Fall::Drop);
    startEmitterGroup(state.emitters, kSparkGroup, at, std::nullopt);
    state.playEffect(kFall);
    task.tickCounter = 32;
}

// A hop under gravity: the speed starts at -4 units a tick and gains 256, a sixteenth of a unit,
// each tick. Begun at -24 units, the flyer rises 130 units in the first 64 ticks and is back at
// -24 on the 129th, having gone 1032 units forward; that tick starts the skid.
void drop(WorldMapState& state, WorldMapTask& task, const EmitterPlace& at)
{
    startEmitterGroup(state.emitters, kTrailGroup, at, std::nullopt);
    startEmitterGroup(state.emitters, kSparkGroup, at, std::nullopt);
    // The counter starts at 32 and stays at 0 or below once it has run out, so from the 32nd tick
    // on the sparks started just above are stopped again in the same tick.
    if (countDown(task))
        stopEmitterGroup(state.emitters, kSparkGroup);
    tiltBody(state.models[kBody], 4, 2);
    task.position[1] += fallSpeed(task);
    task.position[2] -= 8 * kUnit;
    fallSpeed(task) += 256;
    if (task.position[1] < -24 * kUnit)
        return;
    forwardSpeed(task) = -8 * kUnit;
    task.step = static_cast<u16>(Fall::Skid);
    startEmitterGroup(state.emitters, kSparkGroup, at, std::nullopt);
    state.playEffect(kFall);
}

// Shared by the skid and the halt: tilts the body back at half the drop's rate and brakes. From -8
// units a tick the speed reaches 0 after 128 ticks and 516 units; beyond that it would turn
// positive and carry the flyer backwards.
void skidOn(WorldMapState& state, WorldMapTask& task)
{
    tiltBody(state.models[kBody], -2, -1);
    task.position[2] += forwardSpeed(task);
    forwardSpeed(task) += 256;
}

void skid(WorldMapState& state, WorldMapTask& task, const EmitterPlace& at)
{
    startEmitterGroup(state.emitters, kTrailGroup, at, std::nullopt);
    startEmitterGroup(state.emitters, kSparkGroup, at, std::nullopt);
    skidOn(state, task);
    // The flyer travels towards smaller z, so it skids until it has reached 5504 units or passed
    // it.
    if (task.position[2] > 5504 * kUnit)
        return;
    task.tickCounter = 8;
    task.step = static_cast<u16>(Fall::Halt);
    stopEmitterGroup(state.emitters, kSparkGroup);
    state.signalWorldMapTask(kCameraSlot, 1);
}

// Keeps sliding and braking for the 8 ticks set by `skid`, then stands still, since `land` does
// not move the task.
void halt(WorldMapState& state, WorldMapTask& task)
{
    skidOn(state, task);
    if (!countDown(task))
        return;
    state.signalWorldMapTask(kCameraSlot, 1);
    task.step = static_cast<u16>(Fall::Landed);
}

void land(WorldMapState& state, WorldMapTask& task)
{
    if (task.signal == 0)
        return;
    task.signal = 0;
    // The last argument is the hidden flag, so this makes the flyer's models vanish; the camera's
    // signal at the end of `Landing` brings it about.
    showModels(state, 0, kLastFlyerModel, 1);
    stopEmitterGroup(state.emitters, kTrailGroup);
}

u16 runFallingFlyer(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    // Taken before the stage moves the task, so trail and sparks start where the flyer stood at
    // the end of the last tick.
    const EmitterPlace at = packPosition(task.position);
    switch (static_cast<Fall>(task.step)) {
    case Fall::Sink: sink(state, task, at); break;
    case Fall::Drop: drop(state, task, at); break;
    case Fall::Skid: skid(state, task, at); break;
    case Fall::Halt: halt(state, task); break;
    case Fall::Landed: land(state, task); break;
    }
    // Wrapped after the stage has moved it and before anything is placed, so the model, the focus
    // and the flyer's parts share one position.
    state.terrain.wrapPosition(task.position[0], task.position[2]);
    placeModelAt(state, 0, task.position);
    focusOnTask(state, task);
    turnFlyerParts(state, task);
    const WorldMapModel& body = state.models[kBody];
    turnModel(state, kBody, {body.angleX, body.angleY, body.angleZ});
    return taskState(TaskState::Run);
}

// The rings under the flyer: models 14 and 15, the second starting once the first is wide enough.
constexpr s32 kFirstRing = 14;
constexpr s32 kSecondRing = 15;
// Growth per tick in 4.12. The first ring reads 1920 before its growth on the 11th tick, the first
// value past 1856, and the second ring sets out then. At 256 a tick that one needs 96 steps to
// reach 24576, six times its size, so the whole run takes 106 ticks.
constexpr s32 kFirstRingGrowth = 192;
constexpr s32 kSecondRingStart = 1856;
constexpr s32 kSecondRingGrowth = 256;
constexpr s32 kWidestSecondRing = 24576;

u16 startFlyerRings(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    task.step = 0;
    ring_task::firstScale(task) = 0;
    ring_task::secondScale(task) = 0;
    for (const s32 ring : {kFirstRing, kSecondRing})
        if (WorldMapModel* model = worldMapModel(state, ring))
            setUpRingModel(*model);
    // Sleeps until the camera signals this slot at the end of `RingsOut`.
    return taskState(TaskState::Sleep);
}

// Starts from the identity each time, so the scale replaces the last one instead of multiplying
// it. Height keeps 4096, which is 1.0; the ring grows only in its plane.
void scaleRing(WorldMapState& state, s32 ring, s32 scale)
{
    if (WorldMapModel* model = worldMapModel(state, ring))
        model->transform.m = scaleMatrix(kIdentityMatrix, {scale, 4096, scale}).m;
}

u16 runFlyerRings(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    const WorldMapModel* body = worldMapModel(state, kBody);
    if (!body)
        return task.state;
    // Copied afresh each tick, so the rings stay with the flyer if it moves.
    for (const s32 ring : {kFirstRing, kSecondRing})
        if (WorldMapModel* model = worldMapModel(state, ring)) {
            model->x = body->x;
            model->y = body->y;
            model->z = body->z;
        }
    s32& first = ring_task::firstScale(task);
    s32& second = ring_task::secondScale(task);
    const s32 before = first;
    first += kFirstRingGrowth;
    if (before >= kSecondRingStart) {
        second = (second + kSecondRingGrowth) & 0x7FFF;
        if (second >= kWidestSecondRing) {
            // Only the stored scales return to 0, ready for another run. The routine leaves before
            // the models are scaled, so they keep the sizes of the tick before.
            task.signal = 0;
            first = second = 0;
            return taskState(TaskState::Sleep);
        }
    }
    scaleRing(state, kFirstRing, first);
    scaleRing(state, kSecondRing, second);
    return taskState(TaskState::Run);
}

constexpr s32 kDustGroup = 9;
constexpr u16 kDustTicks = 96;

u16 startFlyerDust(WorldMapState& state, s32 slot)
{
    state.tasks[slot].tickCounter = kDustTicks;
    return taskState(TaskState::Sleep);
}

// A signal moves the task to the flyer's body, and the dust then runs 32 units a tick towards
// larger z. With 96 on the counter it moves on 95 ticks, 3040 units in all, and the 96th stops it.
u16 runFlyerDust(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (task.signal == 1) {
        task.signal = 0;
        const WorldMapModel* body = worldMapModel(state, kBody);
        if (!body)
            return task.state;
        // Models hold whole units and tasks 20.12, hence the factor; the fourth word is kept as it
        // was.
        task.position = {body->x * kUnit, body->y * kUnit, body->z * kUnit, task.position[3]};
    }
    if (!countDown(task)) {
        task.position[2] += 32 * kUnit;
        startGroupAtTask(state, kDustGroup, task);
        return taskState(TaskState::Run);
    }
    // Refilled here, so that the next signal again gets its full run.
    task.tickCounter = kDustTicks;
    putAtCutscenePoint(state, task);
    stopEmitterGroup(state.emitters, kDustGroup);
    return taskState(TaskState::Sleep);
}

constexpr s32 kBurstGroup = 10;

// One burst for each waking: the task goes straight back to sleep and keeps nothing between calls.
u16 burstAtFlyer(WorldMapState& state, s32 slot)
{
    state.tasks[slot].signal = 0;
    const WorldMapModel* body = worldMapModel(state, kBody);
    if (!body)
        return state.tasks[slot].state;
    startGroupAt(state, kBurstGroup, body->x, body->y, body->z);
    return taskState(TaskState::Sleep);
}

constexpr s32 kLanderModel = 16;
// Added to the height of the wave; as y grows downwards, the model's origin lies 24 units lower
// than the surface.
constexpr s32 kLanderAbove = 24 * kUnit;

// The height is left out because `runLander` works it out each tick. The turn is set here once and
// for all, since that routine only moves the model.
u16 startLander(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    task.position[0] = 8192 * kUnit;
    task.position[2] = 5376 * kUnit;
    task.step = 0;
    if (WorldMapModel* lander = worldMapModel(state, kLanderModel)) {
        lander->angleX = 0;
        lander->angleY = 1920;
        lander->angleZ = 0;
        lander->transform.m = makeRotationMatrixYxz({0, 1920, 0}).m;
    }
    return taskState(TaskState::Run);
}

u16 runLander(WorldMapState& state, s32 slot)
{
    WorldMapTask& task = state.tasks[slot];
    if (task.signal != 0) {
        task.signal = 0;
        // Hidden flag 1: the signal takes the lander away.
        showModels(state, kLanderModel, kLanderModel, 1);
    }
    // Wrapped first, so the wave height is sampled at the very place where the model is put.
    state.terrain.wrapPosition(task.position[0], task.position[2]);
    task.position[1] = state.terrain.wavyHeightAt(task.position[0], task.position[2], state.frameClock) + kLanderAbove;
    placeModelAt(state, kLanderModel, task.position);
    return taskState(TaskState::Run);
}

constexpr std::array kRoutines{
    CutsceneRoutine{69, startShakenCamera}, CutsceneRoutine{70, runShakenCamera},
    CutsceneRoutine{71, startFallingFlyer}, CutsceneRoutine{72, runFallingFlyer},
    CutsceneRoutine{73, startFlyerRings},   CutsceneRoutine{74, runFlyerRings},
    CutsceneRoutine{75, startFlyerDust},    CutsceneRoutine{76, runFlyerDust},
    CutsceneRoutine{78, burstAtFlyer},      CutsceneRoutine{79, startLander},
    CutsceneRoutine{80, runLander},
};

} // namespace

CutsceneRoutines routinesOfScene10()
{
    return kRoutines;
}

} // namespace corvath
