/*
 * Runs one frame of the world map in a fixed order. The camera is posed first, because the task
 * sprites are projected through its view; then the emitters step, the sprites are placed and
 * turned, and the finish links the models, moves the drifting objects, draws the scene and
 * advances the clock. The cutscene frame takes the same path without the sprites. The drawer is
 * optional: without one the state still advances and nothing is drawn.
 */
#include "worldmap/scene/SceneFrame.h"

#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/GteContext.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/drawing/WorldMapDrawing.h"
#include "worldmap/scene/ParticleEmitters.h"

namespace corvath {
namespace {

constexpr s32 kDriftWorld = 0x2000000;
/// The work word that the party's tasks turn their sprites towards.
constexpr size_t kSpriteFacing = 3;

// Corrects by one world width at most, which is enough while a step is shorter than the world:
// 0x2000010 becomes 0x10.
void wrapDrift(s32& value)
{
    if (value >= kDriftWorld)
        value -= kDriftWorld;
    else if (value < 0)
        value += kDriftWorld;
}

void poseCamera(WorldMapState& state)
{
    if (state.camera.aimMode != 0)
        aimWorldMapCamera(state.camera);
    else
        poseWorldMapCamera(state.camera);
}

void stepEffects(WorldMapState& state)
{
    updateEmitters(state.emitters, *state.seed, *state.arctangent);
    if (state.drawer)
        state.drawer->drawEffects(state);
}

bool drawnTask(const WorldMapState& state, const WorldMapTask& task)
{
    return state.taskSprite(task) && task.hidden == 0;
}

void placeTaskSprites(WorldMapState& state)
{
    GteContext context;
    context.rotation = state.camera.view;
    std::array<s32, kWorldMapTaskSlots> depths{};
    for (s32 slot = 0; slot < kWorldMapTaskSlots; ++slot) {
        const WorldMapTask& task = state.tasks[slot];
        if (!drawnTask(state, task))
            continue;
        SpriteObject& sprite = *state.taskSprite(task);
        s32 dx = task.x() - state.camera.focusX, dz = task.z() - state.camera.focusZ;
        state.terrain.wrapDelta(dx, dz);
        // Positions carry 12 fractional bits and sprites 16, hence the shift by 4; the shift by 16
        // below then leaves whole units. A dx of 0x5000 becomes 0x50000 and projects as 5.
        sprite.x = dx << 4;
        sprite.y = task.y() << 4;
        sprite.z = -(dz << 4);
        const ShortVector at{static_cast<s16>(sprite.x >> 16), static_cast<s16>(sprite.y >> 16),
                             static_cast<s16>(sprite.z >> 16)};
        depths[slot] = projectVertex(context, at).z;
    }
    for (s32 slot = 0; slot < kWorldMapTaskSlots; ++slot) {
        WorldMapTask& task = state.tasks[slot];
        if (!drawnTask(state, task) || depths[slot] > kDeepestDrawnSprite) {
            // -1 marks a slot with nothing to draw. Such a sprite also skips the turn and the
            // script step below, so both stand still until it is drawn again.
            state.spriteDepths[slot] = -1;
            continue;
        }
        state.spriteDepths[slot] = depths[slot];
        SpriteObject& sprite = *state.taskSprite(task);
        if (state.drawer)
            state.drawer->drawSprite(state, slot, sprite, depths[slot] >> 4);
        s32& current = task.moreWork[kSpriteFacing];
        // The difference, taken within a full turn of 4096, picks the shorter way round: up to
        // 2048 turns forwards, above that backwards, by 256 a frame. From 0 to 1024 takes four
        // frames; 3072 is reached through -256. Anything nearer than 256 on either side snaps to
        // the target, which keeps the sprite from swinging about it.
        const s32 diff = (task.facing - current) & 4095;
        if (diff >= 256 && diff <= 2048)
            current += 256;
        else if (diff >= 2049 && diff <= 3840)
            current -= 256;
        else
            current = task.facing;
        state.sprites.setFacing(sprite, (current - state.camera.viewTurn - state.camera.yaw + 3072) & 4095);
        state.sprites.stepScriptDelay(sprite);
    }
}

void linkModelHierarchy(WorldMapState& state)
{
    const s32 count = static_cast<s32>(state.models.size());
    // Each shown model walks up its chain and writes the place of every ancestor into that
    // ancestor's transform. A hidden model starts no walk, but a hidden ancestor of a shown one is
    // still written.
    for (const WorldMapModel& model : state.models) {
        if (model.hidden != 0)
            continue;
        s32 parent = model.parent;
        // A ring of links would be walked for ever; no chain is longer than the list.
        for (s32 steps = 0; parent != -1; ++steps) {
            if (parent < 0 || parent >= count || steps >= count) {
                state.setFault("the world map's model links run through model ", parent,
                               ", which is no model of a chain that ends");
                return;
            }
            WorldMapModel& ancestor = state.models[parent];
            ancestor.transform.t = {ancestor.x, ancestor.y, -ancestor.z};
            parent = ancestor.parent;
        }
    }
}

} // namespace

u16 runSceneFrameTask(WorldMapState& state, s32, s32)
{
    state.treesHidden = 0;
    poseCamera(state);
    stepEffects(state);
    placeTaskSprites(state);
    // The count has to be kept before it is reset on the next line, or the frame's marks would be
    // lost.
    state.frameMarks = state.markIndex;
    state.markIndex = 0;
    finishWorldMapFrame(state);
    return taskState(TaskState::Run);
}

u16 stepWorldMapScene(WorldMapState& state, s32, u8 treesHidden)
{
    state.treesHidden = treesHidden;
    poseCamera(state);
    stepEffects(state);
    finishWorldMapFrame(state);
    return taskState(TaskState::Run);
}

void finishWorldMapFrame(WorldMapState& state)
{
    linkModelHierarchy(state);
    for (DriftObject& object : state.driftObjects) {
        object.x += object.speedX;
        object.z += object.speedZ;
        wrapDrift(object.x);
        wrapDrift(object.z);
    }
    if (state.drawer)
        state.drawer->drawScene(state);
    // Cleared after the drawing, so the drawer still sees the value set during the frame.
    state.blockRecentre = 0;
    state.frameClock += 64;
}

} // namespace corvath
