// The real executable in a real window, played with keys that an X server presses, as a player's would be.
#include "PlatformSupport/RealWindow.h"
#include "PlatformSupport/ScopedVariable.h"
#include "Support/SampleDiscs.h"
#include "saves/state/SaveState.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

TEST(RealWindow, KeysReachTheGameAndItsStateLoadsAfterARestart)
{
    const TemporaryFolder folder;
    const ScopedVariable config{"XDG_CONFIG_HOME", folder / "config"};
    const ScopedVariable data{"XDG_DATA_HOME", folder / "data"};
    const std::string output = runUnderXvfb(folder, concat("GAMES='", sampleGamesFolder().string(), "'", R"sh(
        log=data/Corvath/Logs/Corvath.log
        play() {
            SDL_AUDIODRIVER=dummy "$CORVATH" "-Games=$GAMES" 2>>errors &
            game=$!
            xdotool search --sync --name '^Corvath$' windowfocus --sync
        }
        logged() { grep -q "$1" $log 2>/dev/null; }
        quit() { kill -TERM $game; wait $game; echo "status $?"; mv $log "$1.log"; }

        play
        until logged "Now running the Field program"; do sleep 0.1; done
        # The start screen opens over the first map: up to its New Game, and on into the square.
        sleep 4; xdotool keydown Up sleep 0.15 keyup Up sleep 0.5 keydown Return sleep 0.15 keyup Return; sleep 4
        xdotool keydown Right sleep 1 keyup Right
        # Where the game can't save yet it says so, and the player presses again.
        until [ -e "data/Corvath/States/Slot 1.state" ]; do xdotool key F5; sleep 0.5; done
        quit first

        play
        until logged "Save state slot 1 loaded"; do xdotool key F9; sleep 0.5; done
        until logged "Now running the Field program"; do sleep 0.1; done
        quit second)sh"));
    EXPECT_EQ(output, "status 0\nstatus 0\n") << readText(folder / "errors");

    const auto state = readSaveState(readBytes(folder / "data/Corvath/States/Slot 1.state"));
    ASSERT_TRUE(std::holds_alternative<SaveState>(state));
    EXPECT_EQ(std::get<SaveState>(state).request.nextProgram, ProgramId::Field);
    EXPECT_THAT(readText(folder / "second.log"), testing::Not(testing::HasSubstr("Error:")));
}

} // namespace
} // namespace corvath::test
