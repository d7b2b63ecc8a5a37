/*
 * Runs a pair of rings, two models with consecutive indices, from one task that keeps both scales
 * and the shared brightness. startRings sets those values and gives the models their look.
 * stepRings then draws from the stored values first and advances them afterwards, so the starting
 * scales are shown for a tick. Its answer is the task's next state: run while brightness lasts,
 * then sleep.
 */
#include "worldmap/cutscenes/CutsceneRings.h"

#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/scene/SceneFrame.h"

#include <algorithm>

namespace corvath {
namespace {

using namespace ring_task;

constexpr s16 kRingPage = 253;
constexpr s16 kRingPalette = 32720;
constexpr u8 kRingGrey = 128;
constexpr s32 kRingGrowth = 384;
/// Past this a ring's growth would carry its scale out of 16 bits.
constexpr s32 kWidestBeforeGrowth = 32383;

void placeRing(WorldMapModel& model, const WorldMapTask& task, s32 scale)
{
    model.x = task.position[0] >> 12;
    model.y = task.position[1] >> 12;
    model.z = task.position[2] >> 12;
    model.transform.m = scaleMatrix(kIdentityMatrix, {scale, 4096, scale}).m;
}

void lightRing(WorldMapModel& model, s32 parity, u8 brightness)
{
    if (model.override == 1)
        model.overrideColour[parity] = {brightness, brightness, brightness};
}

} // namespace

void setUpRingModel(WorldMapModel& model)
{
    model.overridePage = kRingPage;
    if (model.override == 0)
        model.override = 1;
    model.overrideClut = kRingPalette;
    model.overrideClutUsed = 1;
    model.blink = 1;
    model.blinkPick = {0, 0};
    model.overrideColour = {{{kRingGrey, kRingGrey, kRingGrey}, {kRingGrey, kRingGrey, kRingGrey}}};
}

u16 startRings(WorldMapState& state, WorldMapTask& task, s32 model)
{
    firstScale(task) = 0;
    // Starting below zero delays the second ring: growing by 384 a tick, its scale first turns
    // positive, at 256, after six ticks.
    secondScale(task) = -2048;
    brightness(task) = kRingGrey;
    for (s32 ring = model; ring < model + 2; ++ring)
        if (WorldMapModel* found = worldMapModel(state, ring))
            setUpRingModel(*found);
    return taskState(TaskState::Sleep);
}

u16 stepRings(WorldMapState& state, WorldMapTask& task, s32 model, s32 fade)
{
    if (task.signal == 1)
        task.signal = 0;
    WorldMapModel* first = worldMapModel(state, model);
    WorldMapModel* second = worldMapModel(state, model + 1);
    // Both models are needed; with either one missing, the scales and the brightness stay where
    // they are too.
    if (!first || !second)
        return task.state;
    placeRing(*first, task, firstScale(task));
    placeRing(*second, task, secondScale(task));
    const s32 parity = state.frameParity & 1;
    const u8 shown = static_cast<u8>(brightness(task));
    lightRing(*first, parity, shown);
    lightRing(*second, parity, shown);
    // The cap lands exactly on the signed 16-bit limit: 32383 + 384 = 32767.
    firstScale(task) = std::min(firstScale(task), kWidestBeforeGrowth) + kRingGrowth;
    secondScale(task) = std::min(secondScale(task), kWidestBeforeGrowth) + kRingGrowth;
    const s32 dimmed = static_cast<u8>(brightness(task)) - fade;
    brightness(task) = std::max(dimmed, 0);
    // Reaching exactly 0 still answers run: with a fade of 16, brightness 128 comes to 0 on the
    // eighth tick and the task sleeps on the ninth.
    return dimmed < 0 ? taskState(TaskState::Sleep) : taskState(TaskState::Run);
}

} // namespace corvath
