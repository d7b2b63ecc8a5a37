#include "CutsceneFixture.h"
#include "Support/Results.h"
#include "worldmap/cutscenes/ScreenWaver.h"

namespace corvath {
namespace {

constexpr s32 kWaverSlot = 5, kSteeringSlot = 6;

struct ScreenWaverFixture : test::CutsceneFixture {
    ScreenWaverFixture()
    {
        startScreenWaver(state, kWaverSlot);
        startWaverSteering(state, kSteeringSlot);
    }

    void steer(u16 signal)
    {
        task(kSteeringSlot).signal = signal;
        EXPECT_EQ(runWaverSteering(state, kSteeringSlot), taskState(TaskState::Run));
        EXPECT_OK(state.takeFault());
    }

    s32 level() { return task(kSteeringSlot).moreWork[0]; }
};

TEST_F(ScreenWaverFixture, EachOfTheRowsShiftsWithinItsRange)
{
    state.waver.rowShifts.fill(5);
    startScreenWaver(state, kWaverSlot);
    ASSERT_EQ(state.waver.setUp, 1);
    for (const s16 shift : state.waver.rowShifts)
        EXPECT_EQ(shift, 0);
    runScreenWaver(state, kWaverSlot);
    for (const s16 shift : state.waver.rowShifts)
        EXPECT_EQ(shift, 0);

    state.waver.rowRanges.fill(64);
    state.waver.rowRanges[191] = 2;
    u32 reference = seed;
    EXPECT_EQ(runScreenWaver(state, kWaverSlot), taskState(TaskState::Run));
    for (s32 row = 0; row < 191; ++row)
        ASSERT_EQ(state.waver.rowShifts[row], test::referenceDraw(reference) % 64 - 32) << row;
    EXPECT_EQ(state.waver.rowShifts[191], test::referenceDraw(reference) % 2 - 1);
    EXPECT_EQ(seed, reference);
}

TEST_F(ScreenWaverFixture, TheSteeringGrowsShrinksNarrowsAndKeepsOtherSignalsPending)
{
    // Started, it steers nothing until a signal sets its mode.
    steer(0);
    for (const u16 range : state.waver.rowRanges)
        ASSERT_EQ(range, 1);
    EXPECT_EQ(seed, 1u);

    steer(2);
    for (s32 t = 1; t < 63; ++t)
        steer(0);
    EXPECT_EQ(level(), 64);
    steer(0);
    EXPECT_EQ(level(), 64);
    EXPECT_EQ(state.waver.rowRanges[100], 64);

    steer(3);
    for (s32 t = 0; t < 70; ++t)
        steer(0);
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(state.waver.rowRanges[0], 2);

    steer(6);
    EXPECT_EQ(task(kSteeringSlot).signal, 6);
    EXPECT_EQ(task(kSteeringSlot).step, 3);
    task(kSteeringSlot).signal = 0;

    // Narrowed from a level at which shrinking would leave other ranges.
    task(kSteeringSlot).moreWork[0] = 9;
    steer(5);
    for (const u16 range : state.waver.rowRanges)
        EXPECT_EQ(range, 2);
}

TEST_F(ScreenWaverFixture, StreaksAndScatterGiveRowsRangesFromOneTo64)
{
    for (const u16 mode : {u16{1}, u16{4}}) {
        state.waver.rowRanges.fill(0);
        task(kSteeringSlot).moreWork[0] = 7;
        steer(mode);
        s32 changed = 0;
        for (const u16 range : state.waver.rowRanges) {
            EXPECT_TRUE(mode == 1 ? range >= 1 && range <= 64 : range <= 64) << range;
            changed += range != (mode == 1 ? 7 : 0);
        }
        EXPECT_GT(changed, 0) << mode;
        EXPECT_LT(changed, 192) << mode;
    }
}

/// The draws in the order the streaks and the scatter take them: mode 1's three streaks each draw their start within
/// their band and once more unused, then for each row a draw whose low two bits at 0 give it a range from the next
/// draw, and a draw whose low five bits say how far past the start the streak may go on; mode 4 gives every row the
/// same chance in turn.
TEST_F(ScreenWaverFixture, StreaksAndScatterTakeTheirRowsFromTheDrawsInTurn)
{
    u32 reference = seed;
    std::array<u16, kWaverRows> expected{};
    expected.fill(7);
    const auto mayChange = [&](s32 row) {
        if ((test::referenceDraw(reference) & 3) == 0)
            expected[static_cast<size_t>(row)] = static_cast<u16>((test::referenceDraw(reference) & 63) + 1);
    };
    for (const auto& [base, mask] : std::array<std::pair<s32, s32>, 3>{{{0, 63}, {64, 63}, {128, 31}}}) {
        const s32 start = base + (test::referenceDraw(reference) & mask);
        test::referenceDraw(reference);
        for (s32 row = start;; ++row) {
            mayChange(row);
            if (row >= start + (test::referenceDraw(reference) & 31))
                break;
        }
    }
    task(kSteeringSlot).moreWork[0] = 7;
    steer(1);
    EXPECT_EQ(state.waver.rowRanges, expected);
    EXPECT_EQ(seed, reference);

    for (s32 row = 0; row < kWaverRows; ++row)
        mayChange(row);
    steer(4);
    EXPECT_EQ(state.waver.rowRanges, expected);
    EXPECT_EQ(seed, reference);
}

TEST_F(ScreenWaverFixture, TheWaverRefusesToRunBeforeItsStartOrOnAZeroRange)
{
    state.waver.rowRanges.fill(3);
    state.waver.rowRanges[10] = 0;
    task(kWaverSlot).state = taskState(TaskState::Run);
    EXPECT_EQ(runScreenWaver(state, kWaverSlot), taskState(TaskState::Run));
    EXPECT_EQ(state.takeFault().error(),
              "the screen's waver shifts a row within nothing: the original stops on a division by zero");

    state.fault.reset();
    state.waver.setUp = 0;
    runScreenWaver(state, kWaverSlot);
    EXPECT_EQ(state.takeFault().error(), "the screen's waver runs before it was set up");
    state.fault.reset();
    runWaverSteering(state, kSteeringSlot);
    EXPECT_EQ(state.takeFault().error(), "the screen's waver is steered before it was set up");
}

} // namespace
} // namespace corvath
