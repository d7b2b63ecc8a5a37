/*
 * Gives the vehicle's routines their common steps: copying the task's place and angles into the
 * models, starting and stopping emitter groups, and turning by a limited amount. Nothing is kept
 * between calls except what they write into the state.
 */
#include "worldmap/travel/VehicleParts.h"

#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"

namespace corvath::vehicle {

s32 vehicleKind(const WorldMapState& state)
{
    return state.gameWord(world_words::kVehicleWord) & world_words::kVehicleTypeBits;
}

ShortVector modelAngles(const WorldMapState& state, const WorldMapTask& task)
{
    // The climb word carries twelve fraction bits, which are dropped before it is negated and cut
    // to 16 bits.
    return {wrap16(-(task.moreWork[kClimb] >> 12)), task.facing, state.camera.roll};
}

void rotateModels(WorldMapState& state, const WorldMapTask& task)
{
    const Matrix rotation = makeRotationMatrixYxz(modelAngles(state, task));
    for (const s32 index : {kVehicleModel, kSecondModel})
        if (WorldMapModel* model = worldMapModel(state, index))
            model->transform.m = rotation.m;
}

void placeVehicleModels(WorldMapState& state, const WorldMapTask& task)
{
    if (WorldMapModel* model = worldMapModel(state, kVehicleModel)) {
        model->hidden = task.hidden;
        model->x = task.x() >> 12;
        model->y = task.y() >> 12;
        model->z = task.z() >> 12;
    }
    rotateModels(state, task);
}

void setModelsHidden(WorldMapState& state, s32 first, s32 last, u16 hidden)
{
    for (s32 index = first; index <= last; ++index)
        if (WorldMapModel* model = worldMapModel(state, index))
            model->hidden = hidden;
}

void startGroupAt(WorldMapState& state, s32 group, s32 x, s32 y, s32 z, const std::optional<ShortVector>& rotation)
{
    startEmitterGroup(state.emitters, group, emitterPlaceOf(x, y, z), rotation);
}

void stopGroup(WorldMapState& state, s32 group)
{
    stopEmitterGroup(state.emitters, group);
}

void dropPlace(WorldMapState& state)
{
    state.trigger = CurrentTrigger{};
}

// Angles run from 0 to 4095. From 4000 to 100 the difference is 196, so a step of 128 gives 32,
// and the next call lands on 100. A difference of exactly 2048 turns upwards.
s32 turnTowards(s32 from, s32 goal, s32 step)
{
    s32 diff = (goal - from) & 4095;
    if (diff > 2048)
        diff -= 4096;
    if (diff > step)
        return (from + step) & 4095;
    if (diff < -step)
        return (from - step) & 4095;
    return goal & 4095;
}

} // namespace corvath::vehicle
