/*
 * Drives play as a state machine: the boot notice gives way to the movie program, and from then on
 * `runFrame` steps the current program and acts on the status it leaves. `startNextProgram` is the
 * one place where programs are replaced, and it takes its target from the kernel's request. A
 * failure while a program is made or run goes through `stop`, after which `runFrame` steps nothing
 * more.
 */
#include "kernel/runner/ProgramRunner.h"

#include "kernel/Kernel.h"
#include "kernel/runner/GameSpeed.h"

#include <algorithm>

namespace corvath {

Result<std::unique_ptr<ProgramRunner>> ProgramRunner::createWithBootNotice(Kernel& kernel, const ExeImage& executable,
                                                                           ProgramFactories factories)
{
    const GameDisc disc = kernel.firstDisc();
    std::unique_ptr<ProgramRunner> runner(new ProgramRunner(kernel, std::move(factories)));
    CORVATH_ASSIGN(runner->bootNotice_, readBootNotice(executable, *disc.image, *disc.fileIndex));
    return runner;
}

Result<std::unique_ptr<ProgramRunner>> ProgramRunner::createForSaveState(Kernel& kernel, ProgramFactories factories)
{
    std::unique_ptr<ProgramRunner> runner(new ProgramRunner(kernel, std::move(factories)));
    CORVATH_CHECK(runner->startNextProgram());
    return runner;
}

s32 ProgramRunner::vblanksPerFrame() const
{
    // Outside `Running` there may be no program to ask, so the frame is one blank long.
    return state_ == RunnerState::Running ? program_->vblanksPerFrame() : 1;
}

Outcome ProgramRunner::runFrame(std::span<const PadSample> first, std::span<const PadSample> second)
{
    kernel_.queuePadSamples(second);
    // A wrong count is refused without stopping the runner. The check also ensures that
    // `first.front()` exists for the boot notice, whose frame is one sample.
    if (const s32 length = vblanksPerFrame(); length != std::ssize(first))
        return failure("the game's frame lasts ", length, " vertical blanks, not ", first.size());
    if (state_ == RunnerState::BootNotice)
        return stepBootNotice(first.front());
    if (state_ == RunnerState::Running)
        return stepProgram(first);
    return {};
}

Outcome ProgramRunner::stop(std::string sentence)
{
    state_ = RunnerState::Stopped;
    error_ = sentence;
    return Failure{std::move(sentence)};
}

Outcome ProgramRunner::stepBootNotice(const PadSample& sample)
{
    // Remembered during the notice as well, so that a speed button held across its end is not
    // taken for a new press later.
    previousButtons_ = sample.buttons;
    kernel_.stepVblank(sample);
    if (!noticeStarted_) {
        // After a restart the player may still be holding the buttons that asked for it.
        noticeStarted_ = kernel_.pad.held() != kResetButtons;
        return {};
    }
    bootNotice_->step(kernel_.pad.held());
    if (!bootNotice_->hasRunOut())
        return {};
    bootNotice_.reset();
    // Must be set before the call, which reads the request.
    kernel_.request.nextProgram = ProgramId::Movie;
    return startNextProgram();
}

Outcome ProgramRunner::stepProgram(std::span<const PadSample> samples)
{
    if (const Outcome frame = program_->runFrame(takeSpeedButtons(samples)); frame.failed())
        return stop(frame.error());
    const ProgramStatus status = program_->status();
    if (status == ProgramStatus::StartRequested)
        return startNextProgram();
    if (status == ProgramStatus::RestartConsole)
        state_ = RunnerState::RestartAsked;
    return {};
}

Outcome ProgramRunner::startNextProgram()
{
    // A program may ask for its successor while it is being created, so this repeats until one
    // stays.
    do {
        // The old program is destroyed before the next is created; the two never exist side by
        // side.
        program_.reset();
        // Taking the request leaves `DebugMenu` in its place. A program that ends without naming
        // another thus leads there, and `createProgram` words its refusal accordingly when the
        // table has no such entry.
        programId_ = std::exchange(kernel_.request.nextProgram, ProgramId::DebugMenu);
        state_ = RunnerState::Running;
        ++programStarts_;
        kernel_.pad.clearQueue();

        Result<std::unique_ptr<Program>> created = createProgram();
        if (created.failed())
            return stop(created.error());
        program_ = std::move(*created);
    } while (program_->status() == ProgramStatus::StartRequested);
    return {};
}

Result<std::unique_ptr<Program>> ProgramRunner::createProgram() const
{
    if (const auto factory = factories_.find(programId_); factory != factories_.end())
        return factory->second(kernel_);

    const std::string refusal = concat(programName(programId_), " is not run yet");
    if (programId_ == ProgramId::DebugMenu)
        return failure(refusal, ": the last program named none to follow it");
    if (programId_ == ProgramId::Menu)
        return failure(refusal, ": mode ", kernel_.request.menuMode, " on its own");
    return failure(refusal);
}

std::span<const PadSample> ProgramRunner::takeSpeedButtons(std::span<const PadSample> samples)
{
    // Switching the setting off forgets the choice; a battle or other program that does not allow
    // it leaves the choice as it was.
    if (!kernel_.settings().balance.explorationFastForward)
        resetSpeedChoice();
    const auto holdsSpeedButton = [](const PadSample& sample) { return sample.buttons.hasAny(kSpeedButtons); };
    if (!allowsExplorationFastForward(*this, kernel_.settings()) || std::ranges::none_of(samples, holdsSpeedButton)) {
        // Kept up to date here too, so that L1 or R1 held while the rule did not apply is no press
        // once it does.
        if (!samples.empty())
            previousButtons_ = samples.back().buttons;
        return samples;
    }

    // The caller's samples are const, so the buttons are hidden in a copy. The span returned
    // points into it and holds until the next call that fills it.
    speedSamples_.assign(samples.begin(), samples.end());
    for (PadSample& sample : speedSamples_) {
        // A press is a button absent from the sample before: R1 up, down, down is one step. The
        // exchange stores the buttons before they are cleared below; otherwise a held R1 would
        // step at every sample.
        const PadButtons presses = sample.buttons.without(std::exchange(previousButtons_, sample.buttons));
        // The reset combination reaches the program whole and does not change the speed.
        if (toGameOrder(sample.buttons, kernel_.pad.exchangeFaceButtons) == kResetButtons)
            continue;
        speedChoice_ = stepSpeedIndex(speedChoice_, presses);
        sample.buttons.clear(kSpeedButtons);
        sample.extraButtons.clear(kSpeedButtons);
    }
    return speedSamples_;
}

u8 ProgramRunner::speedIndex(const PlayerSettings& settings) const
{
    if (state_ == RunnerState::Running && program_->speedRule() == SpeedRule::Battle)
        return static_cast<u8>(settings.game.battleSpeed);
    return allowsExplorationFastForward(*this, settings) ? speedChoice_ : 0;
}

s32 ProgramRunner::speedMultiplier(const PlayerSettings& settings) const
{
    return speedMultiplierAt(speedIndex(settings));
}

bool allowsExplorationFastForward(const ProgramRunner& runner, const PlayerSettings& settings)
{
    // The state is tested before `program()` is followed, since the pointer can be null in other
    // states.
    return settings.balance.explorationFastForward && runner.state() == RunnerState::Running &&
           runner.program()->speedRule() == SpeedRule::Exploration;
}

} // namespace corvath
