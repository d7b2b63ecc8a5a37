/*
 * Carries a battle from the start transition to its outcome, taking turns between the presentation
 * and the rules. A tick first continues a pending wait; with none pending it steps the transition
 * or runs rule states until one ends the frame, and a new wait usually follows. The wait mode, the
 * count of input passes and rulesMayRun_ carry the progress from one tick to the next.
 * finishTransition has to run before the rule states can, since a session in Transition only steps
 * the transition.
 */
#include "battle/session/BattleSession.h"

#include "battle/events/BattleEventArchive.h"
#include "battle/events/ScriptMachine.h"
#include "battle/results/BattleResults.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/BattleStart.h"
#include "battle/session/StepWatch.h"
#include "battle/session/TurnHelpers.h"
#include "battle/session/TurnMachine.h"
#include "kernel/pad/Pad.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

/// Select, start, L1 and R1 held, and nothing else, restart the console.
constexpr GameButtons kSoftReset{GameButton::Select, GameButton::Start, GameButton::L1, GameButton::R1};
constexpr u8 kNoCharacterHere = 127;
// For this kind the release control gets value 0, for the others 1, so its sounds are not stopped
// first.
constexpr u8 kWaveWithoutRelease = 4;

/// The stage's controls that the session uses.
namespace Control {
constexpr u8 OpenHud = 1, BuildObjects = 2, RebuildPanels = 3, ReleaseStartEffects = 4;
} // namespace Control

/// The game state's first header byte, in which the closing events left how the battle ended.
u8 headerByte(const BattleKernel& kernel)
{
    return kernel.links.game ? static_cast<u8>(kernel.links.game->entryMode) : 0;
}

} // namespace

BattleSession::BattleSession(std::unique_ptr<BattleKernel> kernel, const Links& links)
    : kernel_(std::move(kernel)), links_(links)
{
}

// Defined here, where BattleKernel is complete, because the header only declares it and unique_ptr
// needs the whole type to delete it.
BattleSession::~BattleSession() = default;

void tickBattleSession(BattleSession& session)
{
    if (session.state_ == SessionState::Ended)
        return;
    session.step();
    // Checked after the step so that a stop during it ends the battle in the same frame; a session
    // that has just ended gets no fault on top.
    if (session.state_ != SessionState::Ended && session.links_.stage->hasStopped()) {
        session.kernel_->fail(RulesFault::PresentationStopped);
        session.state_ = SessionState::Ended;
    }
}

bool BattleSession::isUnderWay() const
{
    // The comparisons rely on the enum's order: up to BattleStart the battle counts whatever the
    // party's condition, from Turns to ClosingEvents only while the party stands.
    if (state_ <= SessionState::BattleStart)
        return true;
    return state_ <= SessionState::ClosingEvents && !isPartyDown(*kernel_);
}

void BattleSession::finishTransition()
{
    BattleStage& stage = *links_.stage;
    stage.stageControl(Control::OpenHud, 0);
    updateStandingMask(*kernel_);
    kernel_->input.inputMode = 2;
    kernel_->clock.turnFinished = 1;
    stage.stageControl(Control::BuildObjects, kernel_->party.eventBattle);
    state_ = SessionState::Opening;
    // The soft reset replaces the Opening state just set. Otherwise the first wait starts here,
    // and Opening runs on a later tick, once that wait has drained.
    if (!endOnSoftReset())
        startPresentationWait();
}

void BattleSession::tellWatch() const
{
    if (kernel_->links.watch)
        kernel_->links.watch->sessionState(state_);
}

void BattleSession::step()
{
    tellWatch();
    // A wait takes the whole tick even when it finishes in it, so the rules run on the next tick
    // at the earliest.
    if (waitMode_ != WaitMode::None) {
        runPresentationWait();
        return;
    }
    if (state_ == SessionState::Transition) {
        stepTransition();
        return;
    }
    // When the last show step left a routine waiting, or runShow still finds one, the rules are
    // skipped but a new wait starts, which steps the show again.
    if (rulesMayRun_ && links_.stage->runShow() && !runRulesStep())
        return;
    if (!endOnSoftReset())
        startPresentationWait();
}

bool BattleSession::softResetHeld() const
{
    // Compared for equality, so one more button held beside the four prevents the restart.
    return links_.pad && links_.pad->held() == kSoftReset;
}

bool BattleSession::endOnSoftReset()
{
    if (!softResetHeld())
        return false;
    restart_ = true;
    state_ = SessionState::Ended;
    return true;
}

void BattleSession::startPresentationWait()
{
    BattleStage& stage = *links_.stage;
    stage.update();
    // Read after the update and before the wave moves; it counts the passes that follow the first,
    // so 2 means three passes in all.
    inputPasses_ = stage.screenWaveValue();
    // A running wave is first stepped on the next tick; without one the first pass runs at once.
    if (stage.isScreenWaveRunning()) {
        waitMode_ = WaitMode::ScreenWave;
        return;
    }
    waitMode_ = WaitMode::FirstPass;
    runPresentationWait();
}

void BattleSession::runPresentationWait()
{
    BattleStage& stage = *links_.stage;
    switch (waitMode_) {
    case WaitMode::ScreenWave:
        stage.stepScreenWave();
        if (stage.isScreenWaveRunning())
            return;
        // The tick in which the wave ends also runs the first pass.
        [[fallthrough]];
    case WaitMode::FirstPass:
        if (!frameInput_.firstPass(*kernel_, *links_.pad, stage)) {
            waitMode_ = WaitMode::PassesPending;
            return;
        }
        break;
    case WaitMode::PassesPending:
        if (!frameInput_.continuePass(*kernel_, *links_.pad, stage))
            return;
        break;
    case WaitMode::None: return;
    }
    drainPasses();
}

void BattleSession::drainPasses()
{
    while (inputPasses_ > 0) {
        // Counted before the pass runs, so an interrupted one is not started twice: with 2 left, a
        // pass that stays pending leaves 1, and continuePass finishes it before the last begins.
        --inputPasses_;
        if (!frameInput_.furtherPass(*kernel_, *links_.pad, *links_.stage)) {
            waitMode_ = WaitMode::PassesPending;
            return;
        }
    }
    waitMode_ = WaitMode::None;
    rulesMayRun_ = links_.stage->stepShow() != 0;
}

bool BattleSession::runRulesStep()
{
    for (;;) {
        // Looked at before each state, so a fault raised in one state stops the next from running,
        // even when a wait came between them.
        if (kernel_->failed()) {
            state_ = SessionState::Ended;
            return false;
        }
        const SessionState before = state_;
        const bool frameOver = runState();
        // A state that moved on without ending the frame lets the next run at once: with the stage
        // ready and no event, Opening to Turns pass in one tick.
        if (frameOver || state_ == before || state_ == SessionState::Ended)
            return frameOver;
        tellWatch();
    }
}

void BattleSession::recordStartWords()
{
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        const u8 character = kernel_->party.characters[s];
        // The word at 0 is the low half and the one at 2 the high half: 0x1234 and 0x0001 give
        // 0x00011234. Empty slots keep what they had.
        if (character != kNoCharacterHere)
            kernel_->input.startWords[s] =
                kernel_->secondRecordWord(character, 0) | u32{kernel_->secondRecordWord(character, 2)} << 16;
    }
}

bool BattleSession::eventBattle() const
{
    return kernel_->party.eventBattle != 0;
}

/// The event's script and messages go to the kernel, which loads them on the next runs. The active Disc 2
/// expansion's texts, when one goes on, are kept for the whole battle, since the kernel reads its lines from them.
void BattleSession::startEventScripts()
{
    const BattleEventArchive* events = links_.events;
    const u8 event = kernel_->setup.event;
    // An event without a script entry starts nothing, and the battle goes on.
    if (!events || event >= events->scripts.size())
        return;
    const bool overridden = event < events->discMessages.size() && !events->discMessages[event].empty();
    const OverriddenTable* overrides =
        overridden && event < events->overrides.size() ? &events->overrides[event] : nullptr;
    ByteSpan messages = event < events->messages.size() ? ByteSpan(events->messages[event]) : ByteSpan{};
    if (context_.patchEventTexts) {
        const ByteSpan discTable = overridden ? ByteSpan(events->discMessages[event]) : messages;
        if (std::optional<Bytes> patched = context_.patchEventTexts(event, messages, discTable)) {
            // Stored in the member before the span is taken, because the span must not point into
            // the local result.
            expansionTexts_ = std::move(*patched);
            messages = expansionTexts_;
        }
    }
    kernel_->startEventScripts(events->scripts[event], messages, static_cast<u8>(events->textMode), overrides);
}

/// One state of the rules; true when a presentation wait follows, false with the state moved on to go on at
/// once, or with it unchanged when the frame is over.
bool BattleSession::runState()
{
    BattleKernel& k = *kernel_;
    BattleStage& stage = *links_.stage;
    switch (state_) {
    case SessionState::Opening:
        stage.stageControl(Control::RebuildPanels, 0);
        state_ = SessionState::EventStart;
        return false;
    case SessionState::EventStart:
        // Returning true with the state unchanged makes a wait follow and this state run again
        // afterwards.
        if (!stage.isReady())
            return true;
        stage.stageControl(Control::ReleaseStartEffects, links_.transitionKind != kWaveWithoutRelease);
        if (eventBattle())
            startEventScripts();
        state_ = SessionState::EventOpening;
        return false;
    case SessionState::EventOpening:
        if (eventBattle()) {
            if (runBattleScripts(k))
                return true;
            // Begins a further run of the scripts, which BattleStart sees to its end before the
            // fighters are prepared.
            k.startScriptRun();
        }
        state_ = SessionState::BattleStart;
        return false;
    case SessionState::BattleStart:
        if (eventBattle() && runBattleScripts(k))
            return true;
        // A win already requested by the opening scripts leaves the input mode as it is.
        if (k.endRequests.requests[EndRequests::kWin] == 0)
            k.input.inputMode = 1;
        prepareBattleStart(k);
        recordStartWords();
        state_ = SessionState::Turns;
        return false;
    case SessionState::Turns:
        // Tested before an actor is picked, so a battle decided in the last turn goes to its
        // closing events without another turn.
        if (k.endCode != 0 || k.endRequests.requests[EndRequests::kWin] == 1) {
            k.beginClosingEvents();
            state_ = SessionState::ClosingEvents;
            return false;
        }
        if (!stage.isReady())
            return true;
        if (k.clock.enemyRequestWord != 0) {
            k.fail(RulesFault::TurnDuringEnemyRequest);
            state_ = SessionState::Ended;
            return false;
        }
        k.pickNextActor();
        if (k.failed()) {
            state_ = SessionState::Ended;
            return false;
        }
        beginTurn(k, 0);
        // If no turn is running after beginTurn, the state stays Turns and another actor is picked
        // after the wait.
        if (k.input.turnRunning == 1)
            state_ = SessionState::Turn;
        return true;
    case SessionState::Turn:
        if (!k.stepTurn(k.input.inputCode))
            state_ = SessionState::Turns;
        return true;
    case SessionState::ClosingEvents:
        if (k.runClosingEvents())
            return true;
        k.prepareResults();
        state_ = SessionState::Results;
        return true;
    case SessionState::Results:
        if (runResultSteps(k, links_.growthTable, headerByte(k)))
            return true;
        state_ = SessionState::Outcome;
        // On an even frame a wait comes before Outcome; on an odd one Outcome runs in the same
        // tick.
        return stage.isEvenFrame();
    case SessionState::Outcome:
        outcome_ = k.outcomeRecord();
        // Set only here, so a session ended by a fault or a soft reset has no outcome to give.
        outcomePresent_ = true;
        state_ = SessionState::Ended;
        return false;
    default: return false;
    }
}

} // namespace corvath
