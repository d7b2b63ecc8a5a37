// The rules' side of a running battle: it advances the kernel once a battle frame through eleven states, from
// the start transition to the outcome, and lets the presentation play what the rules asked for between the
// rules' steps while the pad is read.
#pragma once

#include "base/Result.h"
#include "battle/data/BattleScene.h"
#include "battle/data/StageLayout.h"
#include "battle/results/OutcomeRecord.h"
#include "battle/session/BattleLaunch.h"
#include "battle/session/FrameInput.h"

#include <memory>
#include <optional>

namespace corvath {

class BattleKernel;
class BattleStage;
class Pad;
struct BattleEventArchive;

enum class SessionState : u8 {
    Transition = 0,
    Opening = 1,
    EventStart = 2,
    EventOpening = 3,
    BattleStart = 4,
    Turns = 5,
    Turn = 6,
    ClosingEvents = 7,
    Results = 8,
    Outcome = 9,
    Ended = 10,
};

class BattleSession {
public:
    /// What the session runs with; nothing of it is owned but the kernel.
    struct Links {
        Pad* pad = nullptr;
        BattleStage* stage = nullptr;
        ByteSpan growthTable;
        u8 transitionKind = 0;
        /// The event battles' scripts and messages.
        const BattleEventArchive* events = nullptr;
    };

    /// Takes a kernel whose fighters are set up; the session begins in the start transition.
    BattleSession(std::unique_ptr<BattleKernel> kernel, const Links& links);
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    /// The start transition has ended: the stage opens and the rules start.
    void finishTransition();
    /// One frame of the start transition, which also sets the fighters up on its first frames.
    void stepTransition();
    /// 0 or 1, flipped on every frame of the screen wave.
    s32 transitionParity() const { return parity_; }
    /// Counts the frames of the start transition.
    s32 frameCounter() const { return frameCounter_; }

    bool isUnderWay() const;
    s32 vblanksPerFrame() const { return state_ == SessionState::Transition ? 2 : 1; }

    SessionState state() const { return state_; }
    bool restartAsked() const { return restart_; }
    /// Paused by start, or held while the pad is missing: the play time stands still meanwhile.
    bool stopsPlayTime() const { return frameInput_.stopsPlayTime(); }
    /// The outcome, once state 9 has taken it.
    const OutcomeRecord* outcome() const { return outcomePresent_ ? &outcome_ : nullptr; }
    BattleKernel& kernel() { return *kernel_; }
    const BattleKernel& kernel() const { return *kernel_; }

private:
    friend void tickBattleSession(BattleSession& session);
    friend Result<std::unique_ptr<BattleSession>> createBattle(const BattleLaunch& launch,
                                                               const BattleContext& context);
    friend void startTransition(BattleSession& session, u8 kind, const BattleContext& context);
    std::optional<s32> advanceTransition();
    enum class WaitMode : u8 { None = 0, ScreenWave = 1, FirstPass = 2, PassesPending = 3 };

    void step();
    /// The watch, when one is lent, is told the state about to run.
    void tellWatch() const;
    /// False when nothing more happens this frame; true when a presentation wait follows.
    bool runRulesStep();
    bool runState();
    void startPresentationWait();
    void runPresentationWait();
    void drainPasses();
    bool softResetHeld() const;
    bool endOnSoftReset();
    void recordStartWords();
    void startEventScripts();
    bool eventBattle() const;

    std::unique_ptr<BattleKernel> kernel_;
    Links links_;
    /// The event's messages as the active Disc 2 expansion patched them; empty when none.
    Bytes expansionTexts_;
    FrameInput frameInput_;
    WaitMode waitMode_ = WaitMode::None;
    s32 inputPasses_ = 0;
    SessionState state_ = SessionState::Transition;
    bool rulesMayRun_ = true;
    bool restart_ = false;
    OutcomeRecord outcome_{};
    bool outcomePresent_ = false;

    // What `createBattle` built the battle from; a session made from a set-up kernel has none of it.
    BattleContext context_{};
    std::optional<BattleScene> scene_;
    StageLayout stageLayout_{};
    bool shattered_ = false; ///< The transition is a shatter, which counts its own steps.
    s32 waveCountdown_ = 0;
    s32 transitionStep_ = 1;
    s32 parity_ = 0;
    s32 frameCounter_ = 0;
};

/// Loads the scene and the stage, checks the event, and creates the kernel with the first transition frame run.
/// Its error byte may already be set: the program then fails to start.
Result<std::unique_ptr<BattleSession>> createBattle(const BattleLaunch& launch, const BattleContext& context);

/// One battle frame: a presentation wait or the rules' steps, then the stage's stop becomes the rules' fault.
void tickBattleSession(BattleSession& session);

} // namespace corvath
