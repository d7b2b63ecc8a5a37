// The world map with a scene frame of its own while the scene's routines are not all there: its camera circles the
// party's start, the scene's models stand at their placements and each frame is drawn. What a test or a benchmark
// of the world map's pictures needs.
#pragma once

#include "Support/IdleWorldMap.h"
#include "worldmap/camera/WorldMapCamera.h"
#include "worldmap/drawing/WorldMapDrawing.h"

namespace corvath::test {

inline constexpr s32 kSceneFrameRoutine = 28;

/// Looking down a little, so that the sky shows over the ground.
inline constexpr s16 kDrawingPitch = -160;

inline void placeSceneModels(WorldMapState& state)
{
    for (const ModelPlacement& placement : state.scene->placements) {
        WorldMapModel& model = state.models.emplace_back();
        model.mesh = static_cast<u16>(placement.part);
        model.kind = placement.kind;
        model.x = placement.x, model.y = placement.y, model.z = -placement.z;
        model.transform = makeRotationMatrixYxz({placement.angleX, placement.angleY, placement.angleZ});
    }
}

/// The puffs spread over their wrapping world as the scene's seeding spreads them, 512 to 760 units up.
inline void scatterDriftObjects(WorldMapState& state)
{
    for (size_t i = 0; i < state.driftObjects.size(); ++i) {
        DriftObject& puff = state.driftObjects[i];
        puff.x = static_cast<s32>(i % 10 * 819) << 12;
        puff.z = static_cast<s32>(i / 10 * 1024 + i % 3 * 200) << 12;
        puff.y = -static_cast<s32>(512 + 8 * (i % 32)) << 12;
        puff.variant = static_cast<s16>(i & 1);
    }
}

inline u16 drawnSceneFrame(WorldMapState& state, s32, s32)
{
    WorldMapCamera& camera = state.camera;
    state.viewFocus = state.startPosition;
    camera.focusX = state.startPosition[0];
    camera.focusZ = state.startPosition[2];
    camera.focusHeight = state.terrain.heightAt(camera.focusX, camera.focusZ);
    camera.pitch = kDrawingPitch;
    camera.yaw = 512;
    camera.screenCentreY = 140;
    camera.distance = 1800 << 12;
    orbitWorldMapCamera(camera, camera.distance, {camera.pitch, camera.yaw, 0});
    poseWorldMapCamera(camera);
    state.drawnScreenCentreY = camera.screenCentreY;
    if (state.models.empty()) {
        placeSceneModels(state);
        scatterDriftObjects(state);
    }
    state.frameClock += 64;
    if (state.drawer)
        state.drawer->drawScene(state);
    return static_cast<u16>(TaskState::Run);
}

inline constexpr WorldMapRoutineTable kDrawingRoutines = [] {
    WorldMapRoutineTable table = kIdleRoutines;
    table[kSceneFrameRoutine] = {&drawnSceneFrame, 0};
    return table;
}();

} // namespace corvath::test
