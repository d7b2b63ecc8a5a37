/*
 * Fills the field's VRAM and rebuilds what depends on the map. `buildFieldScene` gives a scene
 * that holds the system images alone; `buildScenery` then takes it to a runner's map, writing the
 * images in a fixed order, building the scenery from the same archive and emptying the caches of
 * the map before. The upload steps leave stamps that tell which state of the runner VRAM was last
 * written from.
 */
#include "fielddraw/FieldSceneState.h"

#include "disc/identity/KnownGearSprites.h"
#include "disc/image/DiscImage.h"
#include "field/effects/TextureScrolling.h"
#include "field/map/MapArchive.h"
#include "field/sprites/FieldSpriteSystem.h"
#include "fielddraw/gears/GearDrawing.h"
#include "fielddraw/scenery/SceneryHash.h"
#include "fielddraw/sprites/MapTextureRefs.h"
#include "fieldrunner/FieldRunner.h"
#include "gears/module/GearModule.h"

namespace corvath {

FieldSceneState::FieldSceneState(const FieldDrawingTables& drawingTables, const DiscImage& disc,
                                 const DiscFileIndex& fileIndex)
    : FieldVram(drawingTables, disc, fileIndex), partySprites_(std::make_unique<PartySpriteSet>(disc, fileIndex))
{
}

void FieldSceneState::setDetailedPilots(bool on)
{
    // Repeating the current setting keeps the sprites already cached.
    if (!on)
        pilotSprites_.reset();
    else if (!pilotSprites_)
        pilotSprites_ = std::make_unique<PilotSpriteCache>(*disc_, *fileIndex_);
}

void FieldSceneState::setGearMode(GearModelUse use, NoticeSet* notices)
{
    // Any use but `Never` keeps a gear scene that exists, so `notices` matters only in the call
    // that makes one.
    if (use == GearModelUse::Never) {
        gearScene.reset();
        // Without gears no effect is left out or pulled onto a model, so every slot is decided afresh.
        effectSlotCaches_ = {};
    } else if (!gearScene)
        gearScene = std::make_unique<GearScene>(*disc_, *fileIndex_, notices,
                                                describeKnownGearSprites(disc_->knownGearSprites()));
    gearsInScenes = use == GearModelUse::Always;
}

void FieldSceneState::uploadLaterImages(const FieldRunner& runner)
{
    const FieldState& state = runner.state;
    runner.mapArchive->uploadLaterImages(vram, false);
    // Comes after the upload, which could otherwise write over what this changes in VRAM.
    if (state.options.fixes.moonGlow)
        applyMoonGlowFix(state.map.mapNumber12, vram);
    mapImageStamp_ = state.vramRequests.mapImageSerial;
}

void FieldSceneState::flushSpriteImages(FieldRunner& runner)
{
    const ScopedSourceKind kind(vram, SourceKind::Sprite);
    runner.spriteSystem->engine().flushImages(vram);
}

void FieldSceneState::uploadGearTextures(const FieldState& state)
{
    // Stamped before the check for a module, so that a field without gears counts as written too.
    gearTextureStamp_ = gearChangeKey(state);
    const GearModule* const module = state.gearModels.gearModule.get();
    if (!module)
        return;
    const ScopedSourceKind kind(vram, SourceKind::Model);
    for (const VramImage& image : module->textureUploads)
        vram.writeImage(image);
    // The moves follow the uploads and run in turn, so one can copy a texture that was just
    // written or moved. Each is read whole into `scratchImage_` before it is written, so its
    // source and destination may overlap.
    for (const GearVramMove& move : module->vramMoves) {
        if (move.source.width < 1 || move.source.height < 1)
            continue;
        readVramRect(move.source, scratchImage_);
        scratchImage_.rect.x = move.destinationX;
        scratchImage_.rect.y = move.destinationY;
        vram.writeCopiedImage(scratchImage_, move.source);
    }
}

Outcome FieldSceneState::buildScenery(FieldRunner& runner)
{
    const FieldState& state = runner.state;
    const FieldVramRequests& screen = state.vramRequests;
    const ScopedSourceKind kind(vram, SourceKind::Scenery);
    beginMap();
    runner.mapArchive->uploadFirstImages(vram);
    // Where two writes overlap the later one stays, so the order counts. The copy requests come
    // last and find the images of the map, gears and sprites in place.
    applyVramRequests(screen, screen.requests);
    uploadGearTextures(runner.state);
    uploadLaterImages(runner);
    flushSpriteImages(runner);
    applyVramRequests(screen, screen.copyRequests);

    // Built into a local, so that a failure leaves `scenery` and `mapStamp` as they were, though
    // VRAM has been written by then.
    CORVATH_TRY(built, buildMapScenery(*runner.mapArchive).withContext("the map's scenery cannot be built"));
    if (state.options.fixes.scenePictures)
        markScenePictures(state.map.mapNumber12, built);
    scenery = std::move(built);
    // Taken after the scene pictures are marked, so it describes the scenery as it is kept.
    sceneryDigest = sceneryHash(*scenery);
    spriteTextureRefs = listMapSpriteTextureRefs(*runner.mapArchive);
    mapStamp = runner.mapLoadSerial;
    frameCount_ = 0;

    if (pilotSprites_)
        pilotSprites_->resetSlots();
    if (gearScene)
        gearScene->unloadModels();
    partySprites_->clear();
    sceneActivity_ = {};
    partyInView_ = {};
    return {};
}

Result<FieldSceneState> buildFieldScene(const FieldDrawingTables& tables, const DiscImage& disc,
                                        const DiscFileIndex& fileIndex)
{
    FieldSceneState scene(tables, disc, fileIndex);
    CORVATH_CHECK(scene.uploadSystemImages());
    return scene;
}

} // namespace corvath
