/*
 * Checks how the game window sizes itself, fits its picture, goes in and out of full screen and
 * shows the pointer. The tests that play build their own Playthrough, so no settings pass between
 * them. They change a setting or send an event, then run frames before reading the picture or the
 * window. The last test needs no game and calls UsableWindowSizes directly.
 */
#include "Corvath/Ink.h"
#include "Playthrough/Harness/Playthrough.h"

namespace corvath::test {
namespace {

using namespace testing;
using platform::Rect;
using platform::Size;

/// By then the boot notice has faded in.
constexpr double kNoticeStands = 0.5;

TEST(Window, TheBootNoticeIsFittedAsTheSettingsSay)
{
    Playthrough game({.discs = {1}});
    game.start();
    game.runSeconds(kNoticeStands);
    const Rect ink = inkBounds(game.picture());
    // Guards the comparisons below, which would mean little if the notice had not been drawn yet.
    ASSERT_GT(ink.width, 100);

    const auto inkAt = [&](WindowSizeSetting size, bool integerScaling) {
        game.changeSettings([&](PlayerSettings& settings) {
            settings.display.windowSize = size;
            settings.display.integerScaling = integerScaling;
        });
        game.runFrames(1);
        EXPECT_EQ(game.picture().size, (Size{size.width, size.height}));
        return inkBounds(game.picture());
    };
    const auto doubledAt = [&](int x, int y) {
        return Rect{x + 2 * ink.x, y + 2 * ink.y, 2 * ink.width, 2 * ink.height};
    };
    // The expected figures treat the notice as a 320x240 picture: 480 / 240 allows a scale of 2,
    // and (900 - 640) / 2 leaves 130 at the side.
    EXPECT_EQ(inkAt({900, 480}, false), doubledAt(130, 0));
    EXPECT_EQ(inkAt({800, 600}, true), doubledAt(80, 60));
    // Without whole-number scaling 800 / 320 gives 2.5, which can end the ink between two pixels,
    // hence the tolerance of 1.
    EXPECT_NEAR(inkAt({800, 600}, false).width, 2.5 * ink.width, 1);
    game.savePicture("boot-notice");
}

TEST(Window, FullScreenIsSavedAtOnceAndGivesWayToThreeQuartersOfTheDesktop)
{
    Playthrough game({.discs = {1}});
    game.start();
    const Size desktop = game.application().Window()->desktopSize();
    game.send(platform::FullScreenToggleEvent{});
    game.runFrames(1);
    // Read before quit(), so a save made only on leaving would fail here.
    EXPECT_THAT(readText(game.settingsPath()), HasSubstr("display.full_screen = true"));

    game.quit();
    game.start();
    game.runFrames(1);
    EXPECT_EQ(game.picture().size, desktop);
    game.send(platform::FullScreenToggleEvent{});
    game.runFrames(1);
    EXPECT_EQ(game.picture().size, (Size{desktop.width * 3 / 4, desktop.height * 3 / 4}));
}

TEST(Window, FullScreenAndBackGivesTheWindowTheSizeItLeft)
{
    Playthrough game({.discs = {1}});
    game.start();
    game.runFrames(1);
    const Size windowed = game.picture().size;
    const Size desktop = game.application().Window()->desktopSize();
    // Were the two sizes equal, the last check could not tell a restored size from the
    // three-quarters fallback.
    ASSERT_NE(windowed, (Size{desktop.width * 3 / 4, desktop.height * 3 / 4}));

    game.send(platform::FullScreenToggleEvent{});
    game.runFrames(1);
    EXPECT_EQ(game.picture().size, desktop);
    game.send(platform::FullScreenToggleEvent{});
    game.runFrames(1);
    EXPECT_EQ(game.picture().size, windowed);
}

TEST(Window, ASizeLargerThanTheDisplayIsFittedToIt)
{
    Playthrough game({.discs = {1}});
    game.writeSettings("display.window_size = 99999x99999\n");
    game.start();
    game.runFrames(1);
    EXPECT_EQ(game.picture().size, game.application().Window()->desktopSize());
}

TEST(Window, ThePointerShowsOverANoticeAndHidesOverTheGame)
{
    Playthrough game({.discs = {}});
    game.start();
    game.runFrames(1);
    EXPECT_THAT(game.log.take(platform::LogLevel::Error), SizeIs(1)) << "no disc";
    // With no notice up, the wait below would succeed at once and prove nothing.
    ASSERT_FALSE(game.noticeText().empty());
    EXPECT_TRUE(game.application().Window()->pointerShown()) << "the notice's buttons want the pointer";

    game.addSampleDisc(1);
    ASSERT_TRUE(game.runUntil([&] { return game.noticeText().empty(); }, 3));
    EXPECT_FALSE(game.application().Window()->pointerShown());
}

TEST(Window, TheSizesOnOfferFitTheDesktopAndAreInOrder)
{
    // 2560x1440 exceeds the desktop, 0x0 is dropped and the repeated 1280x720 is kept once; a size
    // equal to the desktop stays.
    EXPECT_THAT(UsableWindowSizes({{2560, 1440}, {1920, 1080}, {1280, 720}, {0, 0}, {1280, 720}}, {1920, 1080}),
                ElementsAre(WindowSizeSetting{1280, 720}, WindowSizeSetting{1920, 1080}));
}

} // namespace
} // namespace corvath::test
