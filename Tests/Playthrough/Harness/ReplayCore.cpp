/*
 * Boots the sample game with its Menu and save folder wired in, then advances it a blank at a
 * time. Pad samples gather until the running program's frame is full, so most of the state changes
 * only on the blank that completes a frame. The digest at the end covers that state, which lets
 * two plays be compared.
 */
#include "Playthrough/Harness/ReplayCore.h"

#include "base/ByteWriter.h"
#include "base/Sha1.h"
#include "fieldprogram/FieldProgram.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "kernel/runner/FramePacer.h"
#include "options/hub/OptionsScreen.h"
#include "options/start/NewGameFlow.h"
#include "saves/state/FieldSnapshotSection.h"
#include "worldmap/sound/WorldMapSound.h"

#include <stdexcept>

namespace corvath::test {
namespace {

Outcome writeProgramState(const ProgramRunner& runner, ByteWriter& out)
{
    if (const FieldProgram* field = runner.fieldProgram()) {
        FieldBattleSnapshot snapshot;
        CORVATH_CHECK(field->runner().saveSnapshot(snapshot));
        writeFieldBattleSnapshot(out, snapshot);
        return {};
    }
    // Failing here makes `stateDigest` fail as well, so a play that ends outside the field gets no
    // digest rather than one over the game state block alone.
    return failure("a replay cannot yet end in ", programName(runner.programId()), ", whose state it does not take");
}

} // namespace

ReplayCore::ReplayCore()
    : disc_(openSampleDisc()), sound_(sample::require(startGameSound(disc_.image, &worldMapSoundFactory()))),
      pump_(*sound_->core()), game_(openSampleDisc(), sound_.get())
{
    game_.kernel->saveStore = &saveFolder_;
    game_.kernel->menuFactory = &menuFactory_;
    // The Options are offered as the application offers them; what they save stays here.
    menuFactory_.saveSettings = [this](const PlayerSettings& settings) { savedSettings_.push_back(settings); };
    menuFactory_.openOptions = openOptionsMenu;
    menuFactory_.startNewGameFlow = startNewGameFlow;
    // The start screen lists its quit entry as the application's does; a replay never chooses it.
    menuFactory_.quitGame = [] {};
    if (const Outcome started = game_.startWithBootNotice(); started.failed())
        throw std::runtime_error(started.error());
}

Outcome ReplayCore::blank(const ReplayBlank& blank)
{
    if (runner().state() != RunnerState::BootNotice && runner().state() != RunnerState::Running)
        return failure("the game has stopped: ", runner().error().value_or("it asked for a restart"));
    // Noted before the frame runs, so the blank that stops the game is in the record too.
    played_.push_back(blank);
    pump_.pump(kVblankPeriod);
    first_.push_back(blank.first);
    second_.push_back(blank.second);
    // Asked anew at each blank. At two blanks a frame, the first call returns here with success
    // and the second runs the frame with both samples.
    if (std::ssize(first_) < runner().vblanksPerFrame())
        return {};
    const Outcome ran = runner().runFrame(first_, second_);
    first_.clear();
    second_.clear();
    return ran;
}

Outcome ReplayCore::play(const std::vector<ReplayBlank>& blanks)
{
    for (size_t index = 0; index < blanks.size(); ++index)
        if (const Outcome ran = blank(blanks[index]); ran.failed())
            return failure("at blank ", index, ": ", ran.error());
    return {};
}

Result<std::string> ReplayCore::stateDigest() const
{
    // Samples still waiting for their frame leave no trace in the digest.
    ByteWriter out;
    out.bytes(game_.kernel->gameState.block());
    CORVATH_CHECK(writeProgramState(*game_.runner, out));
    return sha1Hex(sha1(out.data()));
}

} // namespace corvath::test
