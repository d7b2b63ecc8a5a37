// The sample game's core, booted with its sound, the Menu and a save folder of its own but no application around it,
// and fed a vertical blank at a time as the game loop feeds it: each blank adds a sample for each port, a frame runs
// once they fill the running program's frame, and the sound is rendered for the blank's length and thrown away. It
// keeps every blank that it was fed, so that a play of it can be written down as a replay.
#pragma once

#include "Playthrough/Harness/ReplayText.h"
#include "Support/BootedGame.h"
#include "Support/TestFiles.h"
#include "menu/program/MenuProgramFactory.h"
#include "saves/folder/SaveFolder.h"
#include "sound/AudioPump.h"
#include "sound/GameSound.h"

namespace corvath::test {

class ReplayCore {
public:
    /// At the boot notice. Throws when the sample's disc does not boot.
    ReplayCore();

    /// A failure is the sentence that stopped the game.
    Outcome blank(const ReplayBlank& blank);
    Outcome play(const std::vector<ReplayBlank>& blanks);

    /// The game state block and the running program's own state (the field's snapshot of itself), as SHA-1 in hex.
    /// The field is the only program whose state is taken yet.
    Result<std::string> stateDigest() const;

    const std::vector<ReplayBlank>& blanksPlayed() const { return played_; }
    Kernel& kernel() { return *game_.kernel; }
    ProgramRunner& runner() { return *game_.runner; }
    const TemporaryFolder& saves() const { return saves_; }
    MenuProgramFactory& menuFactory() { return menuFactory_; }
    /// What the Options asked to save, each time they closed.
    const std::vector<PlayerSettings>& savedSettings() const { return savedSettings_; }

private:
    sample::OpenedDisc disc_;
    std::unique_ptr<GameSound> sound_;
    AudioPump pump_;
    TemporaryFolder saves_;
    SaveFolder saveFolder_{saves_.path()};
    /// Before the game, which it outlives: the field's Menu program reaches it as it ends.
    MenuProgramFactory menuFactory_{disc_.executable};
    BootedGame game_;
    std::vector<PadSample> first_, second_;
    std::vector<ReplayBlank> played_;
    std::vector<PlayerSettings> savedSettings_;
};

} // namespace corvath::test
