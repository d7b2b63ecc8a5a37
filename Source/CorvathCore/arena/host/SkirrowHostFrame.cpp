// The arena program's frames: the presentation before a one-match bout, and the bout itself, with the pad's queue
// turned into the bout's input records and the bout's rumble passed to the pad.
#include "arena/bout/SkirrowArenaFrame.h"
#include "arena/bout/SkirrowRoundStart.h"
#include "arena/host/SkirrowArenaFlags.h"
#include "arena/host/SkirrowProgram.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "arena/menus/SkirrowMenuFrames.h"
#include "arena/menus/SkirrowPads.h"
#include "arena/state/SkirrowArena.h"
#include "arena/state/SkirrowFlameField.h"
#include "kernel/Kernel.h"

namespace corvath {

namespace {

/// The presentation ends by itself after this many frames.
constexpr s32 kPresentationFrames = 58;
/// After the versus screen the arena's frames count on from its frames.
constexpr u32 kFramesAfterPresentation = 5;
// Frames a scripted presentation goes on for once it is done; `followSkirrowScript` uses 0 for the
// tutorial.
constexpr s32 kScriptedCountdown = 4;

SkirrowPortEntry portEntry(const PadReading& reading, const PadPort& port)
{
    // An unconnected port gives an empty record, whatever its reading holds.
    if (!port.connected)
        return {};
    return {.kind = reading.analogue ? SkirrowPortKind::Analogue : SkirrowPortKind::Digital,
            .held = reading.held.bits(),
            .pressed = reading.pressed.bits(),
            .word = reading.repeat.bits(),
            .stick = {reading.stickX, reading.stickY},
            .stickDirections = reading.stick.bits(),
            .padType = port.portStatus};
}

} // namespace

Outcome SkirrowProgram::runFrame(std::span<const PadSample> samples)
{
    // Once a status other than `KeepRunning` is set, by the reset buttons or by `leaveForField`, a
    // further frame is an error.
    if (status_ != ProgramStatus::KeepRunning)
        return failure(programName(ProgramId::Arena), " has ended");
    // Every sample reaches the kernel before the phase runs, because the phases read the pad's
    // state and queue from there.
    for (const PadSample& sample : samples)
        kernel_.stepVblank(sample);
    // This comes before the phases, so a reset ends the program in any of them without another
    // frame being run or published.
    if (kernel_.pad.held() == kResetButtons) {
        status_ = ProgramStatus::RestartConsole;
        return {};
    }
    switch (phase_) {
    case SkirrowProgramPhase::Menus: return menusFrame();
    case SkirrowProgramPhase::Presentation: return presentationFrame();
    case SkirrowProgramPhase::Bout: break;
    }
    return boutFrame();
}

Outcome SkirrowProgram::menusFrame()
{
    collectSkirrowInput();
    runSkirrowMenusFrame(*arena_, summarisePads(inputs_));
    frameLength_ = arena_->frameLength;
    return followSkirrowScript();
}

// Replaces `inputs_` with one record for each queued pad entry, oldest popped first; an empty
// queue leaves it empty. The records stay until the next call, which lets a bout that starts
// straight from the menus tick on the input the menus have just read.
void SkirrowProgram::collectSkirrowInput()
{
    inputs_.clear();
    Pad& pad = kernel_.pad;
    // The overflow is noted before the queue is drained and cleared, since `tickBout` still has to
    // hand it to the arena.
    padOverflow_ = pad.overflow();
    while (const std::optional<PadEntry> entry = pad.popEntry()) {
        SkirrowInput& input = inputs_.emplace_back();
        for (size_t port = 0; port < kPadPortCount; ++port)
            input.ports[port] = portEntry((*entry)[port], pad.ports[port]);
    }
    if (padOverflow_)
        pad.clearQueue();
}

// Runs one frame of the versus screen, in one of two ways. A scripted visit lets the arena's own
// presentation draw through `publishSkirrowFrame`; a one-match visit ticks the flames and draws
// here through `presentSkirrowMatch`. Both wait for a press or for the counter to pass its limit,
// then count `countdown_` down before the bout.
Outcome SkirrowProgram::presentationFrame()
{
    SkirrowArena& arena = *arena_;
    if (scriptMode_) {
        const bool pressed = kernel_.pad.takeMergedSample().pressed.any();
        // With no press, the 59th frame sets the flag, since 59 > 58, and the countdown of 4 then
        // takes four more frames. The tutorial is done in its first frame and has a countdown of
        // 0, so its bout phase follows at once.
        if (!presentationDone_)
            presentationDone_ = ++presentationCounter_ > kPresentationFrames || pressed ||
                                arena.match.kind == SkirrowMatchKind::Tutorial;
        else
            --countdown_;
        runSkirrowPresentationFrame(arena, presentationDone_ ? 1 : 0);
        frameLength_ = arena.frameLength;
        publishSkirrowFrame(presentationDone_);
        if (presentationDone_ && countdown_ <= 0)
            phase_ = SkirrowProgramPhase::Bout;
        return {};
    }
    tickSkirrowFlames(arena.flames, kernel_.randomSeed);
    const bool pressed = kernel_.pad.takeMergedSample().pressed.any();
    // The frame that sets the flag below is still drawn as not done; the done picture starts one
    // frame later. The counter stands still from then on, and `enterBout` uses its last value.
    if (presentationDone_) {
        presentSkirrowMatch(true);
        frameLength_ = 1;
        if (--countdown_ <= 0)
            phase_ = SkirrowProgramPhase::Bout;
        return {};
    }
    if (++presentationCounter_ > kPresentationFrames || pressed)
        presentationDone_ = true;
    presentSkirrowMatch(false);
    return {};
}

// Sets up the first round when the bout phase begins without one. `boutFrame` calls it once per
// bout, guarded by `boutEntered_`; the bout that `followSkirrowScript` starts at once goes through
// the same steps there instead.
void SkirrowProgram::enterBout()
{
    boutEntered_ = true;
    SkirrowArena& arena = *arena_;
    // Outside script mode `startOneMatch` has already stopped the flames for a tutorial.
    if (scriptMode_ && arena.match.kind == SkirrowMatchKind::Tutorial)
        arena.stopFlames();
    arena.startOpening();
    startSkirrowRound(arena);
    // The tutorial and the demonstration are not put into the bout state here.
    if (arena.match.kind != SkirrowMatchKind::Tutorial && arena.match.kind != SkirrowMatchKind::Demonstration)
        setSkirrowArenaState(arena, SkirrowArenaState::Bout);
    if (!scriptMode_) {
        // Without a press the counter ends at 59 and four countdown frames follow, so the bout's
        // count starts at 59 + 5 = 64, one after the 63 frames shown. A press in frame 10 gives
        // 15. A scripted visit keeps the counters it already has.
        arena.frameCounter = versusComputer_ ? static_cast<u32>(presentationCounter_) + kFramesAfterPresentation : 1;
        arena.vblankCounter = kernel_.gameState.frameCounter;
    }
}

Outcome SkirrowProgram::tickBout()
{
    SkirrowArena& arena = *arena_;
    tickSkirrowArena(arena, {.records = inputs_, .padOverflow = padOverflow_});
    // Rumble is passed on before the fault is looked at, so a frame that ends in a fault still
    // delivers its own.
    passRumble();
    frameLength_ = arena.frameLength;
    if (arena.fault != SkirrowFault::None)
        return failure("the arena's bout stopped (its fault ", u32{static_cast<u8>(arena.fault)}, ")");
    return {};
}

Outcome SkirrowProgram::boutFrame()
{
    if (!boutEntered_)
        enterBout();
    collectSkirrowInput();
    // A fault returns here, before anything of the frame is published.
    CORVATH_CHECK(tickBout());
    SkirrowArena& arena = *arena_;
    // The test is on the previous state, while a one-match visit below leaves as soon as the state
    // itself is over. Clearing `boutEntered_` makes the next bout after a presentation set itself
    // up afresh.
    if (scriptMode_ && arena.previousState == SkirrowArenaState::MatchOver) {
        boutEntered_ = false;
        return followSkirrowScript();
    }
    publishSkirrowFrame(false);
    if (arena.requests.leave || (!scriptMode_ && arena.state == SkirrowArenaState::MatchOver))
        leaveForField();
    return {};
}

// Serves the arena's requests in a fixed order: leaving, then a bout at once, then a bout after
// the presentation, and otherwise another menu frame. Each bout request is cleared as it is taken,
// so that it starts one bout only. Leaving is the one path that publishes no frame.
Outcome SkirrowProgram::followSkirrowScript()
{
    phase_ = SkirrowProgramPhase::Menus;
    SkirrowArena& arena = *arena_;
    SkirrowHostRequests& requests = arena.requests;
    if (requests.leave) {
        storeChoices();
        leaveForField();
        return {};
    }
    const std::array<s32, 2>& gears = arena.chooser.requested;
    if (std::exchange(requests.boutAtOnce, false)) {
        matchGears_ = {static_cast<u8>(gears[0]), static_cast<u8>(gears[1])};
        CORVATH_CHECK(loadSkirrowMatchGears());
        arena.stopFlames();
        phase_ = SkirrowProgramPhase::Bout;
        // Without this the next `boutFrame` would call `enterBout` and start the round a second
        // time.
        boutEntered_ = true;
        arena.startOpening();
        startSkirrowRound(arena);
        if (arena.match.kind != SkirrowMatchKind::Tutorial && arena.match.kind != SkirrowMatchKind::Demonstration)
            setSkirrowArenaState(arena, SkirrowArenaState::Bout);
        // The bout's first tick belongs to this same frame, so the picture published next is
        // already the bout's.
        CORVATH_CHECK(tickBout());
        publishSkirrowFrame(false);
        return {};
    }
    if (std::exchange(requests.boutAfterPresentation, u8{0}) != 0) {
        // The menus' last frame is published before the gears are loaded into the arena and the
        // VRAM.
        publishSkirrowFrame(false);
        matchGears_ = {static_cast<u8>(gears[0]), static_cast<u8>(gears[1])};
        CORVATH_CHECK(loadSkirrowMatchGears());
        phase_ = SkirrowProgramPhase::Presentation;
        presentationCounter_ = 0;
        presentationDone_ = false;
        countdown_ = arena.match.kind == SkirrowMatchKind::Tutorial ? 0 : kScriptedCountdown;
        return {};
    }
    publishSkirrowFrame(false);
    return {};
}

void SkirrowProgram::storeChoices()
{
    const SkirrowMatchSettings& match = arena_->match;
    GameState& game = kernel_.gameState;
    // `allBeaten` is left at its default of false, which does no harm: `storeSkirrowChoices` takes
    // that bit from the current word.
    game.setArenaFlags(storeSkirrowChoices(
        game.arenaFlags(),
        {.vibration = match.vibration, .winsNeeded = match.winsNeeded, .computerLevel = match.computerLevel}));
}

void SkirrowProgram::passRumble()
{
    for (u8 at = 0; at < arena_->rumbleCount; ++at) {
        const SkirrowRumble& rumble = arena_->rumbles[at];
        kernel_.vibration.setVibrationTimer(rumble.side, rumble.strength);
    }
}

void SkirrowProgram::leaveForField()
{
    // The request is filled in along with the status, after which `runFrame` refuses to run again.
    // Only the mode byte of the setup is changed; the other five stay as they were.
    ProgramRequest& request = kernel_.request;
    request.nextProgram = ProgramId::Field;
    request.arenaSetup[0] = SkirrowMatchRequest::kScriptMode;
    request.arenaToField = true;
    status_ = ProgramStatus::StartRequested;
}

} // namespace corvath
