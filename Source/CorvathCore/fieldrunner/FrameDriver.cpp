// The runner's state machine: how long each state's frame lasts, and who runs it.
#include "base/Random.h"
#include "field/gears/FieldGears.h"
#include "field/map/MapArchive.h"
#include "field/sprites/FieldSpriteSystem.h"
#include "fieldrunner/FieldRunner.h"
#include "fieldrunner/FieldTick.h"
#include "fieldrunner/ScreenTransition.h"
#include "gears/module/GearModule.h"
#include "kernel/Kernel.h"
#include "sound/FieldMusicService.h"
#include "sound/GameSoundService.h"

namespace corvath {

namespace {

constexpr s32 kFieldFrameLength = 2;
// Ties the ticking states to the longest frame allowed elsewhere; changing one of the three
// constants alone stops the build.
static_assert(kFieldFrameLength + FieldClock::kMostExtraBlanks == kLongestFrame);
/// In which a skipped movie's sound fades out.
constexpr s32 kMovieEndLength = 5;

bool isMovieState(FrameState state)
{
    return state == FrameState::MovieWait || state == FrameState::MoviePlaying || state == FrameState::MovieEnd;
}

} // namespace

// Counts in vertical blanks. runFieldFrame demands exactly this many pad samples, so the length
// has to be asked for again before each frame, as the state or the clock may have changed it.
s32 FieldRunner::frameLength() const
{
    using enum FrameState;
    // An extraFrameLength of 1, for example, makes a ticking frame last 3 blanks.
    const s32 ticking = kFieldFrameLength + state.clock.extraFrameLength;
    switch (frameState) {
    case EntryFromPicture:
    case ControllerWait:
    case Paused:
    case MapChangeOut:
    case MapPictureIn:
    case MapPictureShown:
    case MapPictureOut: return kFieldFrameLength;
    case MovieWait:
    case MenuReturnFade:
    case MenuFadeOut: return 1;
    case MoviePlaying:
        if (state.movie.onlyFirstActor == MovieMode::InScene)
            return ticking;
        return state.movie.onlyFirstActor == MovieMode::FullScreen ? 1 : kFieldFrameLength;
    case MovieEnd: return kMovieEndLength;
    default: return ticking;
    }
}

Outcome runFieldFrame(FieldRunner& runner, std::span<const PadSample> samples, SpriteDrawHooks* scene)
{
    if (runner.frameState == FrameState::WaitingForHost)
        return failure("the field waits for its request (", static_cast<int>(runner.request.kind), ") to be taken");
    if (std::ssize(samples) != runner.frameLength())
        return failure("the field's frame lasts ", runner.frameLength(), " vertical blanks, not ", samples.size());

    FieldVramRequests& screen = runner.state.vramRequests;
    screen.resetFrame();
    // The scene wrote the gears' textures as the last frame ended.
    if (GearModule* const gears = runner.state.gearModels.gearModule.get())
        gears->clearVramUploads();
    // The movie states get the raw samples through stepMovie instead. MovieStart and
    // MovieStartSecond do not count as movie states here and are fed like the rest.
    if (!isMovieState(runner.frameState))
        runner.feedSamples(samples);
    runner.framePhase = FramePhase::Ordinary;
    // The flags start each frame cleared, so a state that shows a picture has to raise its flag
    // again in every frame, as stepMapChangeTransition does.
    screen.pictureHold.active = screen.mapPicture.shown = screen.menuFade.shown = false;

    runner.sceneDuringFrame = scene;
    Outcome outcome = runner.runState(samples);
    // The hooks are lent for this one frame. They are dropped before the outcome is returned, so a
    // failed frame does not keep them either.
    runner.sceneDuringFrame = nullptr;
    return outcome;
}

Outcome FieldRunner::runState(std::span<const PadSample> samples)
{
    using enum FrameState;
    switch (frameState) {
    case EntryFadeIn: return stepEntryFadeIn();
    case EntryFromPicture: return stepEntryFromPicture();
    case Running: return continueChain(ChainPoint::Controller);
    case ControllerWait: return stepControllerWait();
    case Paused: return stepPaused();
    case MapChangeOut: return stepMapChangeFadeOut();
    case MapChangeIn: return stepMapChangeTransition();
    case TransitionRise:
    case TransitionHold:
    case TransitionFall: return stepScreenTransition(*this);
    case MapPictureIn:
    case MapPictureShown:
    case MapPictureOut: return stepMapPicture();
    case MovieStart:
    case MovieStartSecond: return stepMovieStart();
    case MovieWait:
    case MoviePlaying:
    case MovieEnd: return stepMovie(samples);
    case MenuReturnFade:
    case MenuFadeOut: return stepMenuFade();
    // runFieldFrame refuses this state before it gets here.
    case WaitingForHost: break;
    }
    return {};
}

// The tick comes first because the lights follow where it left the models, and the gear module's
// settings are then taken from those lights. Sprite faults are collected last, once the tick is
// over.
Outcome FieldRunner::stepField(bool endsFrame, s32 spriteWait)
{
    SpriteEngine& sprites = spriteSystem->engine();
    // Set anew on each step, since the entry fade-in passes a different wait from ordinary frames.
    sprites.waitQuantum = spriteWait;
    sprites.allowLongWaits = true;
    CORVATH_CHECK(tickField(state, makeTickInput()));
    lights.followModels(state, mapArchive->lightVectors);
    refreshGearModuleSettings(state, lights);
    CORVATH_CHECK(checkSpriteFault());
    return endsFrame ? endFrame() : Outcome();
}

void FieldRunner::takeLightRecord(const Matrix& record)
{
    lights.takeLightRecord(record);
    refreshGearModuleSettings(state, lights);
}

// Draws one random number per finished frame whether or not it is used, so calling this more or
// less often shifts the later random sequence. inputBlocked likewise counts finished frames: a
// value of 4 reaches 0 after four calls.
Outcome FieldRunner::endFrame()
{
    nextRandom(kernel.randomSeed);
    if (state.links.music)
        CORVATH_CHECK(state.links.music->startRequested());
    if (state.input.inputBlocked > 0)
        --state.input.inputBlocked;
    return {};
}

Outcome FieldRunner::checkSpriteFault() const
{
    if (const auto fault = describeSpriteFault(spriteSystem->engine()))
        return failure(*fault);
    return {};
}

// Pauses the sound service, which goOnAfterHalt resumes; a halt left by another way would keep it
// paused.
void FieldRunner::haltFor(FrameState wait)
{
    if (state.links.soundService)
        state.links.soundService->pause();
    frameState = wait;
    framePhase = FramePhase::Paused;
}

// Takes up the interrupted chain within the current frame instead of waiting for the next one.
Outcome FieldRunner::goOnAfterHalt(ChainPoint point)
{
    if (state.links.soundService)
        state.links.soundService->resume();
    frameState = FrameState::Running;
    framePhase = FramePhase::Ordinary;
    return continueChain(point);
}

Outcome FieldRunner::stepControllerWait()
{
    framePhase = FramePhase::Paused;
    readPad();
    if (takeSoftReset() || !kernel.pad.ports[0].connected)
        return {};
    // Going on at Pause lets checkPause put the saved frame counter back, and a Start pressed in
    // this frame can still pause.
    return goOnAfterHalt(ChainPoint::Pause);
}

Outcome FieldRunner::stepPaused()
{
    framePhase = FramePhase::Paused;
    readPad();
    if (takeSoftReset() || !state.input.pressedOrRepeated().has(GameButton::Start))
        return {};
    // The chain goes on at Tick because the Start press that ends the pause would start a new one
    // in checkPause. That skips the restore made there, so it is made here.
    kernel.gameState.frameCounter = savedFrameCounter;
    return goOnAfterHalt(ChainPoint::Tick);
}

} // namespace corvath
