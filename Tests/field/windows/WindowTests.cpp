#include "field/support/RunningField.h"
#include "field/windows/FieldMessageWindows.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvath::test {
namespace {

/// Actors 2 and up each open a centred window as soon as the map runs, one after another.
TestMap talkingActors(u32 count)
{
    TestMap map;
    for (u32 actor = 2; actor < 2 + count; ++actor) {
        const std::string name = "actor " + std::to_string(actor);
        map.script += name + " script 0:\n    SetModel #0\n    End\n" + name +
                      " script 1:\n    MessageCentered msg0 0\n    Hang\n";
        // Near enough to one another that all stand on a 4:3 screen, off which an actor stands still.
        map.places[actor] = {static_cast<s16>(50 * actor), 0, 0};
    }
    map.messages = {"Good morning to you.\nAnd to you."};
    return map;
}

const FieldMessageWindows& windowsOf(RunningField& field)
{
    return *field.state().messageWindows;
}

TEST(FieldMessageWindows, AWindowGrowsToItsSizeOver8Frames)
{
    RunningField field(talkingActors(1));
    ASSERT_OK(field.enter());
    const FieldMessageWindow& window = windowsOf(field).windows[0];
    for (int frame = 0; frame < 60 && !window.open; ++frame)
        ASSERT_OK(field.step());
    ASSERT_TRUE(window.open);
    ASSERT_EQ(windowsOf(field).messageInterval, 8);

    // It shows a further eighth of its size in each frame, from the one it opens in, and never less than 16 pixels.
    std::vector<s32> widths{window.current.width}, heights{window.current.height};
    for (int frame = 1; frame < 10; ++frame) {
        ASSERT_OK(field.step());
        widths.push_back(window.current.width);
        heights.push_back(window.current.height);
    }
    std::vector<s32> expectedWidths, expectedHeights;
    for (s32 shown = 1; shown <= 10; ++shown) {
        expectedWidths.push_back(std::max(window.target.width * std::min(shown, 8) / 8, 16));
        expectedHeights.push_back(std::max(window.target.height * std::min(shown, 8) / 8, 16));
    }
    EXPECT_EQ(widths, expectedWidths);
    EXPECT_EQ(heights, expectedHeights);
    EXPECT_EQ(window.current, window.target);
}

// A saved game can hold an opening time of 0, which the windows take as 1.
TEST(FieldMessageWindows, AnOpeningTimeOf0OpensAWindowAtOnce)
{
    RunningField field(talkingActors(1));
    ASSERT_OK(field.enter());
    field.state().messageWindows->messageInterval = 0;
    const FieldMessageWindow& window = windowsOf(field).windows[0];
    for (int frame = 0; frame < 60 && !window.open; ++frame)
        ASSERT_OK(field.step());
    ASSERT_TRUE(window.open);
    ASSERT_OK(field.step());
    EXPECT_EQ(window.current, window.target);
}

TEST(FieldMessageWindows, AFifthWindowClosesTheOldest)
{
    RunningField field(talkingActors(5));
    ASSERT_OK(field.enter());
    const FieldMessageWindows& windows = windowsOf(field);
    std::vector<std::array<u8, 4>> owners;
    for (int frame = 0; frame < 40; ++frame) {
        ASSERT_OK(field.step());
        std::array<u8, 4> now{};
        for (size_t slot = 0; slot < 4; ++slot)
            now[slot] = windows.windows[slot].open ? windows.windows[slot].owner : 0;
        if (owners.empty() || owners.back() != now)
            owners.push_back(now);
    }
    // One window opens in each frame, the fifth speaker waits while the first one's window closes, and then takes it.
    ASSERT_GE(owners.size(), 2u);
    const std::array<u8, 4> allFour{2, 3, 4, 5};
    EXPECT_NE(std::ranges::find(owners, allFour), owners.end());
    const std::array<u8, 4> afterwards{6, 3, 4, 5};
    EXPECT_EQ(owners.back(), afterwards);
    EXPECT_EQ(windows.windows[0].order, 0);
    EXPECT_EQ(windows.windows[1].order, 3);
}

// A window that is sized to its text keeps room for the "more" arrow after the text's longest line, inside the frame.
TEST(FieldMessageWindows, TheArrowAfterTheLongestLineStandsInsideTheFrame)
{
    constexpr s32 kFrame = 8, kArrowWidth = 8;
    TestMap map = talkingActors(1);
    for (const char* message : {"Mind you don't fall in, now.", "A short line,\nand a longer one after it."}) {
        map.messages = {message};
        RunningField field(map);
        ASSERT_OK(field.enter());
        const FieldMessageWindow& window = windowsOf(field).windows[0];
        for (int frame = 0; frame < 600 && !window.arrow.shown; ++frame)
            ASSERT_OK(field.step());
        ASSERT_TRUE(window.arrow.shown) << message;
        EXPECT_LE(window.arrow.at.x + kArrowWidth, window.target.right() - kFrame) << message;
    }
}

// Only a window that its script places itself closes at once for a speaker off the screen: every other takes the
// flag that keeps it open.
TEST(FieldMessageWindows, OnlyAScriptPlacedWindowClosesAtOnceForASpeakerOffTheScreen)
{
    constexpr u32 kSpeaker = 2, kFarAway = 3;
    const struct {
        const char* flags;
        bool closedAtOnce;
    } cases[]{{"0", false}, {"0x10", false}, {"0x30", true}, {"0x31", false}};
    for (const auto& [flags, closedAtOnce] : cases) {
        TestMap map;
        map.script = std::string("actor 2 script 0:\n    SetModel #0\n    End\n"
                                 "actor 2 script 1:\n    SetWindowLayout 20 30 10 2\n    MessageAtActor actor3 msg0 ") +
                     flags + "\n    Hang\nactor 3 script 0:\n    SetModel #0\n    End\n";
        map.places[kSpeaker] = {0, 0, 0};
        map.places[kFarAway] = {static_cast<s16>(kTestFloorReach - 100), 0, static_cast<s16>(kTestFloorReach - 100)};
        RunningField field(map);
        ASSERT_OK(field.enter());
        const FieldMessageWindow& window = windowsOf(field).windows[0];
        for (int frame = 0; frame < 60 && window.messageCount == 0; ++frame)
            ASSERT_OK(field.step());
        ASSERT_EQ(window.messageCount, 1) << flags;
        ASSERT_TRUE(field.state().actors[kFarAway].flags.has(ActorFlag::OffScreen)) << flags;
        ASSERT_OK(field.step());
        EXPECT_EQ(window.open, !closedAtOnce) << flags;
    }
}

} // namespace
} // namespace corvath::test
