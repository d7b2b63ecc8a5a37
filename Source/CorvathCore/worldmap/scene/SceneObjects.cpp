/*
 * Moves the world map's larger objects as tasks: a landmark that follows waypoints, a structure
 * that drifts in a straight line, pairs of turning models, a landmark shown at one point of the
 * story, and models that serve as obstacles. A start routine sets the task's position and work
 * words, and the run routine advances them and hands the place or rotation on to the scene's
 * models, which must have been built before. Tasks hold places in 20.12, models and game words in
 * whole units. The landmark and the structure save their places on every run, and their next start
 * takes them up again.
 */
#include "worldmap/scene/SceneObjects.h"

#include "kernel/geometry/SquareRoot.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"
#include "worldmap/travel/TerrainMoves.h"

#include <cstdlib>

namespace corvath {
namespace {

constexpr u16 kRun = taskState(TaskState::Run);
constexpr u16 kSleep = taskState(TaskState::Sleep);
constexpr s32 kUnit = 0x1000;

// Game words that keep the objects' places across visits.
constexpr size_t kLandmarkX = 6212, kLandmarkZ = 6214, kLandmarkWaypoint = 6216, kLandmarkStarted = 6218;
constexpr size_t kStructureXLow = 6220, kStructureX = 6222, kStructureZLow = 6224, kStructureZ = 6226;
constexpr size_t kStructureStarted = 6228;
constexpr size_t kVehicleX = 6188, kVehicleY = 6190, kVehicleZ = 6192;
constexpr size_t kStoryVariable = 6448;

constexpr u16 kLandmarkTravelsFrom = 205;
constexpr u16 kStoryLandmarkValue = 153;
constexpr s32 kStoryLandmarkModel = 69;
constexpr s32 kSecondObstacleModel = 75;
constexpr s32 kLandmarkDust = 19;
constexpr s32 kTurnedState = 3;

// Work words after the sprite index.
constexpr size_t kWaypoint = 0, kRingWrite = 1, kRingRead = 2;
constexpr size_t kAngle = 0, kSpeed = 1;
// The three sets of names share the same work words; each task uses just one set.
constexpr size_t kAngleA = 0, kAngleB = 1;

// The order has to match the rows of sceneObjectRows, which these values index.
enum SceneObjectRow : size_t { kLandmarkBase, kStructureBase, kFirstObstacles, kSecondObstacles };

s32 eraModel(const WorldMapState& state, SceneObjectRow row)
{
    return state.programTables->sceneObjectRows[row][std::clamp(state.era, 0, kWorldMapEras - 1)];
}

u16 story(const WorldMapState& state)
{
    return state.gameWord(kStoryVariable);
}

s32 groundHeight(const WorldMapState& state, const WorldMapTask& task)
{
    return state.terrain.heightAt(task.x(), task.z());
}

// The shift drops the fraction and rounds down, also below zero. When the scene lacks the model,
// the fault is set and nothing is moved.
void placeModelAtTask(WorldMapState& state, s32 index, const WorldMapTask& task)
{
    if (WorldMapModel* model = worldMapModel(state, index)) {
        model->x = task.x() >> 12;
        model->y = task.y() >> 12;
        model->z = task.z() >> 12;
    }
}

void rotateModel(WorldMapState& state, s32 index, const Matrix& rotation)
{
    if (WorldMapModel* model = worldMapModel(state, index))
        model->transform.m = rotation.m;
}

// The parts are the four models just before the base, which becomes their parent: base 20 links 16
// to 19.
void linkLandmark(WorldMapState& state)
{
    const s32 base = eraModel(state, kLandmarkBase);
    for (s32 part = base - 4; part < base; ++part)
        attachWorldMapModel(state, base, part);
}

// The table holds offsets from the era's base, the parent first.
void linkStructure(WorldMapState& state)
{
    const s32 base = eraModel(state, kStructureBase);
    for (const ModelPair& pair : state.programTables->modelLinkPairs)
        attachWorldMapModel(state, base + pair.first, base + pair.second);
}

/// The party's vehicle from the landmark: how far, and how high it flies.
struct VehicleDistance {
    s32 distance;
    s32 height;
};

VehicleDistance vehicleFrom(const WorldMapState& state, const WorldMapTask& task)
{
    // Whole units are used on both sides, and the deltas are wrapped before they are squared, so a
    // vehicle just across the world's edge counts as near.
    s32 dx = state.gameWord(kVehicleX) - (task.x() >> 12);
    s32 dz = state.gameWord(kVehicleZ) - (task.z() >> 12);
    state.terrain.wrapDeltaUnits(dx, dz);
    // The cast gives the height its sign back: a stored 0xFF00 reads as -256. Higher up means more
    // negative, as the tests for a flying vehicle expect.
    return {squareRoot(dx * dx + dz * dz), static_cast<s16>(state.gameWord(kVehicleY))};
}

// Gives the direction to the current waypoint and moves the index on when that is reached. The
// index is a reference into the task, so the step is kept there and later saved by runLandmark.
LongVector steerToWaypoint(const WorldMapState& state, WorldMapTask& task)
{
    const auto& waypoints = state.programTables->landmarkWaypoints;
    s32& index = task.moreWork[kWaypoint];
    // Keeps the index within the eight waypoints, also when it was just loaded from a game word.
    index &= 7;
    const PointXZ& w = waypoints[index];
    const s32 dx = std::abs(w.x * kUnit - task.x()) >> 12;
    const s32 dz = std::abs(w.z * kUnit - task.z()) >> 12;
    // Within 7 units counts as arrived, since the landmark moves several units a run and would
    // seldom hit the point exactly. After waypoint 7 comes 0, and the direction below already
    // leads to the new one.
    if (squareRoot(dx * dx + dz * dz) <= 7)
        index = (index + 1) & 7;
    const PointXZ& next = waypoints[index];
    s32 ex = next.x - (task.x() >> 12), ez = next.z - (task.z() >> 12);
    state.terrain.wrapDeltaUnits(ex, ez);
    return normalizeVector({ex, 0, ez});
}

// Builds three perpendicular axes from the direction, with y as the provisional up, and transposes
// them from rows into columns. The direction must not be parallel to y, or the first cross product
// would be zero; runLandmark keeps its y at 0.
Matrix headingRotation(const LongVector& direction)
{
    const LongVector forward{direction.x, direction.y, -direction.z};
    const LongVector right = normalizeVector(crossProductFixed({0, kFixedOne, 0}, forward));
    const LongVector up = normalizeVector(crossProductFixed(forward, right));
    Matrix rows;
    rows.m = {{{wrap16(right.x), wrap16(right.y), wrap16(right.z)},
               {wrap16(up.x), wrap16(up.y), wrap16(up.z)},
               {wrap16(forward.x), wrap16(forward.y), wrap16(forward.z)}}};
    return transposeMatrix(rows);
}

// Sets the speed for the next run by the party's vehicle. On the ground within 256 units it stops
// the landmark at once, and within 768 it slows it by 256 a run, so the full 0x4000 takes 64 runs
// to reach 0. Farther off, or flying, it lets the speed grow by 512 a run, back to full in 32.
void slowNearVehicle(WorldMapState& state, WorldMapTask& task, s32 base)
{
    const VehicleDistance vehicle = vehicleFrom(state, task);
    s32 speed = task.workShort;
    const bool flying = vehicle.height < -191;
    if (flying || vehicle.distance >= 256) {
        if (flying || vehicle.distance >= 768)
            speed = std::min(speed + 512, 0x4000);
        else
            speed = speed >= 257 && speed <= 0x8100 ? speed - 256 : 0;
        task.workShort = static_cast<s16>(speed);
        if (speed > kFixedOne) {
            CameraAngles angles;
            if (const WorldMapModel* model = worldMapModel(state, base))
                anglesOfMatrix(model->transform, *state.arctangent, angles);
            // Called on every run above this speed: a group that runs already is moved and not
            // restarted, which makes the dust follow the landmark.
            startEmitterGroup(state.emitters, kLandmarkDust, emitterPlaceOf(task.x(), task.y(), task.z()),
                              ShortVector{angles.pitch, angles.yaw, angles.roll});
        } else {
            stopEmitterGroup(state.emitters, kLandmarkDust);
        }
    } else {
        task.workShort = 0;
        stopEmitterGroup(state.emitters, kLandmarkDust);
    }
}

struct ObstacleShape {
    s32 radius, height;
};
// Indexed by the task's variant, the same number by which startObstacleModel picks the model.
constexpr std::array<ObstacleShape, 3> kObstacleShapes{{{104, 96}, {268, 422}, {201, 914}}};

} // namespace

u16 startLandmark(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    const s32 base = eraModel(state, kLandmarkBase);
    linkLandmark(state);
    task.workShort = 0x4000;
    task.step = 0;
    // Before this point of the story the landmark stands still at 3456, 29312. kLandmarkStarted is
    // left unset here, so the places that runLandmark saves meanwhile are not taken up, and the
    // first start after it begins at waypoint 0.
    if (story(state) < kLandmarkTravelsFrom) {
        task.position[0] = 0xD80000;
        task.position[2] = 0x7280000;
        // Height comes last because it is looked up at the x and z just set.
        task.position[1] = groundHeight(state, task);
        rotateModel(state, base, kIdentityMatrix);
        return kRun;
    }
    if (state.gameWord(kLandmarkStarted) == 0) {
        state.setGameWord(kLandmarkStarted, 1);
        task.moreWork[kWaypoint] = 0;
        const PointXZ& first = state.programTables->landmarkWaypoints[0];
        task.position[0] = first.x << 12;
        task.position[2] = first.z << 12;
    } else {
        task.moreWork[kWaypoint] = state.gameWord(kLandmarkWaypoint);
        task.position[0] = state.gameWord(kLandmarkX) << 12;
        task.position[2] = state.gameWord(kLandmarkZ) << 12;
    }
    task.position[1] = groundHeight(state, task);
    const LongVector d = steerToWaypoint(state, task);
    // The ring is filled with the first direction, so that the reads of runLandmark find a valid
    // heading before its own writes come round.
    state.landmarkDirections.fill({wrap16(d.x), wrap16(d.z)});
    task.moreWork[kRingWrite] = 0;
    // The read index starts one ahead of the write index and steps before it is used, so run 0
    // writes entry 0 and reads entry 2. A heading written in one run is therefore used for moving
    // 30 runs later.
    task.moreWork[kRingRead] = 1;
    task.work[0] = d.x;
    task.work[1] = 0;
    task.work[2] = d.z;
    return kRun;
}

u16 runLandmark(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    const s32 base = eraModel(state, kLandmarkBase);
    if (story(state) < kLandmarkTravelsFrom) {
        task.position[1] = groundHeight(state, task);
        placeModelAtTask(state, base, task);
    } else {
        const LongVector s = steerToWaypoint(state, task);
        // Each run takes one 64th of the new direction, which makes the turn gradual: from 0
        // towards 4096 the first step is 64. Averaging shortens the vector, so it is normalized
        // again below.
        task.work[0] = (task.work[0] * 63 + s.x) >> 6;
        task.work[2] = (task.work[2] * 63 + s.z) >> 6;
        const LongVector direction = normalizeVector({task.work[0], task.work[1], task.work[2]});
        task.work[0] = direction.x;
        task.work[1] = direction.y;
        task.work[2] = direction.z;
        s32& write = task.moreWork[kRingWrite];
        state.landmarkDirections[write & 31] = {wrap16(direction.x), wrap16(direction.z)};
        write = (write + 1) & 31;
        // The model turns to the newest heading at once, while the position below follows the
        // delayed one.
        rotateModel(state, base, headingRotation(direction));
        s32& read = task.moreWork[kRingRead];
        read = (read + 1) & 31;
        const auto& heading = state.landmarkDirections[read];
        // Only whole multiples of the heading count: 0x4000 moves four times the heading, and a
        // speed below 0x1000 does not move the landmark at all.
        task.position[0] += (task.workShort >> 12) * heading[0];
        task.position[2] += (task.workShort >> 12) * heading[1];
        // Wrapped before the height is looked up and the model placed, so both use the place
        // inside the world.
        state.terrain.wrapPosition(task.position[0], task.position[2]);
        task.position[1] = groundHeight(state, task);
        placeModelAtTask(state, base, task);
        // Has to follow rotateModel, since the dust takes its angles from the base model's
        // rotation.
        slowNearVehicle(state, task, base);
    }
    state.setGameWord(kLandmarkX, static_cast<u16>(task.x() >> 12));
    state.setGameWord(kLandmarkZ, static_cast<u16>(task.z() >> 12));
    state.setGameWord(kLandmarkWaypoint, static_cast<u16>(task.moreWork[kWaypoint]));
    addObstacle(state.obstacles, slot, {task.x(), task.y() + 3 * kUnit, task.z(), 0}, 128, 176);
    return kRun;
}

namespace {

// The fraction is saved beside the whole units because the structure moves 2896 a run, less than
// one unit. The low word keeps 16 bits, of which the upper four repeat the units: 0x4800123 is
// stored as 0x4800 and 0x0123, and startStructure masks the second with 0xFFF.
void storeStructurePlace(WorldMapState& state, const WorldMapTask& task)
{
    state.setGameWord(kStructureXLow, static_cast<u16>(task.x()));
    state.setGameWord(kStructureX, static_cast<u16>(task.x() >> 12));
    state.setGameWord(kStructureZLow, static_cast<u16>(task.z()));
    state.setGameWord(kStructureZ, static_cast<u16>(task.z() >> 12));
}

} // namespace

u16 startStructure(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    linkStructure(state);
    task.step = 0;
    task.moreWork[kAngleA] = task.moreWork[kAngleB] = 0;
    // A fixed height of 640 units up, which the run routine does not change.
    task.position[1] = -0x280000;
    if (state.gameWord(kStructureStarted) == 0) {
        state.setGameWord(kStructureStarted, 1);
        task.position[0] = 0;
        task.position[2] = 0x4800000;
    } else {
        task.position[0] = state.gameWord(kStructureX) * kUnit + (state.gameWord(kStructureXLow) & 0xFFF);
        task.position[2] = state.gameWord(kStructureZ) * kUnit + (state.gameWord(kStructureZLow) & 0xFFF);
    }
    // 2896 is 4096 divided by the root of 2, so the diagonal step is one unit long.
    task.work[0] = 2896;
    task.work[1] = 0;
    task.work[2] = 2896;
    task.hidden = 1;
    storeStructurePlace(state, task);
    return kRun;
}

u16 runStructure(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    const s32 base = eraModel(state, kStructureBase);
    s32& a = task.moreWork[kAngleA];
    s32& b = task.moreWork[kAngleB];
    // At 4 and 12 of 4096 a run, the first angle comes round in 1024 runs and the second about
    // three times as fast.
    a = (a + 4) & 4095;
    b = (b + 12) & 4095;
    rotateModel(state, base + 5, makeRotationMatrixYxz({0, wrap16(a), 0}));
    for (const s32 part : {3, 2, 1, 0})
        rotateModel(state, base + part, makeRotationMatrixYxz({0, wrap16(b), 0}));
    const VehicleDistance vehicle = vehicleFrom(state, task);
    // The structure halts, and its task is shown, while the vehicle is within 768 units and more
    // than 576 up: a height of -600 will do, -576 will not. Otherwise it drifts on with the task
    // hidden.
    const bool stopped = vehicle.distance < 768 && vehicle.height < -576;
    task.hidden = stopped ? 0 : 1;
    if (!stopped) {
        task.position[0] += task.work[0];
        task.position[2] += task.work[2];
        state.terrain.wrapPosition(task.position[0], task.position[2]);
    }
    // Only this model is given the place; the parts turned above get a rotation and nothing else.
    placeModelAtTask(state, base + 12, task);
    addObstacle(state.obstacles, slot, task.position, 384, 192);
    storeStructurePlace(state, task);
    return kRun;
}

u16 startTurningPair(WorldMapState& state, s32 slot, s32 variant)
{
    WorldMapTask& task = state.tasks[slot];
    task.moreWork[kAngle] = 0;
    // A full turn takes 256 runs.
    task.moreWork[kSpeed] = 16;
    return markTurningPair(state, slot, variant);
}

// Sets the mark without touching the angle, so it can be set again after the models are rebuilt
// while the turn goes on where it was.
u16 markTurningPair(WorldMapState& state, s32, s32)
{
    const ModelPair& pair = state.programTables->turningPairs[std::clamp(state.era, 0, kWorldMapEras - 1)];
    for (const s32 index : {s32{pair.first}, s32{pair.second}})
        if (WorldMapModel* model = worldMapModel(state, index))
            model->state = kTurnedState;
    return kRun;
}

u16 runTurningPair(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    s32& angle = task.moreWork[kAngle];
    angle = (angle + task.moreWork[kSpeed]) & 4095;
    const ModelPair& pair = state.programTables->turningPairs[std::clamp(state.era, 0, kWorldMapEras - 1)];
    // The rotation is made from the running angle alone, so an angle the models were placed with
    // is lost here.
    for (const s32 index : {s32{pair.first}, s32{pair.second}})
        rotateModel(state, index, makeRotationMatrix({0, wrap16(angle), 0}));
    return kRun;
}

// Uses the angle and speed words that startTurningPair sets. Unlike runTurningPair it keeps the
// models' placed angleY and spins them about z.
u16 runSpinningPair(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    s32& angle = task.moreWork[kAngle];
    angle = (angle + task.moreWork[kSpeed]) & 4095;
    const ModelPair& pair = state.programTables->spinningPairs[std::clamp(state.era, 0, kWorldMapEras - 1)];
    for (const s32 index : {s32{pair.first}, s32{pair.second}})
        if (WorldMapModel* model = worldMapModel(state, index))
            model->transform.m = makeRotationMatrix({0, model->angleY, wrap16(angle)}).m;
    return kRun;
}

namespace {

// Links the parts in both cases, then either sets the place or hides the model with all its parts
// and answers Sleep. The fourth word of the position is kept, as the array is assigned whole.
u16 storyLandmark(WorldMapState& state, s32 slot, bool shown)
{
    WorldMapTask& task = state.tasks[slot];
    for (const u16 part : state.programTables->model69List)
        attachWorldMapModel(state, kStoryLandmarkModel, part);
    task.step = 0;
    u16 answer = kRun;
    if (shown) {
        task.position = {0x2000000, 0, 0x4120000, task.position[3]};
    } else {
        if (WorldMapModel* model = worldMapModel(state, kStoryLandmarkModel))
            model->hidden = 1;
        for (const u16 part : state.programTables->model69List)
            if (WorldMapModel* model = worldMapModel(state, part))
                model->hidden = 1;
        answer = kSleep;
    }
    placeModelAtTask(state, kStoryLandmarkModel, task);
    return answer;
}

} // namespace

u16 startStoryLandmark(WorldMapState& state, s32 slot, s32)
{
    return storyLandmark(state, slot, story(state) == kStoryLandmarkValue);
}

u16 resumeStoryLandmark(WorldMapState& state, s32 slot, s32)
{
    // Without this fix switched on, resuming hides the landmark and puts its task to sleep even
    // when the story stands at its value.
    const bool fixed = state.fixes[static_cast<size_t>(WorldMapFix::LandmarkBackAfterBattle)] != 0;
    return storyLandmark(state, slot, fixed && story(state) == kStoryLandmarkValue);
}

u16 runStoryLandmark(WorldMapState& state, s32 slot, s32)
{
    if (story(state) == kStoryLandmarkValue)
        placeModelAtTask(state, kStoryLandmarkModel, state.tasks[slot]);
    return kRun;
}

u16 startObstacleModel(WorldMapState& state, s32 slot, s32 variant)
{
    WorldMapTask& task = state.tasks[slot];
    const s32 index = variant == 0   ? eraModel(state, kFirstObstacles)
                      : variant == 1 ? kSecondObstacleModel
                                     : eraModel(state, kSecondObstacles);
    const WorldMapModel* model = worldMapModel(state, index);
    // The lookup has set the fault already; the task keeps its state and position.
    if (!model)
        return task.state;
    // The place is taken once, at the start, so the obstacle does not follow a model that moves
    // later. Variant 0 is set 64 units further along y than its model.
    task.position[0] = model->x << 12;
    task.position[2] = model->z << 12;
    task.position[1] = model->y * kUnit + (variant == 0 ? 0x40000 : 0);
    return kRun;
}

u16 runObstacleModel(WorldMapState& state, s32 slot, s32 variant)
{
    const ObstacleShape& shape = kObstacleShapes[std::clamp(variant, 0, 2)];
    addObstacle(state.obstacles, slot, state.tasks[slot].position, shape.radius, shape.height);
    return kRun;
}

// Links live in the models and are lost when those are rebuilt. This restores them and leaves the
// task's place, speed and waypoint alone, which startLandmark would reset.
u16 linkLandmarkParts(WorldMapState& state, s32, s32)
{
    linkLandmark(state);
    return kRun;
}

// Likewise restores the links without the reset of angles and place that startStructure makes.
u16 linkStructureParts(WorldMapState& state, s32, s32)
{
    linkStructure(state);
    return kRun;
}

} // namespace corvath
