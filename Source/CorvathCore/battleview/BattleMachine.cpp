/*
 * Ties the parts of the battle's drawn world to one another and resets them for each battle. The
 * constructor links the members once by address; `beginBattle` then copies the setup's pointers,
 * spreads the kernel, random seed and tables over the parts, builds the stage and starts the
 * camera and fades. `endBattle` lets go of the kernel. The remaining calls pass requests on to the
 * camera, markers, show and file sources. Failures share one latch, which keeps the first stop
 * code and its message.
 */
#include "battleview/BattleMachine.h"

#include "battle/session/BattleKernel.h"
#include "battleview/HudBridge.h"
#include "battleview/drawing/ObjectDrawing.h"
#include "battleview/effects/VramRectangles.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/files/BattleStageData.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/show/PartySpriteLoader.h"
#include "battleview/sound/SoundBridge.h"

#include <algorithm>

namespace corvath {

namespace {

/// Half the enemies present on the battle's first frames, less one: a crowd steps its objects more often.
s32 stepCountFromEnemies(const BattleKernel& kernel)
{
    // Integer halving, so seven counted enemies give 3 - 1 = 2 steps, and three or fewer give 0.
    // `beginBattle` stores the result in `stepCount`, which lasts until the first `publishFrame`
    // overwrites it.
    s32 count = 0;
    for (u32 slot = kFirstEnemySlot; slot < kCombatantCount; ++slot)
        if (kernel.present[slot] != 0 && kernel.places[slot].id < 17)
            ++count;
    return std::max(count / 2 - 1, 0);
}

} // namespace

BattleMachine::BattleMachine()
{
    // These links point at members of this same object, so they hold for its whole life and
    // `beginBattle` need not repeat them. A copied machine would still point into the first one,
    // hence the deleted copy operations.
    slots.engine = &sprites;
    slots.screenState = &gte;
    slots.battleCamera = &camera;
    slots.stageFloor = &floor;
    slots.colourFade = &colourFade;
    slots.screenShake = &screenShake;
    slots.levelFade = &levelFade;
    slots.numbers = &numbers;
    slots.service = this;
    colourFade.engine = &sprites;
    screenShake.engine = &sprites;
    levelFade.engine = &sprites;
    levelFade.look = this;
    levelFade.layers = &tintLayers;
    numbers.engine = &sprites;
    markers.engine = &sprites;
    markers.slots = &slots;
    objectTasks.engine = &sprites;
    show.machine = this;
    modelDrawer.geometry = &gte;
    modelDrawer.view = &camera.view;
    modelDrawer.frame = &building_;
    modelDrawer.order = &unsortedOrder_;
    channelRenderer.geometry = &gte;
    channelRenderer.camera = &camera.view;
    channelRenderer.quads = &spriteQuads;
    vram.defaultSourceKind = SourceKind::Model;
}

// Defined here because the header only forward-declares `PartySpriteLoader`, and the `unique_ptr`
// to it needs the complete type to destroy it.
BattleMachine::~BattleMachine() = default;

// The first caller wins and later stops are dropped with their messages. If `latchStopCode` came
// first, `stopMessage` therefore stays null even when a later failure brings a text.
void BattleMachine::latchFirstError(StopCode code, std::string message)
{
    if (stopCode_ != StopCode::None)
        return;
    stopCode_ = code;
    stopMessage_ = std::move(message);
}

void BattleMachine::beginBattle(const BattleMachineSetup& battle)
{
    // Only pointers and small values are copied, so the kernel, tables and files behind them must
    // outlive their use in the battle.
    setup = battle;
    kernel = battle.kernel;
    sound = battle.soundBridge;
    hud = battle.hudBridge;
    show.reset();
    show.effectTables = battle.effectTables;
    extensionSprites.clear();
    frameCounter = 0;
    published_ = BattleFrameData{};

    // A setup without a kernel is allowed: the seed is then null, and the step count and start
    // shot fall back to 0.
    u32* seed = kernel ? kernel->links.randomSeed : nullptr;
    sprites.clearFault();
    sprites.seed = seed;
    sprites.arctangent = battle.arctangents;
    slots.randomSeed = seed;
    slots.arctangents = battle.arctangents;
    slots.kernel = kernel;
    numbers.randomSeed = seed;
    numbers.hudSheet = battle.hudSheet;
    numbers.clearedByte = kernel ? &kernel->presentation.numberShown : nullptr;
    numbers.reserveCells();

    objects.kernel = kernel;
    objects.camera = &camera;
    objects.floor = &floor;
    objects.modelFiles = battle.modelFiles;
    objects.gte = &gte;
    objects.host = this;
    objects.renderState = &fixFlags;
    objects.sprites = &sprites;
    objects.randomSeed = seed;
    objects.arctangentTable = battle.arctangents;
    objects.setupByte = battle.objectSetByte;
    objectTasks.randomSeed = seed;
    objectTasks.arctangents = battle.arctangents;
    objectTasks.reset();

    // The offsets carry 16 fraction bits; `update` shifts them back to 160 and 164 for the frame.
    // In the GTE's 4096ths, 341 is about 1/12 and 256 is 1/16, which brings the average depth of
    // three and of four vertices to the same scale.
    gte.offsetX = 160 << 16;
    gte.offsetY = 164 << 16;
    gte.projection = 512;
    gte.zScale3 = 341;
    gte.zScale4 = 256;
    modelDrawer.reset();

    // Comes after the block that fills `objects`, since the stage is attached to those objects and
    // its model is made through this machine.
    if (battle.stage)
        setUpStage(*battle.stage);
    tintLayers = {};

    stepCount = kernel ? stepCountFromEnemies(*kernel) : 0;
    extraSteps = 0;
    pendingExtraSteps = 0;
    waveCount = kWaveIdle;
    oneFrameBackground = 0;
    // `update` flips the buffer before using it, so the battle's first frame is built with parity
    // 0.
    slots.drawBuffer = 1;
    frameParity = 1;
    ready = 0;

    slots.beginBattle();
    slots.actorObject = nullptr;
    slots.selectedObject = nullptr;
    slots.actionNumber = 0;
    slots.targets = {};
    slots.targetCount = 0;
    slots.targetMask = 0;
    slots.scriptsEnded = 0;
    slots.lastPicked = nullptr;
    slots.loopFlag = 0;
    slots.voiceGate = 0;
    slots.voiceMask = 0;
    slots.soundPreset = 0;
    slots.slotMark = 0;
    slots.effectMark = 0;
    numbers.enabled = false;
    numbers.stopTotal();
    markers.reset();
    numbers.totalValue = 0;
    numbers.lastTotalShown = 0;
    camera.pitch = 192;
    camera.reset();
    // The previous loader leaves the engine's task list before the assignment below destroys it.
    if (spriteLoader)
        sprites.removeTask(*spriteLoader);
    spriteLoader = std::make_unique<PartySpriteLoader>(*this, battle);
    sprites.addTask(*spriteLoader, nullptr);

    if (sound)
        sound->releaseSongBank();
    // Position and goal get the same values, so the camera starts at rest on the preset. Without a
    // stage or a preset 0 it keeps what `reset` gave it.
    if (const std::optional<StageCameraPreset> preset =
            battle.stage ? battle.stage->record.cameraPreset(0) : std::nullopt) {
        camera.eye = camera.goalEye = preset->eye;
        camera.target = camera.goalTarget = preset->target;
    }
    colourFade.start(0, 2, 255, 255, 255, 0);
    if (battle.keepScreen == 0)
        colourFade.start(20, 2, 0, 0, 0, 0);
    camera.aim(kernel ? kernel->presentation.startShot : u16{0}, slots.snapshotSlots(), gte);
    if (objects.faulted())
        latchStopCode(StopCode::ObjectsFault);
}

/// The stage's record, floor and background; its model, panels and texture rectangle join with theirs.
void BattleMachine::setUpStage(const BattleStageData& stage)
{
    const StageRecord& record = stage.record;
    attachStage(objects, record);
    // Its textures are the stage's scenery while the model is made.
    vram.defaultSourceKind = SourceKind::Scenery;
    // Has to run between the two changes of source kind. Were the kind not put back, later writes
    // that rely on the default would count as scenery.
    makeStageModel(*this, stage);
    vram.defaultSourceKind = SourceKind::Model;
    // With the stage in place the objects cast their shadows on its floor.
    objects.shadows = 1;
    const VramRect textures = stageTextureRect(stage.model.pack);
    stageTint.x = textures.x;
    stageTint.y = textures.y;
    stageTint.width = textures.width;
    stageTint.height = textures.height;
    stagePanels = buildStagePanels(record);
    floor.assign(record.corners, record.triangles);
    // The lowest byte is the first component: 0x302010 becomes {0x10, 0x20, 0x30}. Without a fill
    // colour the flag is 0 and the colour is black; a set flag makes `publishFrame` choose
    // background mode 1.
    const bool filled = record.usesFillColour();
    const u32 colour = filled ? record.fillColour() : 0;
    slots.backgroundColour = {
        .flag = static_cast<u8>(filled ? 1 : 0),
        .colour = {static_cast<u8>(colour), static_cast<u8>(colour >> 8), static_cast<u8>(colour >> 16)}};
}

Result<Bytes> BattleMachine::readCommonFile(u32 file) const
{
    if (!setup.spriteSources)
        return failure("the battle has no sprite sources");
    // Any number other than 5 and 7 gives file 3, so an unlisted number does not itself cause a
    // failure.
    switch (file) {
    case 5: return setup.spriteSources->commonFile5();
    case 7: return setup.spriteSources->commonFile7();
    default: return setup.spriteSources->commonFile3();
    }
}

bool BattleMachine::placePendingImages()
{
    Result<Bytes> list =
        setup.spriteSources ? setup.spriteSources->commonEffectImages() : failure("the battle has no sprite sources");
    // The failed test must come first, as the list is only dereferenced when it was read. Both
    // causes latch the same stop code and differ in the message.
    if (list.failed() || !writeImageList(vram, *list, 0)) {
        latchFirstError(StopCode::BattleFileMissing,
                        list.failed() ? list.error() : BattleSpriteSources::kCommonImagesRunPast);
        return false;
    }
    return true;
}

Result<BattleSpriteFile> BattleMachine::readAttackFile(u32 character) const
{
    // Only the low byte counts: 0x0103 asks for file 3, while 0x00FF gives 255 and fails.
    const u32 number = character & 0xFF;
    if (number > 10)
        return failure("a party slot without a character reads an attack file");
    if (!setup.spriteSources)
        return failure("the battle has no sprite sources");
    return setup.spriteSources->characterAttacks(number);
}

void BattleMachine::endBattle()
{
    // The slots are closed while the kernel is still linked here. Both copies of the pointer are
    // then cleared, so code that tests `kernel` takes its path without one.
    slots.endBattle();
    spriteLoader.reset();
    kernel = nullptr;
    setup.kernel = nullptr;
}

u16 BattleMachine::aimCamera(u16 slotMask)
{
    return camera.aim(slotMask, slots.snapshotSlots(), gte);
}

void BattleMachine::setActingSlot(u16 mask)
{
    // The markers, `actingSlots` and the objects' own-colour mask take the same value here and
    // should change together. Without a kernel the party slot passed is 255.
    markers.select(mask, kernel ? kernel->input.partySlot : u8{255}, slots.slotObjects);
    actingSlots = mask;
    objects.ownColourSlots = mask;
}

void BattleMachine::startShowPlayback(u8 a, u32 b, u8 c, u8 d)
{
    show.startPlayback(a, b, c, d);
}

void BattleMachine::stopShowPlayback()
{
    show.endPlayback();
}

void BattleMachine::pushShowRoutine9(s32 value)
{
    show.prepareNextTurn(value);
}

void BattleMachine::pushShowRoutine10()
{
    show.settle();
}

void BattleMachine::pushShowRoutine16(u8 value, const StatusLosses& losses)
{
    // The losses are repacked by position, so their order must match the record that `showHit`
    // takes.
    show.showHit(value, {losses.hp, losses.ep, losses.fuel});
}

void BattleMachine::pushShowRoutine17()
{
    show.returnToStances();
}

void BattleMachine::pushShowRoutine18(s32 value)
{
    show.endBattle(value);
}

void BattleMachine::pushShowRoutine25(u32 value)
{
    // The cast keeps the bits, so a value from 0x80000000 up reaches the show as a negative
    // number.
    show.changeForm(static_cast<s32>(value));
}

void BattleMachine::setShowEventObjects()
{
    // A battle may begin without these objects; their absence becomes a stop only when they are
    // asked for.
    if (!setup.eventObjects) {
        latchFirstError(StopCode::BattleFileMissing, "the battle has no battle events' effect set");
        return;
    }
    show.setEventObjects(setup.eventObjects);
}

EventOpResult BattleMachine::runEventOp(const EventOpRecord& op)
{
    return show.runEventOp(op);
}

} // namespace corvath
