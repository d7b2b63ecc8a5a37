// The Battle program: it takes the battle to fight from the request, runs its session frame by frame through its
// presentation, turns a stopped part into the sentence that stops the game, and hands the outcome back.
#pragma once

#include "battle/session/BattleLaunch.h"
#include "battleprogram/BattlePresentation.h"
#include "kernel/PlayTime.h"
#include "kernel/Program.h"
#include "kernel/pad/PadSample.h"

#include <memory>
#include <optional>
#include <string>

namespace corvath {

class BattleSession;
class BattleTransitions;
class Kernel;
class BattleScreenWave;
struct ScreenShatter;

class BattleProgram final : public Program {
public:
    /// Builds the battle that the request names; no program is left behind a failure.
    static Result<std::unique_ptr<BattleProgram>> start(Kernel& kernel,
                                                        const BattlePresentationMaker& makePresentation);
    ~BattleProgram() override;

    s32 vblanksPerFrame() const override;
    Outcome runFrame(std::span<const PadSample> samples) override;
    ProgramStatus status() const override { return status_; }
    /// While the battle is under way the player's battle speed is in force.
    SpeedRule speedRule() const override;

    BattleSession& session() { return *session_; }
    const BattleSession& session() const { return *session_; }
    /// What the battle is shown through, for the engine layer to draw.
    const BattleStage* stage() const { return presentation_.stage.get(); }
    // For the engine layer's drawing of the start transition: each only while the session is in its start.
    const ScreenShatter* shatter() const;
    const BattleScreenWave* screenWave() const;
    /// The shatter's own parity with a shatter, else the session's.
    s32 transitionParity() const;
    /// The sentence of the rules' error byte, or of the presentation's stop for error 28.
    std::string faultSentence() const;

private:
    explicit BattleProgram(Kernel& kernel);
    void stepSpeed(const PadSample& sample);
    /// A paused or held battle sets the play time back to where it stood when it stopped.
    void holdPlayTime();

    Kernel& kernel_;
    BattlePresentation presentation_;
    std::unique_ptr<BattleTransitions> transitions_;
    std::unique_ptr<BattleSession> session_;
    PadSample lastSample_;
    std::optional<PlayTime> stoppedAt_;
    ProgramStatus status_ = ProgramStatus::KeepRunning;
};

/// The launch of the battle at `setup`, from the request and the settings as they stand.
BattleLaunch makeBattleLaunch(const Kernel& kernel, const std::array<u8, 32>& setup);

/// "the battle's rules stopped (their fault E)", or for E of 28 the presentation's sentence.
std::string battleFaultSentence(u8 errorByte, const StageStopReport& report);

} // namespace corvath
