/*
 * Forwards the battle rules' calls to the objects world, the HUD and the sound driver, and skips
 * the work where the HUD or the sound driver is absent. A battle comes up in steps: setKernel
 * first, then stageControl kind 0 for the effect set and start sounds, kind 1 for the HUD and kind
 * 2 for the objects world. Until kind 2 has succeeded, update leaves the machine alone and the
 * show, wave and parity queries answer fixed values. Load failures are not returned to the caller;
 * they are latched in the machine, where stopCode and hasStopped find them.
 */
#include "battleview/BattleStageView.h"

#include "base/Strings.h"
#include "battle/session/BattleKernel.h"
#include "battleview/HudBridge.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/sound/SoundBridge.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"

#include <cstring>

namespace corvath {

namespace {

constexpr u32 kStartSoundsAddress = 0x8004F388;
constexpr u8 kNoSound = 255;
constexpr u8 kHudMarkerLine = 7;
/// An effect set must be longer: its set id lies at byte 20.
constexpr size_t kEffectSetLeast = 21;
/// The character switch under which character 0 fights with Velk's sprite.
constexpr u32 kSpecialSpriteSwitch = 1u << 24;

/// Operations 26, 27 and 29 to 31 are the HUD's.
bool isHudOperation(u8 operation)
{
    // Operation 28 falls between the two tests, so runEventOp hands it to the objects world.
    return operation == 26 || operation == 27 || (operation >= 29 && operation <= 31);
}

} // namespace

Result<BattleStartSounds> readBattleStartSounds(const ExeImage& executable)
{
    const ByteSpan bytes = executable.bytesAt(kStartSoundsAddress, sizeof(BattleStartSounds));
    // The size has to be checked before the copy, which takes 18 bytes whatever the span holds.
    // The rows lie end to end, so kind 2 has its three sounds in bytes 6 to 8.
    if (bytes.size() != sizeof(BattleStartSounds))
        return failure("the executable holds no battle start sounds");
    BattleStartSounds sounds{};
    std::memcpy(sounds.data(), bytes.data(), sizeof(sounds));
    return sounds;
}

std::unique_ptr<BattleStageView> makeBattleStage(const BattleStageInputs& inputs, SoundBridge* sound, HudBridge* hud)
{
    return std::make_unique<BattleStageView>(inputs, sound, hud);
}

BattleStageView::BattleStageView(const BattleStageInputs& inputs, SoundBridge* sound, HudBridge* hud)
    : inputs_(inputs), sound_(sound), hud_(hud)
{
}

BattleStageView::~BattleStageView()
{
    // endBattle is paired with a completed beginBattle, so a stage whose load failed skips it. It
    // runs in the destructor's body because the stage record, graphics and sprite that the machine
    // was given pointers to are members declared after it, and so are destroyed before it.
    if (built_ != 0)
        machine_.endBattle();
}

u16 BattleStageView::frameSlots(u16 mask)
{
    return machine_.aimCamera(mask);
}

void BattleStageView::messageText(u8 line, u8 message)
{
    if (hud_)
        hud_->messageText(line, message);
}

void BattleStageView::showMessage(u8 message)
{
    if (hud_)
        hud_->showMessage(message);
}

void BattleStageView::startShowPerformance(u8 a, u32 b, u8 c, u8 d)
{
    machine_.startShowPlayback(a, b, c, d);
}

void BattleStageView::stopShowPerformance()
{
    machine_.stopShowPlayback();
}

void BattleStageView::markSlots(u16 mask)
{
    machine_.setActingSlot(mask);
}

void BattleStageView::playStageEffect(u8 effect)
{
    machine_.playStageEffect(effect);
}

void BattleStageView::pushObject(u32 value)
{
    machine_.pushShowRoutine25(value);
}

void BattleStageView::pushObjectWith(u8 value, const StatusLosses& losses)
{
    machine_.pushShowRoutine16(value, losses);
}

void BattleStageView::attachEventObjects()
{
    machine_.setShowEventObjects();
}

void BattleStageView::loadExtraSoundBank()
{
    machine_.ensureSecondSoundBank();
}

EventOpResult BattleStageView::runEventOp(const EventOpRecord& op)
{
    if (!isHudOperation(op.operation))
        return machine_.runEventOp(op);
    // Without a HUD the answer carries the operation's own number and first operand; with one it
    // is a default result.
    if (!hud_)
        return {op.operation, op.operands[0]};
    hud_->runEventCommand(op);
    return {};
}

bool BattleStageView::isShowRunning()
{
    return machine_.show.requestStack.count != 0;
}

s32 BattleStageView::hudControl(u8 kind, s32 value)
{
    // Kinds 0 to 2 go to the HUD, 3 and 4 to the machine. The answer is 0 for every kind, unknown
    // ones included, so it tells the caller nothing about whether anything happened.
    switch (kind) {
    case 0:
        if (hud_)
            hud_->secondMessageText(static_cast<u8>(value));
        return 0;
    case 1:
        if (hud_)
            hud_->setMarker(kHudMarkerLine, value != 0);
        return 0;
    case 2:
        if (hud_)
            hud_->clear();
        return 0;
    case 3: machine_.pushShowRoutine9(value); return 0;
    case 4: machine_.pushShowRoutine17(); return 0;
    default: return 0;
    }
}

void BattleStageView::hudCommand(u8 command, u8 a, u8 b)
{
    if (hud_)
        hud_->runCommand(command, a, b);
}

void BattleStageView::showControl(u8 kind, s32 value)
{
    switch (kind) {
    case 0: machine_.pushShowRoutine10(); break;
    case 1: machine_.pushShowRoutine18(value); break;
    case 2: machine_.colourFade.start(64, 2, 64, 64, 64, 0); break;
    case 3: machine_.resetSongVolume(); break;
    case 4:
        // The effect number fills the low half and the machine's current sound bank the high half:
        // effect 5 with bank 3 gives 0x00030005. The value must fit in 16 bits, or its upper bits
        // mix with the bank's.
        if (sound_)
            sound_->playEffect(static_cast<u32>(value) | static_cast<u32>(machine_.slots.soundBank) << 16);
        break;
    case 5:
        if (sound_)
            sound_->stopAllEffects();
        break;
    default: break;
    }
}

void BattleStageView::setKernel(BattleKernel& kernel)
{
    // Only the address is kept, and buildObjectsWorld passes it on to the machine, so the kernel
    // has to outlive both uses.
    kernel_ = &kernel;
}

void BattleStageView::stageControl(u8 kind, s32 value)
{
    // Kind 0 must come before kind 2, which copies the transition kind that kind 0 stored. Kind 1
    // without a kernel is passed over silently, while kind 2 without one latches a stop code.
    switch (kind) {
    case 0: prepareBattleStart(static_cast<u8>(value)); break;
    case 1:
        if (hud_ && kernel_)
            hud_->open(*kernel_, machine_.vram);
        break;
    case 2: buildObjectsWorld(value != 0); break;
    case 3:
        if (hud_)
            hud_->rebuildPanels();
        break;
    case 4: releaseEffectSet(value != 0); break;
    default: break;
    }
}

void BattleStageView::prepareBattleStart(u8 transitionKind)
{
    // Stored before anything can fail, so buildObjectsWorld finds the kind even when the effect
    // set could not be read.
    transitionKind_ = transitionKind;
    Result<Bytes> set = inputs_.spriteSources ? inputs_.spriteSources->setupFile2()
                                              : Result<Bytes>(failure("the stage has no battle effects to read"));
    // The size is looked at only when the read succeeded. A set of exactly 21 bytes is refused as
    // well; 22 is the least that passes.
    if (set.failed() || set->size() <= kEffectSetLeast) {
        machine_.latchFirstError(StopCode::BattleFileMissing,
                                 set.failed() ? set.error()
                                              : concat("the battle's effect set holds only ", set->size(), " bytes"));
        return;
    }
    // The set moves into the member before the driver hears of it, because the driver is given the
    // address of these bytes and releaseEffectSet later names the set by that address.
    effectSet_ = std::move(*set);
    if (sound_)
        sound_->addEffectSet(effectSet_.data(), static_cast<u32>(effectSet_.size()));
    // Kind 4 has its set registered but starts no sounds here, whatever its row in the table
    // holds.
    if (transitionKind == 4)
        return;
    // The table has six rows, so this test keeps the index below within 0 to 5. The set stays
    // registered with the driver even when the kind is refused.
    if (transitionKind >= 6) {
        machine_.latchStopCode(StopCode::TransitionPastTable);
        return;
    }
    if (!sound_ || !inputs_.startSounds)
        return;
    const u32 id = effectSetIdOf(effectSet_);
    // With set id 3 and a row of 10, 255, 12, this plays 0x3000A, skips the second entry and plays
    // 0x3000C.
    for (const u8 effect : (*inputs_.startSounds)[transitionKind])
        if (effect != kNoSound)
            sound_->playEffectOnLastSlot(effect | id << 16);
}

void BattleStageView::releaseEffectSet(bool stopSounds)
{
    if (!sound_ || effectSet_.empty())
        return;
    // The set's sounds are stopped while the driver still has the set, and only then is it
    // removed. The bytes stay in effectSet_.
    if (stopSounds)
        sound_->stopEffectsOfSet(effectSet_.data(), static_cast<u32>(effectSet_.size()));
    sound_->removeEffectSet(effectSet_.data());
}

void BattleStageView::buildObjectsWorld(bool eventBattle)
{
    if (!inputs_.disc || !inputs_.index || !kernel_) {
        machine_.latchFirstError(StopCode::BattleFileMissing, "the stage has no disc");
        return;
    }
    Result<BattleStageData> stage = loadBattleStage(*inputs_.disc, *inputs_.index, kernel_->setup.stage);
    Result<SceneGraphics> scene = loadSceneGraphics(*inputs_.disc, *inputs_.index, kernel_->setup.scene);
    // Both files are read before either is checked, and the stage's error is the one reported if
    // both fail. Returning here leaves the two members unchanged and the built flag as it was.
    if (stage.failed() || scene.failed()) {
        machine_.latchFirstError(StopCode::BattleFileMissing, stage.failed() ? stage.error() : scene.error());
        return;
    }
    // The records are moved into members because the setup below carries pointers to them, not
    // copies.
    stage_ = std::move(*stage);
    sceneGraphics_ = std::move(*scene);
    if (const Outcome special = loadSpecialSprites(); special.failed()) {
        machine_.latchFirstError(StopCode::BattleFileMissing, special.error());
        return;
    }

    BattleMachineSetup setup;
    setup.kernel = kernel_;
    setup.stage = &*stage_;
    setup.sceneGraphics = &*sceneGraphics_;
    setup.velkSprite = specialSprites_ ? &*specialSprites_ : nullptr;
    setup.arctangents = inputs_.arctangent;
    setup.spriteSources = inputs_.spriteSources;
    setup.hudSheet = inputs_.hudSheet;
    setup.markerModel = inputs_.markerModel;
    setup.modelFiles = inputs_.modelFiles;
    setup.eventObjects = inputs_.eventObjects;
    setup.effectTables = inputs_.effectTables;
    setup.keepScreen = eventBattle ? 1 : 0;
    setup.soundBridge = sound_;
    setup.hudBridge = hud_;
    // Set ahead of beginBattle, so that the kind is already in place while the machine sets itself
    // up.
    machine_.objects.transitionKind = transitionKind_;
    machine_.beginBattle(setup);
    // Raised last, so the guarded frame calls reach the machine only after beginBattle has
    // returned.
    built_ = 1;
}

Outcome BattleStageView::loadSpecialSprites()
{
    // The loop ends as soon as the sprite is held, so it is read once even if several slots
    // qualify, and a sprite from an earlier build is kept. The disc, index and kernel are used
    // unchecked: buildObjectsWorld has already tested them.
    for (u32 slot = 0; slot < kPartySlotCount && !specialSprites_; ++slot) {
        if (kernel_->places[slot].id != 0 || (kernel_->characterSwitches() & kSpecialSpriteSwitch) == 0)
            continue;
        Result<VelkBattleSprite> read = loadVelkBattleSprite(*inputs_.disc, *inputs_.index);
        if (read.failed())
            return failure(read.error());
        specialSprites_ = std::move(*read);
    }
    return {};
}

void BattleStageView::update()
{
    if (built_ != 0)
        machine_.update();
}

bool BattleStageView::isScreenWaveRunning()
{
    return built_ != 0 && machine_.waveCount < BattleMachine::kWaveIdle;
}

void BattleStageView::stepScreenWave()
{
    machine_.stepScreenWave();
}

s32 BattleStageView::screenWaveValue()
{
    return built_ != 0 ? machine_.extraSteps : 0;
}

bool BattleStageView::isEvenFrame()
{
    return built_ != 0 && machine_.frameParity == 0;
}

u8 BattleStageView::stepShow()
{
    // Before the world is built this answers 1 without touching the machine, and runShow likewise
    // answers true.
    return built_ == 0 || machine_.stepShow() ? 1 : 0;
}

bool BattleStageView::runShow()
{
    return built_ == 0 || machine_.runShow();
}

bool BattleStageView::isReady()
{
    return machine_.ready != 0;
}

void BattleStageView::hudLayout(u8 kind)
{
    if (hud_)
        hud_->setLayout(kind);
}

void BattleStageView::setPaused(bool paused)
{
    // The flag is kept even when there is no sound driver to pause.
    paused_ = paused ? 1 : 0;
    if (!sound_)
        return;
    if (paused)
        sound_->pause();
    else
        sound_->resume();
}

bool BattleStageView::hasStopped()
{
    return stopCode() != 0;
}

u8 BattleStageView::stopCode() const
{
    if (machine_.stopCode() != StopCode::None)
        return static_cast<u8>(machine_.stopCode());
    // The machine's own code wins over the HUD's. The HUD's state is asked for afresh on each call
    // and not latched here, so the answer returns to 0 if isBusy turns false.
    return hud_ && hud_->isBusy() ? static_cast<u8>(StopCode::HudFault) : 0;
}

} // namespace corvath
