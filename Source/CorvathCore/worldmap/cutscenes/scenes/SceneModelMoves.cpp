/*
 * Small steps that the cutscene scenes share for moving models, the camera's focus and effect
 * groups. A task's position is the source for most of them: it is set from the cutscene point,
 * then copied to the focus, to a model or to an emitter's place. The flyer needs startFlyerParts
 * once, which attaches its parts and fills the angle pairs in the task's work, before
 * turnFlyerParts advances those pairs and poses the parts on each later call.
 */
#include "worldmap/cutscenes/scenes/SceneModelMoves.h"

#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"

namespace corvath {
namespace {

/// The flyer's part angles and their steps, in the task's work after the sprite index.
namespace flyer_task {
// Angles and steps alternate in the work: A has words 0 and 1, B has 2 and 3, C has 4 and 5.
inline s32& angle(WorldMapTask& task, s32 which)
{
    return task.moreWork[2 * which];
}
inline s32& angleStep(WorldMapTask& task, s32 which)
{
    return task.moreWork[2 * which + 1];
}
} // namespace flyer_task

// The values index the two tables below as well as the work's pairs, so their order must match
// both.
enum FlyerAngle : s32 { kAngleA, kAngleB, kAngleC };

constexpr std::array<s32, 3> kFirstAngles{0, 512, 768};
constexpr std::array<s32, 3> kAngleSteps{64, 96, 80};

struct PartTurn {
    s32 model;
    FlyerAngle angle;
    bool aboutZ; ///< the angle turns the part about z, else about y
};

// The body, model 0, has no entry and so is never turned here.
constexpr std::array<PartTurn, 13> kPartTurns{{
    {1, kAngleC, true},
    {2, kAngleC, true},
    {3, kAngleC, true},
    {4, kAngleC, false},
    {5, kAngleC, false},
    {6, kAngleA, false},
    {7, kAngleB, false},
    {8, kAngleA, false},
    {9, kAngleB, false},
    {10, kAngleA, false},
    {11, kAngleB, false},
    {12, kAngleA, false},
    {13, kAngleB, false},
}};

} // namespace

void placeModelAt(WorldMapModel& model, const std::array<s32, 4>& position)
{
    // The shift rounds down, not toward zero: 8191 gives 1, and -1 gives -1.
    model.x = position[0] >> 12;
    model.y = position[1] >> 12;
    model.z = position[2] >> 12;
}

void placeModelAt(WorldMapState& state, s32 model, const std::array<s32, 4>& position)
{
    // A model number that finds nothing is passed over without a fault.
    if (WorldMapModel* found = worldMapModel(state, model))
        placeModelAt(*found, position);
}

void turnModel(WorldMapState& state, s32 model, const ShortVector& angles)
{
    // Replaces the rotation alone; the transform's translation and the model's own angle fields
    // stay as they were.
    if (WorldMapModel* found = worldMapModel(state, model))
        found->transform.m = makeRotationMatrixYxz(angles).m;
}

void showModels(WorldMapState& state, s32 first, s32 last, u16 hidden)
{
    // Both ends are included, and a first above the last changes nothing.
    for (s32 index = first; index <= last; ++index)
        if (WorldMapModel* model = worldMapModel(state, index))
            model->hidden = hidden;
}

bool sceneHasModels(WorldMapState& state, s32 count, std::string_view opening, std::string_view closing)
{
    const s32 models = static_cast<s32>(state.models.size());
    if (models >= count)
        return true;
    // The fault carries the count found, not the one asked for.
    state.setFault(opening, models, closing);
    return false;
}

void putAtCutscenePoint(const WorldMapState& state, WorldMapTask& task)
{
    const std::array<s32, 3> point = cutscenePoint(state);
    task.position = {point[0], point[1], point[2], task.position[3]};
}

void focusOnTask(WorldMapState& state, const WorldMapTask& task)
{
    state.camera.focusX = task.position[0];
    state.camera.focusHeight = task.position[1];
    state.camera.focusZ = task.position[2];
    state.camera.focusFourth = task.position[3];
}

void startGroupAt(WorldMapState& state, s32 group, s32 x, s32 y, s32 z, const std::optional<ShortVector>& rotation)
{
    // Each coordinate is cut to 16 bits, so whole units outside -32768 to 32767 wrap.
    const EmitterPlace place{{static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(z), 0}};
    startEmitterGroup(state.emitters, group, place, rotation);
}

void startGroupAtTask(WorldMapState& state, s32 group, const WorldMapTask& task)
{
    startEmitterGroup(state.emitters, group, packPosition(task.position), std::nullopt);
}

void startFlyerParts(WorldMapState& state, WorldMapTask& task)
{
    for (s32 part = 1; part < kFlyerModels; ++part)
        attachWorldMapModel(state, 0, part);
    task.step = 0;
    // The position must be set before the focus, which copies it from the task.
    putAtCutscenePoint(state, task);
    focusOnTask(state, task);
    for (s32 which = kAngleA; which <= kAngleC; ++which) {
        flyer_task::angle(task, which) = kFirstAngles[which];
        flyer_task::angleStep(task, which) = kAngleSteps[which];
    }
}

void turnFlyerParts(WorldMapState& state, WorldMapTask& task)
{
    // The angles advance before the parts are posed, so the first call already shows 64, 608 and
    // 848. The mask wraps a full turn of 4096: angle C at 4048 plus 80 is 4128, which becomes 32.
    for (s32 which = kAngleA; which <= kAngleC; ++which)
        flyer_task::angle(task, which) = (flyer_task::angle(task, which) + flyer_task::angleStep(task, which)) & 4095;
    for (const PartTurn& part : kPartTurns) {
        const s16 angle = static_cast<s16>(flyer_task::angle(task, part.angle));
        turnModel(state, part.model, part.aboutZ ? ShortVector{0, 0, angle} : ShortVector{0, angle, 0});
    }
}

void turnModelStraight(WorldMapModel& model)
{
    // The angles are cleared together with the matrix, so that the two agree.
    model.angleX = model.angleY = model.angleZ = 0;
    model.transform.m = kIdentityMatrix.m;
}

void playEffects(WorldMapState& state, std::initializer_list<s32> effects)
{
    for (const s32 effect : effects)
        state.playEffect(effect);
}

} // namespace corvath
