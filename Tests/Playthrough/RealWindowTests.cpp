// The real executable in a real window, played with keys that an X server presses, as a player's would be.
#include "PlatformSupport/RealWindow.h"
#include "PlatformSupport/ScopedVariable.h"
#include "Playthrough/Harness/Playthrough.h"
#include "Support/SampleDiscs.h"
#include "kernel/settings/PlayerSettings.h"
#include "kernel/settings/SettingsText.h"
#include "saves/data/SaveData.h"
#include "saves/state/SaveState.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

/// A quick-save state of a new game on the square, taken by the game in this process.
Bytes stateOnTheSquare()
{
    Playthrough game({.discs = {1, 2}, .window = false});
    game.start();
    EXPECT_TRUE(game.startNewGame());
    const std::filesystem::path state = game.home / "data/Corvath/States/Slot 1.state";
    game.tap(*platform::findKey("F5"));
    EXPECT_TRUE(game.runUntil([&] { return std::filesystem::exists(state); }, 5));
    return readBytes(state);
}

/// The player's hands, for the scripts below. `press KEY [SECONDS]` presses a key and waits, `logged TEXT` counts the
/// log's lines with the text, and `until_logged TEXT COMMAND...` runs the command again and again until the log says
/// the text once more than it did. The log writes a line that comes again at once only when another line follows it,
/// so a count goes up only after something else was logged in between.
///
/// A key that comes before the game takes keys is lost, and a loaded machine can take seconds to get there, so the
/// scripts wait on what the game says it did, not on time: `play` starts the game and presses F9 until the log says
/// that the state in slot 1 was loaded. From then on the game has every key, and the next waits on the log or on the
/// files it writes.
constexpr const char* kHands = R"sh(
        log=data/Corvath/Logs/Corvath.log states=data/Corvath/States
        press() { xdotool keydown $1 sleep 0.1 keyup $1 sleep ${2:-0.3}; }
        logged() { grep -c "$1" $log 2>/dev/null; }
        until_logged() {
            pattern=$1 times=$(logged "$1")
            shift
            until [ "$(logged "$pattern")" -gt "$times" ]; do "$@"; done
        }
        play() {
            SDL_AUDIODRIVER=dummy "$@" 2>>errors &
            game=$!
            # The hands' own tools can meet a window that is still being made or already gone; what they say of it
            # is theirs, not the game's.
            xdotool search --sync --name '^Corvath$' windowfocus --sync 2>>hands
            until_logged "Save state slot 1 loaded" press F9 0.5
        }
        stop_game() { kill -TERM $game; wait $game; echo "status $?"; }
        # Square, which strikes in a battle, opens the Menu on the field.
        open_the_menu() { until_logged "Now running the Menu program" press f 1; }
)sh";

// The first start loads a state and keeps it in the second slot with the keys, the second loads that and opens the
// Menu. A battle fought with the keys, as the field's tests fight it, would add nothing that these keys do not show.
TEST(RealWindow, KeysPlayTheGameAndItsStatesLoadAfterARestart)
{
    const TemporaryFolder folder;
    const ScopedVariable config{"XDG_CONFIG_HOME", folder / "config"};
    const ScopedVariable data{"XDG_DATA_HOME", folder / "data"};
    folder.write("data/Corvath/States/Slot 1.state", stateOnTheSquare());
    const std::string output = runUnderXvfb(folder, concat("GAMES='", sampleGamesFolder().string(), "'", kHands, R"sh(
        quit() { stop_game; mv $log "$1.log"; }

        play "$CORVATH" "-Games=$GAMES"
        press F7
        until [ -e "$states/Slot 2.state" ]; do press F5 0.5; done
        quit first

        play "$CORVATH" "-Games=$GAMES"
        press F7
        until_logged "Save state slot 2 loaded" press F9 0.5
        open_the_menu
        quit second)sh"));
    EXPECT_THAT(output, testing::MatchesRegex("(status 0\n){2}")) << readText(folder / "errors");

    const auto state = readSaveState(readBytes(folder / "data/Corvath/States/Slot 2.state"));
    ASSERT_TRUE(std::holds_alternative<SaveState>(state));
    EXPECT_EQ(std::get<SaveState>(state).request.nextProgram, ProgramId::Field);
    // The state that the first start kept, and the Menu on the field after it.
    const std::string second = readText(folder / "second.log");
    EXPECT_THAT(second, testing::Not(testing::HasSubstr("Error:")));
    const size_t loaded = second.find("Save state slot 2 loaded");
    ASSERT_NE(loaded, std::string::npos) << second;
    EXPECT_NE(second.find("Now running the Menu program", loaded), std::string::npos) << second;
}

/// The line of Settings.txt that holds the free view's zoom, or nothing.
std::string zoomLine(const std::string& settingsText)
{
    const size_t start = settingsText.find("camera.zoom =");
    return start == std::string::npos ? std::string{}
                                      : settingsText.substr(start, settingsText.find('\n', start) - start);
}

// Closed by its frame's button, destroyed by another program, or killed with its connection to the server, the window
// ends the game as a quit does: with status 0, nothing from Xlib, a line in the log that says why, and the settings
// that changed in its last moments written. The wheel zooms the free view a moment before, too late for the two
// seconds after which a change is written while the game runs.
TEST(RealWindow, AWindowClosedDestroyedOrKilledEndsTheGameAsAQuitDoes)
{
    const TemporaryFolder folder;
    const ScopedVariable config{"XDG_CONFIG_HOME", folder / "config"};
    const ScopedVariable data{"XDG_DATA_HOME", folder / "data"};
    folder.write("data/Corvath/States/Slot 1.state", stateOnTheSquare());
    const std::string output =
        runUnderXvfb(folder, concat("GAMES='", sampleGamesFolder().string(), "' CLOSE='",
                                    (buildFolder() / "bin/closewindow").string(), "'", kHands, R"sh(
        window() { xdotool search --name '^Corvath$' 2>>hands; }
        settings=config/Corvath/Settings.txt
        # The wheel turns the view once the loaded state's field runs. The frame that takes it puts the change in the
        # settings, and nothing but the picture says when that was: on a loaded machine the game can take a second to
        # read what the server sent it, and a window destroyed before then takes the notches with it. So the hands
        # wait until the field has faded in and stands still, and then until most of a small grey copy of the screen
        # has changed, which the square's figures alone never do. A game that never zooms is given up on after 300
        # looks, and fails below.
        shot() {
            ffmpeg -v error -probesize 32 -analyzeduration 0 -f x11grab -framerate 100 -draw_mouse 0 \
                -video_size 1280x720 -i $DISPLAY -frames:v 1 -vf scale=64:36 -f rawvideo -pix_fmt gray - |
                od -An -v -tu1 | tr -s ' ' '\n' | grep .
        }
        changed() { paste -d' ' before now | awk '{ d = $1 - $2; if (d > 12 || d < -12) n++ } END { print n + 0 }'; }
        still() {
            shot >before
            looks=0
            until sleep 0.2 && shot >now && [ "$(changed)" -lt 100 ] || [ $((looks += 1)) -gt 300 ]; do
                mv now before
            done
        }
        zoom() {
            until sed -n '/Save state slot 1 loaded/,$p' $log | grep -q "Now running the Field program"; do
                sleep 0.1
            done
            still
            xdotool mousemove --window $(window) 640 360 click --repeat 3 --delay 60 4 2>>hands
            looks=0
            until shot >now && [ "$(changed)" -gt 576 ] || [ $((looks += 1)) -gt 300 ]; do sleep 0.1; done
        }
        ended() { wait $game; echo "status $?"; mv $log "$1.log"; mv $settings "$1.txt"; }
        play "$CORVATH" "-Games=$GAMES"
        zoom
        "$CLOSE" $(window)
        ended closed

        play "$CORVATH" "-Games=$GAMES"
        zoom
        xdotool windowclose $(window)
        ended destroyed

        play "$CORVATH" "-Games=$GAMES"
        zoom
        xdotool windowkill $(window)
        ended killed)sh"));
    const std::string errors = readText(folder / "errors");
    EXPECT_EQ(output, "status 0\nstatus 0\nstatus 0\n") << errors;
    EXPECT_THAT(errors, testing::Not(testing::HasSubstr("X Error")));
    EXPECT_THAT(errors, testing::Not(testing::HasSubstr("X connection")));
    const std::string unzoomed = zoomLine(writeSettingsText(PlayerSettings{}));
    ASSERT_FALSE(unzoomed.empty());
    for (const std::string name : {"closed", "destroyed", "killed"}) {
        EXPECT_THAT(readText(folder / (name + ".log")), testing::Not(testing::HasSubstr("Error:"))) << name;
        const std::string zoomed = zoomLine(readText(folder / (name + ".txt")));
        EXPECT_FALSE(zoomed.empty()) << name << ": no settings written";
        EXPECT_NE(zoomed, unzoomed) << name << ": the wheel's zoom is not saved";
    }
    EXPECT_THAT(readText(folder / "destroyed.log"),
                testing::HasSubstr("Another program destroyed the window, so the game ends"));
    EXPECT_THAT(readText(folder / "killed.log"),
                testing::HasSubstr("The display's server closed its connection, so the game ends"));
}

// Installed as the README says, with the sample's discs in its Games and a Portable folder beside the executable, and
// then moved: from its new place it finds its content and the discs, plays, and the Menu saves to the card there.
TEST(RealWindow, AnInstalledFolderThatWasMovedPlaysAndSavesInItsOwnPortableFolder)
{
    const TemporaryFolder folder;
    const ScopedVariable config{"XDG_CONFIG_HOME", folder / "config"};
    const ScopedVariable data{"XDG_DATA_HOME", folder / "data"};
    folder.write("square.state", stateOnTheSquare());
    const std::string output = runUnderXvfb(
        folder, concat("BUILD='", buildFolder().string(), "' GAMES='", sampleGamesFolder().string(), "'", kHands, R"sh(
        cmake --install "$BUILD" --prefix installed >/dev/null || exit 1
        mkdir installed/Games installed/Portable
        cp "$GAMES"/* installed/Games/
        mv installed moved
        states=moved/Portable/States
        mkdir -p $states && cp square.state "$states/Slot 1.state"
        save=moved/Portable/Saves/Card1/No01.sav
        # From the square, the Menu opens on its saves row: the first card, its first free block, and yes. The Menu
        # takes no key while it or a page of it opens, and says nothing of it, so here the hands look at the screen:
        # each key goes again until the picture shows that it was taken. `lit W H X Y LOW HIGH` counts the pixels of
        # that rectangle whose grey lies between the two octal bytes: the question's box is grey, its hand white.
        lit() {
            ffmpeg -v error -probesize 32 -analyzeduration 0 -f x11grab -framerate 100 -draw_mouse 0 \
                -video_size ${1}x$2 -i $DISPLAY+$3,$4 -frames:v 1 -f rawvideo -pix_fmt gray - |
                tr -dc "\\$5-\\$6" | wc -c
        }
        asking() { [ "$(lit 520 60 560 500 060 240)" -gt 10000 ]; }
        on_yes() { [ "$(lit 36 32 590 620 300 377)" -gt 20 ]; }
        play moved/Corvath
        open_the_menu
        until asking; do press Return; done
        until on_yes; do press Left; done
        until [ -e $save ]; do press Return; done
        stop_game)sh"));
    EXPECT_EQ(output, "status 0\n") << readText(folder / "errors");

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
