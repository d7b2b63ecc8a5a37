// The real executable in a real window, played with keys that an X server presses, as a player's would be.
#include "PlatformSupport/RealWindow.h"
#include "PlatformSupport/ScopedVariable.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Support/SampleDiscs.h"
#include "saves/data/SaveData.h"
#include "saves/state/SaveState.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

/// A quick-save state in the meadow, where rats come at whoever walks there, taken by the game in this process: keys
/// pressed from afar cannot steer the party there, as the time a step takes is the window's.
Bytes stateInTheMeadow()
{
    Playthrough game({.discs = {1, 2}, .window = false});
    game.start();
    EXPECT_TRUE(game.startNewGame());
    EXPECT_TRUE(walkIntoTheMeadow(game));
    const std::filesystem::path state = game.home / "data/Corvath/States/Slot 1.state";
    game.tap(*platform::findKey("F5"));
    EXPECT_TRUE(game.runUntil([&] { return std::filesystem::exists(state); }, 5));
    return readBytes(state);
}

/// The player's hands, for the scripts below: `press KEY [SECONDS]` presses a key and waits, `logged TEXT` counts the
/// log's lines with the text, and `until_logged TEXT COMMAND...` runs the command again and again until the log says
/// the text once more than it did. The log writes a line that comes again at once only when another line follows it,
/// so a count goes up only after something else was logged in between.
constexpr const char* kHands = R"sh(
        log=data/Corvath/Logs/Corvath.log states=data/Corvath/States
        press() { xdotool keydown $1 sleep 0.1 keyup $1 sleep ${2:-0.3}; }
        logged() { grep -c "$1" $log 2>/dev/null; }
        until_logged() {
            pattern=$1 times=$(logged "$1")
            shift
            until [ "$(logged "$pattern")" -gt "$times" ]; do "$@"; done
        }
        # Starts the game, the rest of the line being its command, and goes from the start screen's New Game into the
        # square, waiting $1 seconds for each screen, until a quick-save is written there: the field takes the player's
        # keys, and the game saves once the player has steered the hero. The start screen comes after the opening movie, and takes keys once its list has opened. A loaded
        # machine can draw a screen too slowly for its key, which is then lost, and this fails; the player then stops
        # the game and starts it again, more slowly. Each start writes a log of its own.
        start_new_game() {
            slow=$1
            shift
            rm -rf "$states"
            SDL_AUDIODRIVER=dummy "$@" 2>>errors &
            game=$!
            xdotool search --sync --name '^Corvath$' windowfocus --sync
            until grep -q "Now running the Menu program" $log 2>/dev/null; do sleep 0.2; done
            sleep $slow; press Up 0.5; press Return $slow
            for try in $(seq 20); do
                [ -e "$states/Slot 1.state" ] && return 0
                xdotool keydown Right sleep 0.1 keyup Right key F5 sleep 0.5
            done
            return 1
        }
        stop_game() { kill -TERM $game; wait $game; echo "status $?"; }
)sh";

TEST(RealWindow, KeysPlayTheGameAndItsStatesLoadAfterARestart)
{
    const TemporaryFolder folder;
    const ScopedVariable config{"XDG_CONFIG_HOME", folder / "config"};
    const ScopedVariable data{"XDG_DATA_HOME", folder / "data"};
    folder.write("meadow.state", stateInTheMeadow());
    const std::string output = runUnderXvfb(folder, concat("GAMES='", sampleGamesFolder().string(), "'", kHands, R"sh(
        play() {
            SDL_AUDIODRIVER=dummy "$CORVATH" "-Games=$GAMES" 2>>errors &
            game=$!
            xdotool search --sync --name '^Corvath$' windowfocus --sync
        }
        walk() { xdotool keydown Right sleep 1.5 keyup Right keydown Left sleep 1.5 keyup Left; }
        strike() { press q; press f; press f; }
        quit() { stop_game; mv $log "$1.log"; }

        for slow in 2 4 8; do
            start_new_game $slow "$CORVATH" "-Games=$GAMES" && break
            stop_game
        done
        quit first

        # Battles at four times the speed, and the rats come twice as often.
        sed -i -e 's/^game.battle_speed = .*/game.battle_speed = 4x/' \
            -e 's/^balance.encounters = .*/balance.encounters = double/' config/Corvath/Settings.txt
        cp meadow.state "data/Corvath/States/Slot 2.state"
        play
        until_logged "Save state slot 1 loaded" press F9 0.5
        press F7
        until_logged "Save state slot 2 loaded" press F9 0.5
        sleep 2
        until_logged "Now running the Battle program" walk
        menus=$(logged "Now running the Menu program")
        until_logged "Now running the Field program" strike
        # Square, which strikes in the battle, opens the Menu on the field.
        until [ "$(logged "Now running the Menu program")" -gt "$menus" ]; do press f 1; done
        quit second)sh"));
    EXPECT_THAT(output, testing::MatchesRegex("(status 0\n){2,}")) << readText(folder / "errors");

    const auto state = readSaveState(readBytes(folder / "data/Corvath/States/Slot 1.state"));
    ASSERT_TRUE(std::holds_alternative<SaveState>(state));
    EXPECT_EQ(std::get<SaveState>(state).request.nextProgram, ProgramId::Field);
    // The battle, the field after it and the Menu, in that order.
    const std::string second = readText(folder / "second.log");
    EXPECT_THAT(second, testing::Not(testing::HasSubstr("Error:")));
    size_t at = 0;
    for (const char* program : {"Battle", "Field", "Menu"}) {
        at = second.find(concat("Now running the ", program, " program"), at);
        ASSERT_NE(at, std::string::npos) << program << " in\n" << second;
    }
}

// Installed as the README says, with the sample's discs in its Games and a Portable folder beside the executable, and
// then moved: from its new place it finds its content and the discs, plays, and the Menu saves to the card there.
TEST(RealWindow, AnInstalledFolderThatWasMovedPlaysAndSavesInItsOwnPortableFolder)
{
    const TemporaryFolder folder;
    const ScopedVariable config{"XDG_CONFIG_HOME", folder / "config"};
    const ScopedVariable data{"XDG_DATA_HOME", folder / "data"};
    const std::string output = runUnderXvfb(
        folder, concat("BUILD='", buildFolder().string(), "' GAMES='", sampleGamesFolder().string(), "'", kHands, R"sh(
        cmake --install "$BUILD" --prefix installed >/dev/null || exit 1
        mkdir installed/Games installed/Portable
        cp "$GAMES"/* installed/Games/
        mv installed moved
        states=moved/Portable/States
        # From the square, the Menu opens on its saves row: the first card, its first block, and yes; where a key was
        # lost, the player starts again.
        for slow in 2 4 8; do
            if start_new_game $slow moved/Corvath; then
                press f $slow; press Return $slow; press Return $slow; press Return $slow; press Left $slow
                press Return $slow; sleep $slow
            fi
            stop_game
            [ -e moved/Portable/Saves/Card1/No01.sav ] && break
        done)sh"));
    EXPECT_THAT(output, testing::MatchesRegex("(status 0\n)+")) << readText(folder / "errors");

    const std::string log = readText(folder / "data/Corvath/Logs/Corvath.log");
    EXPECT_THAT(log, testing::HasSubstr(concat("Found 2 of the game's discs in ", (folder / "moved/Games").string())));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("Error:")));
    const std::filesystem::path save = folder / "moved/Portable/Saves/Card1/No01.sav";
    ASSERT_TRUE(std::filesystem::exists(save)) << log;
    EXPECT_FALSE(checkSaveData(readBytes(save)).failed());
    EXPECT_FALSE(std::filesystem::exists(folder / "data/Corvath/Saves"));
}

} // namespace
} // namespace corvath::test
