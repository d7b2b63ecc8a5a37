#include "arena/bout/SkirrowArenaFrame.h"

#include "arena/bout/SkirrowBoutFrame.h"
#include "arena/bout/SkirrowRoundStart.h"
#include "arena/gears/SkirrowGearSkeleton.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "arena/menus/SkirrowCameras.h"
#include "arena/menus/SkirrowMenuFrames.h"
#include "arena/menus/SkirrowMenus.h"
#include "arena/menus/SkirrowPads.h"
#include "arena/menus/SkirrowTutorial.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/sound/SkirrowSound.h"
#include "arena/state/SkirrowArena.h"
#include "arena/state/SkirrowCameraContext.h"
#include "arena/state/SkirrowFlameField.h"
#include "text/TextContext.h"
#include "text/window/MessageLog.h"

#include <cstring>

namespace corvath {
namespace {

using enum SkirrowArenaState;

constexpr s16 kFadeStep = 4;
constexpr s32 kNormalMotionScale = 256;
constexpr u8 kHitFlashFade = 24;
/// The arena's lesson window in the message log.
constexpr u16 kLessonWindowLogKey = 2;

bool stopped(const SkirrowArena& arena)
{
    return arena.fault != SkirrowFault::None;
}

void beginFrame(SkirrowArena& arena)
{
    ++arena.frameCounter;
    arena.rumbleCount = 0;
    arena.frameKinds = {};
    arena.frameLength = 2;
    arena.captions.clear();
    // The projectiles' and hit slots' per-frame hit flags are the hit test's own, cleared where it tests.
}

/// Each vertical blank of the frame; the flames step on every other one while they animate.
void countVerticalBlanks(SkirrowArena& arena)
{
    for (u8 blank = 0; blank < arena.frameLength; ++blank) {
        const bool even = (arena.vblankCounter & 1) == 0;
        ++arena.vblankCounter;
        if (arena.flames.animating && even)
            tickSkirrowFlames(arena.flames, arena.seed);
    }
}

/// The flames fade out at a bout's start; when they are gone the gears move at their own speed again.
void fadeFlames(SkirrowArena& arena)
{
    SkirrowFlames& flames = arena.flames;
    flames.snapshotDue = false;
    if (flames.fadeLevel == 0) {
        flames.animating = false;
        return;
    }
    flames.fadeLevel = static_cast<s16>(flames.fadeLevel - kFadeStep);
    if (flames.fadeLevel > 0) {
        flames.snapshotDue = true;
        std::memcpy(flames.snapshot.data(), flames.picture.data(), flames.snapshot.size());
        return;
    }
    flames.fadeLevel = 0;
    flames.animating = false;
    if (arena.voices.sound != nullptr)
        arena.voices.sound->setSongTempo(kNormalMotionScale);
    arena.match.motionSpeedScale = kNormalMotionScale;
    flames.running = false;
}

void typeLessonWindow(SkirrowArena& arena)
{
    if (arena.textContext == nullptr)
        return;
    arena.lessonWindow.tick(*arena.textContext);
    if (arena.textContext->messageLog != nullptr)
        arena.textContext->messageLog->record(kLessonWindowLogKey, arena.lessonWindow);
}

void appendGlyphs(SkirrowArena& arena)
{
    const std::span<const SkirrowGlyph> glyphs = arena.text.takeGlyphs(arena.frameCounter & 1);
    arena.screenList.insert(arena.screenList.end(), glyphs.begin(), glyphs.end());
}

/// What every frame that shows the bout ends with: the practice readout, the gears' hit flashes and poses.
void endBoutFrame(SkirrowArena& arena)
{
    arena.frameKinds.set(SkirrowFrameKind::Bout);
    arena.lastBoutVblank = arena.vblankCounter;
    if (arena.match.kind == SkirrowMatchKind::Practice)
        writePracticeReadout(arena);
    // The round's captions stay as words for the drawing; the text writer's glyphs join the screen list.
    appendGlyphs(arena);
    if (arena.previousState == Demonstration) {
        arena.captions.clear();
        arena.screenList.clear();
    }
    if (arena.text.overflow) {
        arena.fault = SkirrowFault::TextOverflow;
        return;
    }
    for (SkirrowGear& gear : arena.gears) {
        gear.drawnHitFlash = gear.hitFlash;
        gear.hitFlash = static_cast<u8>(gear.hitFlash > kHitFlashFade ? gear.hitFlash - kHitFlashFade : 0);
        poseSkeleton(gear.model);
    }
    const bool demonstration = arena.previousState == Demonstration;
    if (!demonstration)
        updatePositionalVoices(arena.voices, makeSkirrowCameraContext(arena), arena.camera.target);
    arena.stepEffects(!demonstration);
    releaseFinishedVoices(arena.voices);
    countVerticalBlanks(arena);
}

void boutFrame(SkirrowArena& arena, const SkirrowInputFrame& input)
{
    tickSkirrowBout(arena, input);
    if (arena.requests.leave)
        return;
    if (arena.match.practiceFrameRateAsLabelled)
        arena.frameLength = static_cast<u8>(arena.match.practiceFrameSkip + 2);
    arena.camera.projection = kSkirrowBoutProjection;
    if (stopped(arena))
        return;
    if (arena.state == Bout)
        stepSkirrowFightCamera(arena);
    endBoutFrame(arena);
}

bool newlyPressedOnPort1(const SkirrowInputFrame& input)
{
    u16 pressed = 0;
    for (const SkirrowInput& record : input.records)
        pressed |= record.ports[0].pressed;
    return pressed != 0;
}

/// Any new press on the first port ends the demonstration.
void demonstrationFrame(SkirrowArena& arena, const SkirrowInputFrame& input)
{
    if (newlyPressedOnPort1(input)) {
        arena.match.computerControlled = {false, false};
        arena.frameLength = 1;
        arena.state = MatchOver;
        countVerticalBlanks(arena);
        return;
    }
    tickSkirrowBout(arena, {});
    arena.camera.projection = kSkirrowBoutProjection;
    stepSkirrowFightCamera(arena);
    if (!stopped(arena))
        endBoutFrame(arena);
}

void menuFrame(SkirrowArena& arena, const SkirrowInputFrame& input)
{
    runMenuFrame(arena, summarisePads(input.records));
    arena.frameKinds.set(SkirrowFrameKind::Script);
    appendGlyphs(arena);
    releaseFinishedVoices(arena.voices);
    arena.frameLength = 1;
    countVerticalBlanks(arena);
}

/// The gear that has the wins the match needs, gear 0 asked first; none while the match goes on or counts none.
const SkirrowGear* matchWinner(const SkirrowArena& arena)
{
    const u8 needed = arena.match.winsNeeded;
    if (needed == 0)
        return nullptr;
    for (const SkirrowGear& gear : arena.gears)
        if (gear.roundWins == needed)
            return &gear;
    return nullptr;
}

/// The match ends with the winner's page for a player's win, else with the match's end; or the next round starts
/// and is fought this same frame. False when the frame stops here.
bool decideRound(SkirrowArena& arena)
{
    if (const SkirrowGear* winner = matchWinner(arena)) {
        setSkirrowArenaState(arena, arena.match.computerControlled[winner->side()] ? MatchOver : MatchWinner);
        releaseFinishedVoices(arena.voices);
        countVerticalBlanks(arena);
        return false;
    }
    setSkirrowArenaState(arena, Bout);
    startSkirrowRound(arena);
    return true;
}

/// In script mode the menus come back after the match; the idle timer may start a demonstration instead.
void matchOverFrame(SkirrowArena& arena, const SkirrowInputFrame& input)
{
    if (!arena.match.scriptMode)
        return;
    resetSkirrowMenus(arena);
    if (!checkSkirrowIdle(arena))
        stepSkirrowMenus(arena, summarisePads(input.records));
}

void stateFrame(SkirrowArena& arena, const SkirrowInputFrame& input)
{
    switch (arena.state) {
    case Menus: menuFrame(arena, input); break;
    case Bout: boutFrame(arena, input); break;
    case RoundDecision:
        if (decideRound(arena))
            boutFrame(arena, input);
        break;
    case MatchOver: matchOverFrame(arena, input); break;
    case Replay:
        arena.camera.projection = kSkirrowReplayProjection;
        runReplayFrame(arena, summarisePads(input.records));
        if (stopped(arena))
            break;
        // A replay that handed over to the round result keeps the camera that the result placed.
        if (arena.state == Replay)
            replayCamera(arena, true);
        endBoutFrame(arena);
        break;
    case Demonstration: demonstrationFrame(arena, input); break;
    case MatchWinner:
        runMatchWinnerFrame(arena, summarisePads(input.records));
        if (arena.camera.winnerPageLeaves)
            break;
        arena.frameKinds.set(SkirrowFrameKind::WinnerPage);
        appendGlyphs(arena);
        releaseFinishedVoices(arena.voices);
        countVerticalBlanks(arena);
        break;
    case Tutorial:
        runTutorialFrame(arena, summarisePads(input.records), static_cast<s32>(input.records.size()));
        tickSkirrowBout(arena, {});
        tutorialCamera(arena);
        arena.camera.projection = kSkirrowBoutProjection;
        if (arena.state == MatchOver)
            arena.frameLength = 1;
        if (!stopped(arena))
            endBoutFrame(arena);
        break;
    case RoundResult:
        arena.camera.projection = kSkirrowRoundResultProjection;
        runRoundResultFrame(arena, summarisePads(input.records));
        if (!stopped(arena))
            endBoutFrame(arena);
        break;
    }
}

} // namespace

void tickSkirrowArena(SkirrowArena& arena, const SkirrowInputFrame& input)
{
    beginFrame(arena);
    arena.screenList.clear();
    if (arena.camera.winnerPageLeaves) {
        leaveMatchWinner(arena);
        releaseFinishedVoices(arena.voices);
        countVerticalBlanks(arena);
        return;
    }
    arena.previousState = arena.state;
    if (stopped(arena) || arena.requests.leave)
        return;
    fadeFlames(arena);
    clearSkirrowMenuRequests(arena);
    typeLessonWindow(arena);
    stateFrame(arena, input);
}

} // namespace corvath
