// How a battle begins: the session is created from the launch with its scene, stage and kernel, and the start
// transition runs the fighters' setup on its first frames while the previous picture leaves the screen.
#include "base/Result.h"
#include "battle/data/BattleDataFile.h"
#include "battle/data/BattleSetupFields.h"
#include "battle/events/BattleEventArchive.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battle/session/BattleStage.h"
#include "battle/session/BattleStart.h"
#include "battle/session/CombatantSetup.h"
#include "battle/session/StartTransition.h"

namespace corvath {

namespace {

// Counted down once a frame by advanceTransition, for the first time within createBattle itself.
constexpr s32 kWaveFrames = 82;
constexpr s32 kLastSetupStep = 5;

/// The stage's control that prepares the start.
constexpr u8 kPrepareStart = 0;

void linkKernel(BattleKernel& kernel, const BattleLaunch& launch, const BattleContext& context)
{
    kernel.links.game = context.game;
    kernel.links.randomSeed = context.randomSeed;
    kernel.links.warnings = context.warnings;
    kernel.links.stage = context.stage;
    kernel.links.tables = context.tables;
    kernel.links.arctangent = context.arctangent;
    kernel.party.requestExtra = launch.requestExtra;
    kernel.party.startedByBattle = launch.alwaysOne;
    kernel.options = launch.options;
}

/// The wave kind of transition kinds 1 to 4.
constexpr u8 kWaveKinds[] = {0, 2, 3, 1};

bool isScreenWave(u8 kind)
{
    // Keeps kind - 1 inside kWaveKinds: kind 2 starts wave kind 2, kind 4 wave kind 1.
    return kind >= 1 && kind <= 4;
}

} // namespace

void startTransition(BattleSession& session, u8 kind, const BattleContext& context)
{
    StartTransition* transition = context.transition;
    if (isScreenWave(kind)) {
        // Set with or without a presentation, since the countdown and not the picture decides how
        // long the wave lasts.
        session.waveCountdown_ = kWaveFrames;
        if (transition)
            transition->startWave(kWaveKinds[kind - 1]);
        return;
    }
    // Without a presentation to shatter the picture, the session keeps the wave's timing.
    if (!transition || !context.randomSeed || !context.arctangent) {
        session.waveCountdown_ = kWaveFrames;
        return;
    }
    // Set only when a transition is there, which is why the shattered branch of advanceTransition
    // uses the pointer without a test.
    session.shattered_ = true;
    transition->startShatter(*context.randomSeed, *context.arctangent);
}

Result<std::unique_ptr<BattleSession>> createBattle(const BattleLaunch& launch, const BattleContext& context)
{
    const BattleSetupFields setup = BattleSetupFields::fromRequest(launch.setup);
    // The disc, the index and the stage are used without a test, so the context has to hold all
    // three. Both loads come before the kernel is made, so one that fails returns before the stage
    // is touched.
    CORVATH_TRY(scene, loadBattleScene(*context.disc, *context.index, setup.scene));
    CORVATH_TRY(layout, loadStageLayout(*context.disc, *context.index, setup.stage));
    const bool eventBattle = setup.flags.has(BattleFlag::EventBattle);
    if (eventBattle && (!context.eventArchive || setup.event >= context.eventArchive->scripts.size()))
        return failure("the battle's event script ", setup.event, " is past the event archive's");

    auto kernel = std::make_unique<BattleKernel>();
    // The kernel stays where it is on the heap when its owner moves into the session, so this
    // reference holds for the rest of the function.
    BattleKernel& k = *kernel;
    linkKernel(k, launch, context);
    BattleStage& stage = *context.stage;
    auto session = std::make_unique<BattleSession>(std::move(kernel),
                                                   BattleSession::Links{context.pad, context.stage, context.growthTable,
                                                                        launch.transitionKind, context.eventArchive});
    // stepTransition reads the context, the scene and the layout from the session, so they must be
    // in place before the first step below.
    session->context_ = context;
    session->scene_ = std::move(scene);
    session->stageLayout_ = layout;
    stage.setKernel(k);
    resetBattleKernel(k, setup, session->scene_->bytes);
    k.links.growthTable = context.growthTable;
    stage.stageControl(kPrepareStart, launch.transitionKind);
    startTransition(*session, launch.transitionKind, context);
    session->stepTransition();
    if (stage.hasStopped()) {
        // A stopped stage is no failure of the call: the caller gets a session that has already
        // ended, with the fault in its kernel.
        k.fail(RulesFault::PresentationStopped);
        session->state_ = SessionState::Ended;
    }
    return session;
}

/// The step whose setup this frame runs; none when the transition has ended.
std::optional<s32> BattleSession::advanceTransition()
{
    StartTransition* transition = context_.transition;
    if (shattered_) {
        if (transition->isShatterFinished())
            return std::nullopt;
        return transition->stepShatter();
    }
    // The wave ends only when the countdown is at 0 and the step at 5, so a shorter countdown
    // would not cut off the setup.
    if (waveCountdown_ > 0)
        --waveCountdown_;
    else if (transitionStep_ == kLastSetupStep)
        return std::nullopt;
    parity_ ^= 1;
    if (transition)
        transition->stepWave(static_cast<u8>(parity_));
    const s32 step = transitionStep_;
    // The step stays at 5, which has no setup of its own, so the wave can go on without running a
    // fighter step twice.
    if (transitionStep_ < kLastSetupStep)
        ++transitionStep_;
    return step;
}

void BattleSession::stepTransition()
{
    const std::optional<s32> advanced = advanceTransition();
    if (!advanced) {
        finishTransition();
        return;
    }
    const s32 step = *advanced;
    ++frameCounter_;
    if (scene_ && context_.dataFile) {
        switch (step) {
        case 1: setupCombatants(*kernel_, 0, *context_.dataFile, *scene_); break;
        // The layout reaches the kernel after pass 0 of setupCombatants, so passes 1 and 2 run
        // with it in place.
        case 2: kernel_->stageLayout = stageLayout_; break;
        case 3: setupCombatants(*kernel_, 1, *context_.dataFile, *scene_); break;
        case 4: setupCombatants(*kernel_, 2, *context_.dataFile, *scene_); break;
        }
    }
    // A fault in a setup step ends the session in the same frame, before endOnSoftReset is called.
    if (kernel_->failed()) {
        state_ = SessionState::Ended;
        return;
    }
    endOnSoftReset();
}

} // namespace corvath
