// Runs one of the game's programs at a time, a frame at a time, and starts the one that it names when it is done.
// Before the first it shows the boot notice.
#pragma once

#include "kernel/overlays/BootNotice.h"
#include "kernel/pad/PadSample.h"
#include "kernel/runner/ProgramFactories.h"

namespace corvath {

class BattleProgram;
class FieldProgram;
class MovieProgram;
class SkirrowProgram;
class WorldMapProgram;
struct PlayerSettings;

/// The last two are for good: the runner's owner discards it.
enum class RunnerState : u8 { BootNotice, Running, RestartAsked, Stopped };

/// The kernel must outlive its runner.
class ProgramRunner {
public:
    static Result<std::unique_ptr<ProgramRunner>> createWithBootNotice(Kernel& kernel, const ExeImage& executable,
                                                                       ProgramFactories factories);
    /// Starts at once the program that the kernel's request names.
    static Result<std::unique_ptr<ProgramRunner>> createForSaveState(Kernel& kernel, ProgramFactories factories);

    /// How many samples the next `runFrame` needs.
    s32 vblanksPerFrame() const;
    /// One frame, on both ports' samples of its vertical blanks. The program runs on the first port's, and finds the
    /// second port's queued in the kernel.
    Outcome runFrame(std::span<const PadSample> first, std::span<const PadSample> second = {});
    /// Ends play, and hands the sentence back as a failure.
    Outcome stop(std::string sentence);

    RunnerState state() const { return state_; }
    /// The sentence that stopped it.
    const std::optional<std::string>& error() const { return error_; }
    /// Null once it has run out.
    const BootNotice* bootNotice() const { return bootNotice_ ? &*bootNotice_ : nullptr; }

    ProgramId programId() const { return programId_; }
    /// Changes whenever another program, or the same one anew, has been started.
    u32 programStarts() const { return programStarts_; }
    Program* program() const { return program_.get(); }

    // The running program, or null when it is another. They are templates so that only a caller needs the header.
    template <typename Type = FieldProgram>
    Type* fieldProgram() const
    {
        return running<Type>(ProgramId::Field);
    }
    template <typename Type = BattleProgram>
    Type* battleProgram() const
    {
        return running<Type>(ProgramId::Battle);
    }
    template <typename Type = WorldMapProgram>
    Type* worldMapProgram() const
    {
        return running<Type>(ProgramId::WorldMap);
    }
    template <typename Type = SkirrowProgram>
    Type* arenaProgram() const
    {
        return running<Type>(ProgramId::Arena);
    }
    template <typename Type = MovieProgram>
    Type* movieProgram() const
    {
        return running<Type>(ProgramId::Movie);
    }

    /// The speed that the player has chosen for exploring. It is kept while it may not apply.
    u8 speedChoice() const { return speedChoice_; }
    void resetSpeedChoice() { speedChoice_ = 0; }
    /// The speed that is in force.
    u8 speedIndex(const PlayerSettings& settings) const;
    s32 speedMultiplier(const PlayerSettings& settings) const;

private:
    ProgramRunner(Kernel& kernel, ProgramFactories factories) : kernel_(kernel), factories_(std::move(factories)) {}

    template <typename Type>
    Type* running(ProgramId id) const
    {
        return programId_ == id ? dynamic_cast<Type*>(program_.get()) : nullptr;
    }

    Outcome stepBootNotice(const PadSample& sample);
    Outcome stepProgram(std::span<const PadSample> samples);
    Outcome startNextProgram();
    Result<std::unique_ptr<Program>> createProgram() const;
    /// While they choose the speed, L1 and R1 are hidden from the program.
    std::span<const PadSample> takeSpeedButtons(std::span<const PadSample> samples);

    Kernel& kernel_;
    ProgramFactories factories_;
    RunnerState state_ = RunnerState::BootNotice;
    std::optional<BootNotice> bootNotice_;
    bool noticeStarted_ = false;
    ProgramId programId_ = ProgramId::DebugMenu;
    std::unique_ptr<Program> program_;
    u32 programStarts_ = 0;
    u8 speedChoice_ = 0;
    /// All at first, so that nothing held from the start counts as a press.
    PadButtons previousButtons_ = kEveryPadButton;
    std::vector<PadSample> speedSamples_;
    std::optional<std::string> error_;
};

bool allowsExplorationFastForward(const ProgramRunner& runner, const PlayerSettings& settings);

} // namespace corvath
