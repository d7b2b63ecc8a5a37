// The scene's models as the archive places them, their links, the drifting puffs and the spinner.
#include "worldmap/WorldMapState.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/SceneFrame.h"

namespace corvath {
namespace {

constexpr s32 kFifthModel = 4;
/// The size of one of the game's model records, past the end of a short list.
constexpr s32 kModelRecordBytes = 84;

// A linear congruential step that relies on u32 wrapping. The low bits of such a generator repeat
// quickly, which is why the uses below shift higher bits down.
u32 nextSeed(u32 seed)
{
    return seed * 1103515245u + 12345u;
}

// The spinner's work words.
constexpr size_t kAngle = 0, kSpeed = 1;
constexpr std::array<s32, 2> kSpunModels{12, 14};

} // namespace

void buildWorldMapModels(WorldMapState& state)
{
    state.models.clear();
    for (const ModelPlacement& placement : state.scene->placements) {
        WorldMapModel model;
        model.mesh = static_cast<u16>(placement.part);
        model.kind = placement.kind;
        model.x = placement.x;
        model.y = placement.y;
        // linkModelHierarchy negates z once more when it fills a transform, so the translation
        // gets the placement's own sign.
        model.z = -placement.z;
        model.angleX = placement.angleX;
        model.angleY = placement.angleY;
        model.angleZ = placement.angleZ;
        model.transform = makeRotationMatrixYxz({model.angleX, model.angleY, model.angleZ});
        state.models.push_back(model);
    }
    const s32 count = static_cast<s32>(state.models.size());
    if (count > kFifthModel) {
        state.models[kFifthModel].hidden = 1;
        state.fifthModelOffset = -1;
    } else {
        // How many bytes past the end of the list the fifth record would begin: 84 with three
        // models, 0 with four.
        state.fifthModelOffset = (kFifthModel - count) * kModelRecordBytes;
    }
}

// The pointer leads into the models' vector and holds until buildWorldMapModels fills it anew.
WorldMapModel* worldMapModel(WorldMapState& state, s32 index)
{
    if (index >= 0 && index < std::ssize(state.models))
        return &state.models[index];
    state.setFault("the world map uses model ", index, ", which its scene lacks");
    return nullptr;
}

void attachWorldMapModel(WorldMapState& state, s32 parent, s32 child)
{
    WorldMapModel* linked = worldMapModel(state, child);
    // The child is looked up before the test, so when both are missing both are reported; the link
    // is made only when both exist.
    if (worldMapModel(state, parent) && linked)
        linked->parent = parent;
}

void seedDriftObjects(WorldMapState& state)
{
    u32 seed = *state.seed;
    size_t next = 0;
    for (s32 row = 0; row < 4; ++row)
        for (s32 column = 0; column < 4; ++column)
            for (const PointXZ& base : state.programTables->driftBasePoints) {
                // The objects must number sixteen for each base point, as `next` runs through all
                // of them. Rows and columns lie 0x800000 apart, so four of them span the 0x2000000
                // at which the drift wraps.
                DriftObject& object = state.driftObjects[next++];
                object.x = (base.x << 12) + column * 0x800000;
                object.z = (base.z << 12) + (row << 23);
                seed = nextSeed(seed);
                // Five bits of the seed give heights from -512 down to -760 units in steps of 8.
                object.y = -0x200000 - static_cast<s32>((seed >> 11) & 0xF8000);
            }
    for (DriftObject& object : state.driftObjects) {
        seed = nextSeed(seed);
        const s32 d = (seed >> 16) & 3;
        // One draw sets both speeds, so they grow together: d = 0 gives 3547 and -2048, d = 3
        // gives 14188 and -8192. The draws follow those of all the heights, so merging the two
        // loops would change the result for the same seed.
        object.speedX = static_cast<s16>((d + 1) * 3547);
        object.speedZ = static_cast<s16>(~d << 11);
        seed = nextSeed(seed);
        object.variant = static_cast<s16>((seed >> 16) & 1);
    }
    *state.seed = seed;
}

u16 startSpinner(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    task.moreWork[kAngle] = 0;
    task.moreWork[kSpeed] = 8;
    return taskState(TaskState::Run);
}

u16 turnSpinner(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    // At 8 of 4096 a run, a full turn takes 512 runs.
    task.moreWork[kAngle] = (task.moreWork[kAngle] + task.moreWork[kSpeed]) & 4095;
    for (const s32 index : kSpunModels) {
        if (index >= std::ssize(state.models)) {
            state.setFault("the world map's spinner turns model ", index, ", which the scene lacks");
            return task.state;
        }
        WorldMapModel& model = state.models[index];
        // Built afresh from the angle each time, so rounding does not add up. Only the rotation is
        // replaced; the translation stays.
        model.transform.m = makeRotationMatrixYxz({0, model.angleY, static_cast<s16>(task.moreWork[kAngle])}).m;
    }
    return taskState(TaskState::Run);
}

} // namespace corvath
