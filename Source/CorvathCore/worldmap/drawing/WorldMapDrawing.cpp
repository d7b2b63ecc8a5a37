/*
 * Carries out the drawing hooks of a world map frame and hands the result to the frame record.
 * Effects and sprites add to one primitive list as their hooks are called; drawScene then adds the
 * gears, trees, ground, models and sky, stores the camera and ends the frame by letting go of the
 * target. The hooks take their camera from cameraSnapshot, so the player's view applies alike to
 * what they draw. Sprites have to come before drawScene, since the gear models it draws are those
 * that sprites stood for.
 */
#include "worldmap/drawing/WorldMapDrawing.h"

#include "gears/scene/GearScene.h"
#include "graphics/scene/RenderFrame.h"
#include "graphics/sprite/SpriteObject.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/drawing/DriftDrawing.h"
#include "worldmap/drawing/GroundDrawing.h"
#include "worldmap/drawing/ParticleDrawing.h"
#include "worldmap/drawing/SkyDrawing.h"
#include "worldmap/drawing/SpriteDrawing.h"
#include "worldmap/drawing/TerrainDrawing.h"

namespace corvath {
namespace {

/// The game words the scene hook reads.
constexpr size_t kMarkAngle = 6194;
constexpr size_t kMinimapHidden = 6210;

// The exact comparison is meant for the untouched pose; one that is merely close to it still goes
// through the orbit calculation.
bool isPlainView(const ViewPose& pose)
{
    return pose.zoom == 1.0f && pose.tilt == 0.0f && pose.turn == 0.0f;
}

// Needs a scene in `state`, which drawScene has checked.
void storeCamera(const WorldMapState& state, const DrawCamera& camera, const ViewPose& pose, RenderFrame& frame)
{
    frame.centreY = camera.screenCentreY;
    frame.projection = camera.projectionDistance;
    frame.camera = camera.view;
    frame.depthShift = camera.depthShift;
    frame.scrollX = camera.focusX >> 12;
    frame.scrollY = camera.focusZ >> 12;
    frame.angle = camera.yaw;
    const std::optional<CameraOrbit> orbit = orbitOfCamera(state.camera, state.inCutscene != 0);
    frame.hasOrbit = orbit.has_value();
    // Cleared first, so that a frame without an orbit keeps no values from an earlier use of the
    // record.
    frame.orbit = {};
    frame.viewAngles = {};
    if (orbit) {
        frame.orbit = {static_cast<s16>(orbit->targetHeight), orbit->distance, orbit->pitch, orbit->yaw, orbit->roll};
        const ViewedCamera viewed = applyViewPose(*orbit, pose);
        frame.viewAngles = {viewed.zoomRatio, viewed.tiltApplied, viewed.turnApplied};
    }
    // This is the pose as asked for; `viewAngles` above holds what applyViewPose made of it.
    frame.drawnView = {pose.zoom, pose.tilt, pose.turn};
    // World size in whole units, 2048 to a block: 16 blocks give 32768.
    frame.wrapWidth = state.scene->terrain.width * 2048;
    frame.wrapHeight = state.scene->terrain.height * 2048;
}

} // namespace

// The tables and palette block are copied, but the disc and its index are held by reference and
// must outlive this object.
WorldMapDrawing::WorldMapDrawing(const WorldMapDrawingTables& tables, const DiscImage& disc, const DiscFileIndex& index,
                                 const std::array<u16, 32>& paletteBlock)
    : tables(tables), disc(disc), fileIndex(index), paletteBlock(paletteBlock)
{
}

// Defined here because the header only declares GearScene, and the unique_ptr needs the full type
// to delete it.
WorldMapDrawing::~WorldMapDrawing() = default;

DrawCamera WorldMapDrawing::cameraSnapshot(const WorldMapState& state) const
{
    const WorldMapCamera& own = state.camera;
    DrawCamera camera{.view = own.view,
                      .focusX = own.focusX,
                      .focusHeight = own.focusHeight,
                      .focusZ = own.focusZ,
                      .pitch = own.pitch,
                      .yaw = own.yaw,
                      .eye = own.eye,
                      .screenCentreY = state.drawnScreenCentreY,
                      .projectionDistance = own.projectionDistance,
                      .frameClock = state.frameClock,
                      .frameNumber = frameNumber,
                      .frameParity = state.frameParity};
    if (isPlainView(viewPose))
        return camera;
    // Without an orbit the player's pose has no effect and the game's own camera is returned. The
    // focus stays the game's in either case, so the same terrain blocks surround it.
    if (const std::optional<CameraOrbit> orbit = orbitOfCamera(own, state.inCutscene != 0)) {
        const ViewedCamera viewed = applyViewPose(*orbit, viewPose);
        camera.view = viewed.view;
        camera.pitch = viewed.pitch;
        camera.yaw = viewed.yaw;
        camera.eye = viewed.eye;
        camera.zoomDistance = viewed.addedDistance;
        // How much deeper the focus lies than in the game's view: 5000 against 4000 gives 1000.
        camera.depthShift = viewed.view.t.z - own.view.t.z;
    }
    return camera;
}

void WorldMapDrawing::drawEffects(WorldMapState& state)
{
    if (!target)
        return;
    drawParticles(state.emitters, tables, state.terrain, cameraSnapshot(state), mode, primitives);
}

void WorldMapDrawing::drawSprite(WorldMapState& state, s32 slot, const SpriteObject& sprite, s32 depth)
{
    if (!target)
        return;
    const DrawCamera camera = cameraSnapshot(state);
    // The depth passed in belongs to the game's own view. Under a changed view it is worked out
    // again from the sprite's position, so that it sorts correctly among the other primitives.
    if (camera.view != state.camera.view) {
        GteContext context = initTerrainView(camera, 1);
        const ShortVector place = sprite.wholePosition();
        depth = orderKeyOf(projectVertex(context, place).z, camera);
    }
    if (!drawSpriteAsGear(state, slot, sprite, camera, depth))
        drawSpriteObject3d(sprite, slot, camera, depth, primitives, spriteParts_);
}

void WorldMapDrawing::drawScene(WorldMapState& state)
{
    if (!target || !state.scene)
        return;
    const DrawCamera camera = cameraSnapshot(state);
    const WorldMapScene& shown = *state.scene;
    if (gearModels) {
        const Outcome gears = drawGearModels(state);
        // A gear failure does not stop the scene: it is kept here, and the next success clears it.
        keptFault = gears.failed() ? std::optional(gears.error()) : std::nullopt;
    }
    // A camera that a cutscene moved at once would otherwise have its trees judged by the blocks round its old place.
    if (state.blockRecentre) {
        terrainVisibility.blockX = state.viewFocus[0] >> 23;
        terrainVisibility.blockZ = state.viewFocus[2] >> 23;
    }
    // Trees come before the terrain, so they use the block visibility left by the previous terrain
    // drawing.
    if (!state.treesHidden)
        drawWorldMapTrees(shown, terrainVisibility, state.camera.roll, camera, mode,
                          state.fixes[static_cast<size_t>(WorldMapFix::TreesInDepthOrder)] != 0, primitives);
    // The count is limited before it sizes the span: -1 gives no marks, and a value above the
    // ring's length gives the whole ring.
    const size_t marks = static_cast<size_t>(std::clamp(state.frameMarks, 0, kMarkRingLength));
    drawGroundMarks(std::span(state.marks).first(marks), state.terrain, state.gameWord(kMarkAngle), camera, mode,
                    primitives);
    drawWorldMapModels(state.models, shown, modelParts, tables, state.terrain, camera, mode, primitives);
    drawWorldMapTerrain(shown.terrain, tables, camera, mode, primitives, &terrainVisibility.blocks);
    // Centre and side must be stored along with the blocks just filled in, because the next
    // frame's trees look the blocks up by them.
    terrainVisibility.blockX = camera.focusX >> 23;
    terrainVisibility.blockZ = camera.focusZ >> 23;
    terrainVisibility.side = static_cast<s32>(terrainGridSide(mode));
    drawWorldMapSky(tables, camera, mode, primitives);
    drawDriftObjects(state.driftObjects, tables, camera, mode, primitives);
    // Emptied even when no minimap follows, so a hidden one does not show old quads.
    target->minimap.clear();
    if (!state.inCutscene && state.gameWord(kMinimapHidden) == 0)
        drawMinimap(state, tables, camera, target->minimap);
    storeCamera(state, camera, viewPose, *target);
    // Ends the frame: until a target is set again the hooks return at once.
    target = nullptr;
}

} // namespace corvath
