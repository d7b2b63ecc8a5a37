/*
 * Checks the path of pad input from raw samples to game buttons, repeats and stick readings, and
 * the countdown of the motors. Samples are pushed with the vertical blank at which they arrive and
 * popped later, so the tests can state exactly when a button repeats, what a full queue drops and
 * how several samples merge.
 */
#include "kernel/pad/AnalogStick.h"
#include "kernel/pad/Pad.h"
#include "kernel/pad/VibrationTimers.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

TEST(Pad, ButtonsArriveInGameOrder)
{
    // The two bytes change places, and the face buttons also reverse their order: pad bits 12 to
    // 15 become game bits 7 to 4.
    const int gameBitOfPadBit[] = {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 7, 6, 5, 4};
    for (u8 bit = 0; bit < kPadBitCount; ++bit)
        EXPECT_EQ(toGameOrder(padButtonAt(bit)).bits(), 1 << gameBitOfPadBit[bit]) << +bit;
}

TEST(Pad, OnlyTheFirstPortsHeldButtonsAreFaceExchanged)
{
    Pad pad;
    pad.exchangeFaceButtons = true;
    const PadSample sample{.buttons = {PadButton::Cross, PadButton::Triangle, PadButton::Square},
                           .extraButtons = PadButton::Cross};
    // Both ports get the same sample, so a difference between the entries comes from the exchange.
    // Extra buttons stay as they are even on the first port.
    pad.pushSamples(sample, 0, sample);
    const PadEntry entry = pad.popEntry().value();
    EXPECT_EQ(entry[0].held, (GameButtons{GameButton::Circle, GameButton::Triangle, GameButton::Square}));
    EXPECT_EQ(entry[0].extra, GameButton::Cross);
    EXPECT_EQ(entry[1].held, (GameButtons{GameButton::Cross, GameButton::Triangle, GameButton::Square}));
}

/// The vertical blanks at which Up, held throughout, repeats.
std::vector<u32> repeatsOfUp(s32 frameLength, u32 blanks, u32 crossHeldFrom)
{
    Pad pad;
    pad.setVblanksPerFrame(frameLength);
    std::vector<u32> repeats;
    for (u32 vblank = 0; vblank < blanks; ++vblank) {
        PadSample sample{.buttons = PadButton::Up};
        // A start at or beyond `blanks` means that Cross is not pressed at all.
        sample.buttons.set(PadButton::Cross, vblank >= crossHeldFrom);
        pad.pushSamples(sample, vblank);
        const PadReading reading = pad.popSample().value();
        EXPECT_EQ(reading.pressed.has(GameButton::Up), vblank == 0);
        if (reading.repeat.has(GameButton::Up))
            repeats.push_back(vblank);
    }
    return repeats;
}

TEST(Pad, AHeldButtonRepeatsAfter32FramesThenEvery4)
{
    EXPECT_EQ(repeatsOfUp(1, 42, 99), (std::vector<u32>{0, 32, 36, 40}));
    // With two blanks to a frame the times double: 64 for the delay and 8 between repeats.
    EXPECT_EQ(repeatsOfUp(2, 82, 99), (std::vector<u32>{0, 64, 72, 80}));
    // Cross goes down at 33. The repeat due at 36 is missing, and the next comes at 68, which is
    // 36 + 32 and not 33 + 32.
    EXPECT_EQ(repeatsOfUp(1, 73, 33), (std::vector<u32>{0, 32, 68, 72})) << "another press restarts the delay";
}

TEST(Pad, AFullQueueKeepsItsOldestReadings)
{
    Pad pad;
    // One entry goes in and out first, so the sixteen below do not start on an unused queue.
    pad.pushSamples({}, 0);
    pad.popSample();
    for (u8 i = 0; i < 16; ++i)
        pad.pushSamples({.stickX = i}, i);
    EXPECT_FALSE(pad.overflow());
    pad.pushSamples({.buttons = PadButton::Start}, 16);
    // The seventeenth reading is dropped from the queue, but the held buttons are still updated.
    EXPECT_EQ(pad.held(), GameButton::Start);
    for (u8 i = 0; i < 16; ++i)
        EXPECT_EQ(pad.popSample().value().stickX, i);
    EXPECT_FALSE(pad.popSample());
    // Emptying the queue by popping leaves the overflow mark set; clearing the queue removes it.
    EXPECT_TRUE(pad.overflow());
    pad.clearQueue();
    EXPECT_FALSE(pad.overflow());
}

TEST(Pad, MergingKeepsEveryButtonAndTheNewestStick)
{
    Pad pad;
    pad.pushSamples({.buttons = PadButton::Up, .stickButtons = PadButton::Up, .extraButtons = PadButton::L1}, 0);
    // Start is pressed on the second port and must not appear in the merged reading of the first.
    pad.pushSamples({.buttons = PadButton::Cross}, 1, {.buttons = PadButton::Start});
    pad.pushSamples({.stickX = 1, .stickY = 2, .flags = PadSampleFlag::Analogue}, 2);
    const GameButtons both{GameButton::Up, GameButton::Cross};
    EXPECT_EQ(pad.takeMergedSample(), (PadReading{both, both, both, GameButton::Up, 1, 2, true, GameButton::L1}));
    // An empty queue gives a centred stick, 128 on both axes, and no buttons.
    EXPECT_EQ(pad.takeMergedSample(), (PadReading{.stickX = 128, .stickY = 128}));
}

TEST(AnalogStick, ReadsOutsideTheDeadZoneWhileNoDirectionKeyIsHeld)
{
    using enum GameButton;
    EXPECT_EQ(readAnalogStick(Right, Right, 255, 128), (StickReading{0, 4096}));
    // Cross is not a direction and does not block the stick. Full up is three quarters of a turn,
    // 3072.
    EXPECT_EQ(readAnalogStick({Up, Cross}, Up, 128, 0), (StickReading{3072, 4096}));
    EXPECT_EQ(readAnalogStick(Down, Down, 128, 192), (StickReading{1024, 1755}));
    // 25 steps from the centre is within the dead zone, while 64 steps above gives a partial
    // ratio.
    EXPECT_FALSE(readAnalogStick(Down, Down, 128, 153));
    // Up is held but does not come from the stick, so a direction key is down and the stick is
    // ignored.
    EXPECT_FALSE(readAnalogStick({Right, Up}, Right, 255, 128));
    EXPECT_FALSE(readAnalogStick({}, {}, 255, 128));

    EXPECT_EQ(scaledPaceRatio({0, 4096}, 2730), 4096);
    // A slight push is raised to 1365, half of 2730.
    EXPECT_EQ(scaledPaceRatio({0, 100}, 2730), 1365);
    EXPECT_EQ(scaledPaceRatio({0, 2048}, 4096), 2048);
}

TEST(VibrationTimers, AMotorRunsForItsCountdown)
{
    VibrationTimers timers;
    timers.setVibrationTimer(1, 2);
    // A count of 2 covers two steps, and the other motor stays off throughout.
    for (const bool running : {true, true, false, false}) {
        timers.step();
        EXPECT_EQ(timers.running, (std::array{false, running}));
    }
}

} // namespace
} // namespace corvath
