// The battle's objects world: one record, held inside the stage, that owns everything a battle draws and
// animates (the sprite engine, the battle slots, camera, screen effects, VRAM, the show, the 32 object slots
// and their models, the draw data) and the first reason why the presentation stopped. Its parts reach it back
// through the three service tables it implements.
#pragma once

#include "battle/session/BattleStage.h"
#include "battleview/BattleServices.h"
#include "battleview/camera/BattleCamera.h"
#include "battleview/drawing/BattleSpriteDrawer.h"
#include "battleview/drawing/SpritePerformerDrawer.h"
#include "battleview/effects/BattleScreenWave.h"
#include "battleview/effects/ColourFadeTask.h"
#include "battleview/effects/LevelFadeTask.h"
#include "battleview/effects/ObjectTaskPool.h"
#include "battleview/effects/ShakeTask.h"
#include "battleview/files/BattleSpriteFile.h"
#include "battleview/frame/BattleFrameData.h"
#include "battleview/frame/SpriteEmitters.h"
#include "battleview/objects/BattleObjects.h"
#include "battleview/show/BattleNumbers.h"
#include "battleview/show/BattleShow.h"
#include "battleview/show/TargetMarkers.h"
#include "battleview/slots/BattleSlots.h"
#include "battleview/stage/StageFloor.h"
#include "battleview/stage/StageLook.h"
#include "battleview/stage/StagePanels.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"
#include "graphics/vram/Vram.h"
#include "kernel/geometry/GteContext.h"

#include <functional>
#include <memory>
#include <string>

namespace corvath {

class BattleKernel;
class HudBridge;
class PartySpriteLoader;
class SoundBridge;
struct ArctangentTable;
struct BattleEventObjects;
struct BattleHudSheet;
struct BattleObjectExtras;
struct BattleSpriteSources;
struct BattleStageData;
struct GearModelFiles;
struct MarkerModel;
struct SceneGraphics;
struct VelkBattleSprite;

/// What the stage hands the objects world when a battle begins; nothing of it is owned.
struct BattleMachineSetup {
    BattleKernel* kernel = nullptr;
    const ArctangentTable* arctangents = nullptr;
    const BattleSpriteSources* spriteSources = nullptr;
    const BattleStageData* stage = nullptr;
    const BattleHudSheet* hudSheet = nullptr;
    const MarkerModel* markerModel = nullptr;
    const SceneGraphics* sceneGraphics = nullptr;
    const VelkBattleSprite* velkSprite = nullptr; ///< None when the battle has no such sprite.
    const GearModelFiles* modelFiles = nullptr;
    const BattleEventObjects* eventObjects = nullptr;   ///< The battle events' objects for the show; may be none.
    const CharacterEffectTable* effectTables = nullptr; ///< Without them a party member's effect code stops.
    u8 objectSetByte = 0;
    u8 keepScreen = 0; ///< No second, black fade at the start.
    SoundBridge* soundBridge = nullptr;
    HudBridge* hudBridge = nullptr;
};

/// The presentation's reasons to stop, which the Battle program turns into its sentence.
enum class StopCode : u8 {
    None = 0,
    SpriteFault = 1,
    BattleFileMissing = 2,
    SceneEntryUnplaced = 3,
    WrongEffectPhase = 4,
    ImageListUnplaced = 5,
    ObjectsFault = 6,
    MissingSlotObject = 7,
    ShowFault = 8,
    EventSpriteUnloaded = 9,
    SpriteScaleZero = 10,
    DrawingRefused = 11,
    NoEventEffects = 12,
    EventMusic = 13,
    TransitionPastTable = 14,
    NoStageEffectSet = 15,
    HudFault = 16, ///< Never latched: the stage reports it for the HUD.
};

/// What the model drawer reads of a sprite performer whose battle state holds a model.
PerformerLook performerLookOf(const SpriteObject& object, const BattleObjectExtras& extras);

/// A sprite file that a sequence extension brought, kept while scripts run from it.
struct ExtensionSpriteFile {
    SpriteFile file;
    ByteSpan bytes;
    u32 start = 0, end = 0;
};

class BattleMachine : public BattleSlotsServices, public ObjectServices, public StageEffectServices {
public:
    /// The screen wave's count while it does not run.
    static constexpr s32 kWaveIdle = 334;
    /// One byte each, all set until the Battle program writes its settings.
    static constexpr u32 kDefaultFixFlags = 0x01010101;

    BattleMachine();
    ~BattleMachine() override;
    BattleMachine(const BattleMachine&) = delete;
    BattleMachine& operator=(const BattleMachine&) = delete;

    // What the stage drives; a failure becomes the first stop code.
    void beginBattle(const BattleMachineSetup& setup);
    void endBattle();
    /// One frame: camera, objects, stage and tasks step, and the frame's draw data is built.
    void update();
    /// Sorts the built frame into draw order and swaps it with the published one.
    void publishFrame();
    /// Publishes the frame, then runs the show's main routines once; true when they have ended.
    bool stepShow();
    bool runShow();
    void stepScreenWave();
    u16 aimCamera(u16 slotMask);
    void checkChannelPhase();
    void startShowPlayback(u8 a, u32 b, u8 c, u8 d);
    void stopShowPlayback();
    void setActingSlot(u16 mask);
    void pushShowRoutine9(s32 value);
    void pushShowRoutine10();
    void pushShowRoutine16(u8 value, const StatusLosses& losses);
    void pushShowRoutine17();
    void pushShowRoutine18(s32 value);
    void pushShowRoutine25(u32 value);
    void setShowEventObjects();
    EventOpResult runEventOp(const EventOpRecord& op);
    void resetSongVolume();
    void releaseSecondBank();
    /// The common effects' second sound bank, unless it is in already or the driver holds its id.
    void ensureSecondSoundBank();
    void loadAlternateSecondBank();
    void restoreSongBank();
    void playStageEffect(u8 effect);
    /// The common effects' image list into VRAM; false, with stop code 2, when it cannot be read or placed.
    bool placePendingImages();
    /// The three strips of the effects' images between the places the special image block lists and their holding
    /// places; false, with stop code 2, without the block.
    bool moveEffectStrips(bool toHolding);
    /// The closing transition's capture: the screen's picture is kept beside the effects' strips, the screen is
    /// cleared, and the next frame starts the objects' own wave with four extra passes; stop code 2 without the
    /// objects' tables that place the strips.
    void captureScreenForTransition();
    /// The attack file of the character that a party slot holds (its low byte up to 10).
    Result<BattleSpriteFile> readAttackFile(u32 character) const;
    void removeFileEffectSets(const BattleSpriteFile& file);

    // The object slots.
    /// Makes an object of `model` in an empty slot; `flags` are `MakeObjectFlag` bits. Failures are faults.
    void makeObject(s32 slot, u8 flags, SequencePack* pack, std::shared_ptr<const GearModelPack> model,
                    const ModelVramPlace& place);
    /// A party slot frees its first two sub-objects with it, in use or not.
    void freeObjectSlot(s32 slot);
    /// Moves the subtree of `bone` into the first free clone slot, which then runs `sequence` unless it is 255.
    void cloneObject(s32 source, s32 bone, s32 sequence);

    /// A sprite performer's TMD model through the model drawer, lit by the stage when the settings ask for it;
    /// stop code 11 when the drawer refuses it.
    StopCode drawSpritePerformer(SpriteObject& object, bool screenAligned);

    /// The stage texture rectangle's colours held by the objects' own palette animation, and written back.

    /// Keeps the first stop code and its message; the plain form clears the message.
    void latchFirstError(StopCode code, std::string message);
    void latchStopCode(StopCode code) { latchFirstError(code, {}); }
    StopCode stopCode() const { return stopCode_; }
    /// The kept message, or null where the stop kept none.
    const char* stopMessage() const { return stopMessage_.empty() ? nullptr : stopMessage_.c_str(); }

    /// The published frame, which the renderer reads between core frames.
    const BattleFrameData& publishedFrame() const { return published_; }
    /// The frame being built and its unsorted order list, which the emitters write into.
    BattleFrameData& buildingFrame() { return building_; }
    std::vector<BattleDrawEntry>& drawOrder() { return unsortedOrder_; }

    // The battle slots' services.
    bool slotCodeSignal() override;
    bool objectRoot(u32 slot, LongVector& out) override;
    bool partPoint(u32 slot, s32 bone, const ShortVector& point, bool useGround, LongVector& out) override;
    void startReaction(u32 slot, u16 targetMask, s32 sequence) override;
    void setObjectsMode(u8 value) override;
    void readSpecialModelFiles(s32 model, s32 first, s32 second, s32 third) override;
    void makeSpecialModel(s32 model, s32 slotMask) override;
    void freeSpecialModel() override;
    bool lightObject(SpriteObject& object) override;
    void runScreenEffect(s32 channel, SpriteObject& object, const std::array<u8, 16>& parameters, u32 word) override;
    void copyVramRect(const BattleVramRect& source, s32 x, s32 y) override;
    bool placeImageList(const Bytes& block, u32 offset) override;
    void placeTableImages() override;
    void playEffect(const SoundWords& words) override;
    void playEffectOnLastSlot(const SoundWords& words) override;
    void stopEffect(const SoundWords& words) override;
    void playEffectInSlot(const SoundWords& words) override;
    s32 setSongVolume(s32 volume, s32 ticks) override;
    void addEffectSetAt(const Bytes& file, const BattleFileSection& section, s32 word) override;
    void loadBankAt(const Bytes& file, u8 bankMode, const BattleFileSection& section) override;

    // `ObjectServices`; `playEffect` and `copyVramRect` answer both tables.
    s32 currentAttack() override;
    void startAttackEffect() override;
    bool overlayBusy() override;
    void clearSpriteMotion() override;
    void signalScriptContext(u8 context) override;
    void countShowStep() override;
    void setPerformanceSlots(s32 actor, s32 target) override;
    bool addSpriteObject(const SlotSpriteSpawn& spawn) override;
    void swapSlotValues(s32 a, s32 b) override;
    void setHighlight(s16 value) override;
    bool highlightDone() override;
    bool countToTwo() override;
    void addSpriteFile(ByteSpan bytes, u32 start, u32 end) override;
    bool hasEffectSet(u16 id) override;
    void addEffectSet(const u8* bytes, u32 size) override;
    void removeEffectSet(const u8* bytes) override;
    u32 stageEffectSetWord() override;
    u32 eventEffectSetWord() override;
    void setEffectVolume(const SoundWords& words) override;
    void fadeEffectVolume(const SoundWords& words) override;
    bool writeVramImage(const BattleVramRect& rect, std::span<const u16> pixels, s32 x, s32 y) override;
    bool writeVramExtraRows(const BattleVramRect& rect, std::span<const u16> pixels, s32 x, s32 y) override;
    void readVramRect(const BattleVramRect& rect, std::span<u16> destination) override;
    bool writeVramRow(const BattleVramRect& rect, std::span<const u16> pixels) override;
    void ignore(const SoundWords& words) override;
    SpriteObject* slotEffectScale(s32 slot) override;
    Result<GearModelData> loadGearModel(s32 gear, s32 variant) override;
    Result<GearModelData> loadSpecialModel(s32 model) override;
    Result<SequenceExtension> loadExtension(s32 file) override;
    Result<GearModelData> loadSceneModel(s32 scene, s32 entry) override;

    // The level fade's.
    u8 startStageLighting() override;
    u16 endStageLighting() override;

    SpriteEngine sprites;
    BattleSlots slots;
    BattleCamera camera;
    StageFloor floor;
    ColourFadeTask colourFade;
    ShakeTask screenShake;
    LevelFadeTask levelFade;
    BattleNumbers numbers;
    TargetMarkers markers;
    /// Screen offset (160, 164) and projection distance 512 once a battle begins. Its light matrix is the
    /// hand-over record's block, which the Battle program copies in and back.
    GteContext gte{};
    /// The four render-state bytes, lowest first; the Battle program writes its settings into them.
    u32 fixFlags = kDefaultFixFlags;
    Vram vram;
    BattleShow show;
    BattleObjects objects;
    ObjectTaskPool objectTasks;
    SpritePerformerDrawer modelDrawer;
    BattleSpriteDrawer channelRenderer;
    std::vector<BattleDrawQuad> spriteQuads; ///< The channel renderer's and the sprite transforms' scratch list.
    SpriteDrawEmitter spriteEmitter;         ///< The sprite tasks' emitters and the depth keys they keep.

    // The stage's look.
    StagePanels stagePanels;
    StageTintState stageTint;
    StageTintLayers tintLayers;

    BattleMachineSetup setup;
    BattleKernel* kernel = nullptr;
    SoundBridge* sound = nullptr;
    HudBridge* hud = nullptr;
    std::unique_ptr<PartySpriteLoader> spriteLoader;
    std::vector<std::unique_ptr<ExtensionSpriteFile>> extensionSprites;

    // The frame.
    s32 frameCounter = 0;
    u8 frameParity = 0;
    s32 stepCount = 0;         ///< Object steps this frame.
    s32 extraSteps = 0;        ///< Extra task passes this frame, which the stage reports.
    s32 pendingExtraSteps = 0; ///< Asked for by the screen capture, taken at the next publish.
    u8 oneFrameBackground = 0; ///< Bit 0: the next published frame has a plain black background.
    s32 channelPhase = 0;      ///< The sprite engine's file parameter (its step length) at the last publish.
    u16 actingSlots = 0;       ///< The mask the markers were last given.

    // The closing capture's own wave.
    BattleScreenWave wave;
    s32 waveCount = kWaveIdle;
    u8 waveStarted = 0;

    u8 ready = 0; ///< Set once the fighters' sprites are in.

private:
    void stepCamera();
    void startModelPieces(SpriteObject& object, const ModelPieceParameters& parameters);
    void buildStageDrawList();
    void emitChannelDrawing(const ChannelTarget& target,
                            const std::function<bool(SpriteObject&, BattleSpriteDepth&)>& draw);
    void setUpStage(const BattleStageData& stage);
    /// File `file` of the common effects' directory; a failure without the battle's sprite sources too.
    Result<Bytes> readCommonFile(u32 file) const;

    BattleFrameData building_;
    BattleFrameData published_;
    std::vector<BattleDrawEntry> unsortedOrder_;
    ObjectLightData frameLights_; ///< The objects' lights of the published frame.
    VramImage scratchImage_;
    StopCode stopCode_ = StopCode::None;
    std::string stopMessage_;
};

} // namespace corvath
