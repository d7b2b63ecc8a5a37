// Everything that the field draws with and keeps between frames: its VRAM, the map's scenery, and the stand-ins for
// the party's sprites. The Field program has one, and `drawField` runs each frame of the field inside it.
#pragma once

#include "base/Sha1.h"
#include "field/sprites/SpriteDrawHooks.h"
#include "fielddraw/FieldDrawingTables.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/particles/ParticleDraws.h"
#include "fielddraw/scene/DrawOrder.h"
#include "fielddraw/scene/FieldVram.h"
#include "fielddraw/scenery/MapScenery.h"
#include "fielddraw/screen/FieldScreenLayer.h"
#include "fielddraw/sprites/PartyInView.h"
#include "fielddraw/sprites/PilotSpriteCache.h"
#include "gears/scene/GearScene.h"
#include "kernel/settings/PictureSettings.h"

namespace corvath {

class FieldRunner;
class FieldViewCamera;
struct PadSample;

class FieldSceneState final : public FieldVram, private SpriteDrawHooks {
public:
    /// The disc and its index outlive the scene. See `buildFieldScene`.
    FieldSceneState(const FieldDrawingTables& drawingTables, const DiscImage& disc, const DiscFileIndex& fileIndex);

    void setDetailedPilots(bool on);
    /// Makes the gear scene, or drops it, as `field.gear_models` says; `notices` hears why a gear stays a sprite.
    void setGearMode(GearModelUse use, NoticeSet* notices);

    /// Writes the images of the runner's map and builds its scenery.
    Outcome buildScenery(FieldRunner& runner);

    /// Whether each effect slot is drawn, and where it is pulled to, as the last frames left them.
    const EffectSlotCaches& effectSlotCaches() const { return effectSlotCaches_; }

    /// Shows the sprites that stand for gears as their models; none while the setting is off.
    std::unique_ptr<GearScene> gearScene;
    /// Gears are shown as models while a script acts a scene too.
    bool gearsInScenes = false;

    // What the renderer reads between frames, beside `vram`.
    std::optional<MapScenery> scenery;
    std::vector<TextureRef> spriteTextureRefs;
    /// The runner's `mapLoadSerial` that `scenery` belongs to.
    s32 mapStamp = 0;
    /// `sceneryHash` of `scenery`, taken when it is built: nothing changes what it covers until the next map.
    Sha1Digest sceneryDigest{};
    /// In the frame of a map load, the scenery of the map that was left.
    std::optional<MapScenery> previousScenery;
    /// A capture was asked for in the last frame; `mapStartVram` is VRAM as the captured frame needs it.
    bool mapStartedThisFrame = false;
    Vram mapStartVram;

private:
    friend Outcome drawField(FieldSceneState&, FieldRunner&, std::span<const PadSample>, FieldCulling,
                             FieldFrameRecord&, FieldViewCamera*);

    // scene/SpriteHooks.cpp
    void drawSpriteActor(s32 actor, const SpriteObject& object, const SpriteDrawPlacement& placement) override;
    void drawSpriteModel(const SpriteModelDraw& model) override;
    void updateSceneActivity(const FieldState& state);
    void updatePartySprites(const FieldState& state);
    void addSpriteParts(s32 actor, const LongVector& position, const SpriteObject& drawn,
                        const SpriteDrawPlacement& placement);
    bool showsAsGear(s32 actor, const SpriteObject& object, const SpriteDrawPlacement& placement,
                     std::optional<u32> gear);

    // scene/DrawField.cpp
    Outcome runFrame(FieldRunner& runner, std::span<const PadSample> samples, FieldFrameRecord& record);
    void keepOrRepeatSprites(FramePhase phase, FieldFrameRecord& record);
    void followSameMap(FieldRunner& runner);
    Outcome followNewMap(FieldRunner& runner, FieldFrameRecord& record);
    Outcome writeFrameImages(FieldRunner& runner);
    Outcome drawScene(const FieldRunner& runner, FieldCulling culling, FieldFrameRecord& record);

    // FieldSceneState.cpp
    void uploadLaterImages(const FieldRunner& runner);
    /// Writes what the field's gears have queued into VRAM; the field empties the queue as its next frame begins.
    void uploadGearTextures(const FieldState& state);
    void flushSpriteImages(FieldRunner& runner);

    s32 frameCount_ = 0;
    EffectSlotCaches effectSlotCaches_{};
    u32 mapImageStamp_ = 0;
    /// The gears' change key as their textures were last written.
    u32 gearTextureStamp_ = 0;

    // Set only while the field's frame runs.
    FieldFrameRecord* frameRecord_ = nullptr;
    FieldRunner* runner_ = nullptr;
    bool frameHookDone_ = false;
    Outcome deferredError_;

    /// What the sprites' drawing knows of the field's scripts, taken once a frame.
    struct SceneActivity {
        bool sceneRunning = false; ///< The party follows no player: a script is acting a scene.
    };
    SceneActivity sceneActivity_;

    std::unique_ptr<PartySpriteSet> partySprites_;
    std::unique_ptr<PilotSpriteCache> pilotSprites_;
    PartyInView partyInView_;
    std::vector<SpritePartQuad> actorParts_;

    SpriteModelCache spriteModelCache_;
    s32 spriteModelCacheStamp_ = -1;
    std::vector<SpriteModelRequest> spriteModelRequests_;

    // The sprites of the last frame in which the world ticked, for those in which it does not.
    std::vector<FrameTransform> keptTransforms_;
    std::vector<PartQuad> keptPartQuads_;
    std::vector<SpriteModelRequest> keptSpriteModelRequests_;

    DrawOrderBuilder drawOrder_;
    FieldScreenLayer screenLayer_;
};

/// A scene with the field's system images in its VRAM, and no map yet.
Result<FieldSceneState> buildFieldScene(const FieldDrawingTables& tables, const DiscImage& disc,
                                        const DiscFileIndex& fileIndex);

/// Runs one frame of the field and fills `record` with its picture. Without a `camera` the game's own view is drawn.
Outcome drawField(FieldSceneState& scene, FieldRunner& runner, std::span<const PadSample> samples, FieldCulling culling,
                  FieldFrameRecord& record, FieldViewCamera* camera);

} // namespace corvath
