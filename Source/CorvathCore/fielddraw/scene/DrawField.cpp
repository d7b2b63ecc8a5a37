// One frame of the field: the frame driver runs, VRAM follows what it did, and the passes fill the frame record.
#include "field/map/MapArchive.h"
#include "fielddraw/FieldSceneState.h"
#include "fielddraw/FieldViewCamera.h"
#include "fielddraw/gears/GearDrawing.h"
#include "fielddraw/scene/DrawPasses.h"
#include "fieldrunner/FieldRunner.h"

namespace corvath {

namespace {

// In a phase other than these three, drawField still runs its passes, but the record gets
// showsField false, a default clear colour and no backdrop.
bool showsScene(FramePhase phase)
{
    return phase == FramePhase::Ordinary || phase == FramePhase::Paused || phase == FramePhase::MenuFade;
}

} // namespace

Outcome FieldSceneState::runFrame(FieldRunner& runner, std::span<const PadSample> samples, FieldFrameRecord& record)
{
    const FieldVramRequests& screen = runner.state.vramRequests;
    // Read before the run, since the driver may raise the serial during it. A difference
    // afterwards marks the frame as a map's start and keeps a copy of VRAM.
    const u32 captureBefore = screen.pictureHold.captureSerial;
    record.transforms.clear();
    record.partQuads.clear();
    // followNewMap parks the old map's scenery here, so it lives through the rest of that frame
    // and is released at the start of the next.
    previousScenery.reset();
    // Gears built since the last frame, as a map is entered outside one, before the frame drops their textures.
    if (gearChangeKey(runner.state) != gearTextureStamp_)
        uploadGearTextures(runner.state);
    if (screen.mapImageSerial != mapImageStamp_)
        uploadLaterImages(runner);
    spriteModelRequests_.clear();
    deferredError_ = {};
    if (gearScene)
        gearScene->shiftSlotFlags();
    frameHookDone_ = false;

    // Both pointers are set just for the run, in which the driver is handed this object. They are
    // cleared before the result is checked, so a failed run leaves no pointer to the caller's
    // record behind.
    frameRecord_ = &record;
    runner_ = &runner;
    const Outcome ran = runFieldFrame(runner, samples, this);
    frameRecord_ = nullptr;
    runner_ = nullptr;
    CORVATH_CHECK(ran);
    CORVATH_CHECK(deferredError_);

    mapStartedThisFrame = screen.pictureHold.captureSerial != captureBefore;
    if (mapStartedThisFrame)
        mapStartVram = vram;
    return {};
}

// The copy is taken before followDrawCamera moves the sprites and before drawActorShadows appends
// its quads. A repeated frame therefore gets the camera's shift and the shadows once, on top of
// the bare sprites, instead of piling them up.
void FieldSceneState::keepOrRepeatSprites(FramePhase phase, FieldFrameRecord& record)
{
    if (phase == FramePhase::Ordinary) {
        keptTransforms_ = record.transforms;
        keptPartQuads_ = record.partQuads;
    } else {
        record.transforms = keptTransforms_;
        record.partQuads = keptPartQuads_;
    }
}

void FieldSceneState::followSameMap(FieldRunner& runner)
{
    const FieldVramRequests& screen = runner.state.vramRequests;
    applyVramRequests(screen, screen.requests);
    uploadGearTextures(runner.state);
    if (screen.mapImageSerial != mapImageStamp_)
        uploadLaterImages(runner);
    // These go last, after the frame's other requests and uploads, so that they work on VRAM as
    // this frame has left it.
    applyVramRequests(screen, screen.copyRequests);
}

// The kept lists are emptied along with the record's. Otherwise the first frame on the new map
// that is not Ordinary would bring back sprites of the old one.
Outcome FieldSceneState::followNewMap(FieldRunner& runner, FieldFrameRecord& record)
{
    record.transforms.clear();
    record.partQuads.clear();
    keptTransforms_.clear();
    keptPartQuads_.clear();
    keptSpriteModelRequests_.clear();
    // The exchange leaves `scenery` empty until buildScenery fills it, and drawField refuses to
    // run while it is empty.
    previousScenery = std::exchange(scenery, std::nullopt);
    return buildScenery(runner);
}

Outcome FieldSceneState::writeFrameImages(FieldRunner& runner)
{
    const FieldState& state = runner.state;
    const FieldVramRequests& screen = state.vramRequests;
    if (runner.framePhase == FramePhase::Paused)
        uploadPausePicture(state.clock.frameParity);
    else if (runner.framePhase == FramePhase::Ordinary)
        uploadCompassPalette(state.camera.sectorsBlocked);
    CORVATH_CHECK(showScenePicture(screen.mapPicture));
    CORVATH_CHECK(uploadPortraits(*state.messageWindows));
    drawMessageTextIntoVram(*state.messageWindows, tables, vram);
    flushSpriteImages(runner);
    applyVramRequests(screen, screen.scrollerRequests);
    if (screen.rowFadeSteppedBefore)
        uploadFadedRows(screen.rowFadeArea);
    return {};
}

// The order matters. drawScenery sets the depth limit that the sprite models use, the particles
// look at the gears already in the record, and buildDrawOrder reads the lists of all the passes.
// `scenery` must hold a map.
Outcome FieldSceneState::drawScene(const FieldRunner& runner, FieldCulling culling, FieldFrameRecord& record)
{
    const FieldState& state = runner.state;
    const FieldView& view = record.view;
    drawScenery(state, culling, *scenery, record);
    // This has to come before the shadows: they are placed straight through the record's view, and
    // would be moved a second time.
    if (!view.gameViewShown)
        followDrawCamera(state.camera.view, record);
    record.backdrop = {};
    if (record.showsField && state.links.atanTable)
        record.backdrop = makeFieldBackdrop(state.look.sky, state.look.backdropHidden, view.eye << 16,
                                            view.target << 16, view.geometry, *state.links.atanTable);
    record.sceneNumber = mapStamp;
    drawActorShadows(state, record);
    // A frame in which the world stands still draws the models of the last frame in which it moved.
    if (runner.framePhase == FramePhase::Ordinary)
        std::swap(keptSpriteModelRequests_, spriteModelRequests_);
    // The kept requests are projected anew with this frame's view, so the standing models still
    // follow a camera that moves.
    projectSpriteModels(keptSpriteModelRequests_, view.geometry, state.look.fog, scenery->drawState.depthLimit, culling,
                        record.spriteModels);
    if (gearScene)
        CORVATH_CHECK(gearScene->animateSlots(runner.framePhase == FramePhase::Ordinary));
    CORVATH_CHECK(
        drawFieldGears(state, runner.lights, runner.mapArchive->lightVectors, culling, record, gearScene.get()));
    // Without a gear scene the three functions stay empty, and their users must test for that. The
    // lambdas refer to the scene, and live no longer than this call.
    EffectGearQueries gearQueries;
    if (gearScene) {
        gearQueries.runs = [&scene = *gearScene](s32 owner) { return scene.isSlotRunning(owner); };
        gearQueries.stands = [&scene = *gearScene](s32 owner) { return scene.isSlotStanding(owner); };
        gearQueries.modelNumber = [&scene = *gearScene](s32 owner) { return scene.modelNumberOf(owner); };
    }
    CORVATH_CHECK(buildParticleDraws(tables.particlePictures, state, view.geometry, gearQueries, record.gears,
                                     effectSlotCaches_, record.particles));
    drawOrder_.buildDrawOrder(*scenery, record);
    return {};
}

Outcome drawField(FieldSceneState& scene, FieldRunner& runner, std::span<const PadSample> samples, FieldCulling culling,
                  FieldFrameRecord& record, FieldViewCamera* camera)
{
    if (!scene.scenery)
        return failure("the field's drawing has no map");
    const ScopedSourceKind kind(scene.vram, SourceKind::Scenery);
    const FieldState& state = runner.state;
    // Taken before the run, which may lift the block: a frame that began with blocked input stays
    // unshown even when the block ends within it.
    const bool settling = state.input.inputBlocked != 0;
    CORVATH_CHECK(scene.runFrame(runner, samples, record));

    const FramePhase phase = runner.framePhase;
    const bool mapLoaded = runner.mapLoadSerial != scene.mapStamp;
    // This comes before followNewMap, which then clears what was kept or repeated here if a map
    // was loaded in the frame.
    scene.keepOrRepeatSprites(phase, record);
    if (mapLoaded)
        CORVATH_CHECK(scene.followNewMap(runner, record));
    else
        scene.followSameMap(runner);
    CORVATH_CHECK(scene.writeFrameImages(runner));

    const bool screenOnly = mapLoaded && runner.frameState == FrameState::MapChangeIn;
    record.frameNumber = scene.frameCount_++;
    record.showsField = !screenOnly && !settling && showsScene(phase);
    record.clearColour = record.showsField ? state.look.clearColor : Rgb{};
    // Without a camera of the caller's, the view is the game's own.
    record.view =
        camera ? camera->update(state, phase == FramePhase::Ordinary, mapLoaded) : FieldView::of(state.camera);
    CORVATH_CHECK(scene.drawScene(runner, culling, record));

    scene.trimVramAreas();
    record.vramAreas = scene.vramAreas;
    scene.screenLayer_.buildFieldScreenFrame(state, scene.tables, phase, screenOnly, record);
    return {};
}

} // namespace corvath
