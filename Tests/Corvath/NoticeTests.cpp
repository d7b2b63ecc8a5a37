/*
 * Checks the notice shown when the game stops or can't start, first its wording and then its
 * panel. The wording tests compare what GameNoticeText returns. The panel tests build a notice
 * with MakeGameNotice, send events straight to the panel and paint it to an image, where inkBounds
 * finds the text by its nearly white pixels. Scrolling and focus are kept in the panel, so the
 * order of events within a test matters.
 */
#include "Ink.h"
#include "PlatformSupport/GpuTest.h"
#include "Shell/GameNotice.h"
#include "Shell/NoticePanel.h"

namespace corvath::test {
namespace {

using namespace platform;
using namespace testing;

// Calls itself once per copy, so the depth equals the count. A count below zero would not meet the
// end condition.
std::string repeated(const std::string& text, int times)
{
    return times == 0 ? "" : text + repeated(text, times - 1);
}

TEST(GameNoticeText, WordsAStopAndAFailureToStart)
{
    const FBugReportFacts facts{"/logs/Corvath.log", "1.4.2"};
    // The first letter is raised and a full stop added. The braces come through as they are, so
    // the message is not read as a format string.
    EXPECT_EQ(GameNoticeText("the disc lacks {}", true, false, facts),
              "The game has stopped.\n\nThe disc lacks {}.\n\nDetails are in the log file:\n/logs/Corvath.log\n"
              "Please attach it to your bug report. When the game starts again, the log is kept in the same folder "
              "under a name with the date, for a few days.\n\n"
              "Your saves are safe. Restart the game to continue from your last save.\n\nCorvath 1.4.2");
    // A message that already ends in a stop gets no second one.
    EXPECT_EQ(GameNoticeText("it ends.", false, true, facts),
              "The game can't start.\n\nIt ends.\n\n"
              "Details are in the log. Tap \"Save the log\" to save a copy for your bug report.\n\nCorvath 1.4.2");
    EXPECT_THAT(GameNoticeText("", false, true, facts), StartsWith("The game can't start.\n\n\n\nDetails"));
}

TEST(GameNoticeText, SaysThatADamagedDiscImageIsNotMendedByRestarting)
{
    const FBugReportFacts facts{"/logs/Corvath.log", "1.4.2"};
    const std::string stopped = GameNoticeText("wds file: not an instrument bank", true, false, facts, 600);
    EXPECT_THAT(stopped, StartsWith("The game has stopped.\n\nWds file: not an instrument bank.\n\n"
                                    "The disc image looks damaged: 600 sectors that the game read from it did not hold "
                                    "what their check codes say. Restarting will not mend this: make the image again "
                                    "from the disc.\n\nDetails are in the log file:\n/logs/Corvath.log\n"));
    EXPECT_THAT(stopped, EndsWith("\n\nYour saves are safe.\n\nCorvath 1.4.2"));
    // A count of 1 takes the singular, and without the second argument's flag the saves are not
    // mentioned.
    EXPECT_THAT(GameNoticeText("it ends", false, false, facts, 1),
                AllOf(HasSubstr("looks damaged: 1 sector that"), Not(HasSubstr("saves"))));
}

TEST(GameNotice, WrapsInsideItsPaddingAtAnySize)
{
    // The run of 130 letters has no space in it, so it fits only if a word can be broken.
    const FGameNoticeWidgets notice = MakeGameNotice(repeated("word ", 30) + repeated("x", 130), false, {});
    EXPECT_FALSE(notice.StatusText);
    // The rooms are the viewport less its padding. The wide one is held to 1100 and centred, (1600
    // - 1100) / 2 = 250; the small one is 320 - 2 x 28 = 264 wide.
    const std::pair<Size, Rect> cases[] = {
        {{1600, 720}, {250, 40, 1100, 640}},
        {{320, 240}, {28, 24, 264, 192}},
    };
    for (const auto& [viewport, room] : cases) {
        const Rect ink = inkBounds(notice.Root->Paint(viewport));
        // Clipping leaves the ink unchanged only when it already lies wholly inside the room. The
        // next checks want lines that nearly fill the width and equal margins above and below.
        EXPECT_EQ(ink.clippedTo(room), ink) << viewport.width;
        EXPECT_GT(ink.width, room.width - 20);
        EXPECT_NEAR(ink.y, viewport.height - ink.bottom(), 6);
    }
    // One pixel leaves no room for text, yet painting must still give the background.
    EXPECT_EQ(pixelAt(notice.Root->Paint({1, 1}), 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(MakeGameNotice("", true, {}).Root->Paint({9, 9}), 0, 0), (Rgba{0, 0, 0, 217}));
}

TEST(GameNotice, ScrollsToItsLastLineAndRepaintsOnlyOnChange)
{
    constexpr Size kViewport{320, 240};
    // Forty line breaks push the only visible word below the view, so ink in the picture means
    // that the last line shows.
    const FGameNoticeWidgets notice = MakeGameNotice(repeated("\n", 40) + "last", false, {});
    FNoticePanel& panel = *notice.Root;
    const auto showsLastLineAfter = [&](std::vector<Event> events) {
        for (const Event& event : events)
            panel.HandleEvent(event);
        return !inkBounds(panel.Paint(kViewport)).empty();
    };
    EXPECT_FALSE(showsLastLineAfter({}));
    // Far more than the text's height, so the scroll has to stop at the end for the line to show.
    EXPECT_TRUE(showsLastLineAfter({WheelEvent{-100}}));
    EXPECT_FALSE(showsLastLineAfter({KeyEvent{keys::Gamepad_DPad_Up}}));
    // A finger moving up by 191 pixels scrolls the text down to its end again.
    EXPECT_TRUE(
        showsLastLineAfter({TouchEvent{1, TouchPhase::Began, {9, 200}}, TouchEvent{1, TouchPhase::Moved, {9, 9}}}));

    EXPECT_FALSE(panel.NeedsPaint(kViewport));
    // The text is changed directly, without telling the panel, which must notice it when asked.
    notice.MessageText->Text = "short";
    EXPECT_TRUE(panel.NeedsPaint(kViewport));
    EXPECT_TRUE(showsLastLineAfter({}));
}

TEST(GameNotice, ButtonsStandInOrderAndAnswerPointerAndKeys)
{
    std::string clicks;
    const auto button = [&](char letter) { return FNoticeButton{{letter}, [&clicks, letter] { clicks += letter; }}; };
    const FGameNoticeWidgets notice = MakeGameNotice("Choose", false, {button('a'), button('b'), button('c')});
    ASSERT_TRUE(notice.StatusText);
    FNoticePanel& panel = *notice.Root;
    // Events carry no viewport, so the panel is painted once before the pointer is used.
    panel.Paint({640, 360});

    // Clicks every 4 pixels along the middle row. The pattern holds only if the buttons stand from
    // left to right in the order given.
    for (int x = 0; x < 640; x += 4) {
        for (const bool pressed : {true, false})
            panel.HandleEvent(MouseButtonEvent{keys::LeftMouseButton, pressed, {x, 180}});
    }
    EXPECT_THAT(clicks, MatchesRegex("a+b+c+"));

    clicks.clear();
    panel.SetFocus(0);
    // Left at the first button stays there, so Enter clicks a. Three steps right from there stop
    // at the third, and the space bar clicks c; wrapping round would give other letters.
    for (const platform::Key& key : {keys::Left, keys::Enter, keys::Right, keys::Right, keys::Right, keys::SpaceBar})
        panel.HandleEvent(KeyEvent{key});
    EXPECT_EQ(clicks, "ac");
}

} // namespace
} // namespace corvath::test
