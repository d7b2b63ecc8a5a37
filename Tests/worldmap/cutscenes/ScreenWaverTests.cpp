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
    }

    s32 level() { return task(kSteeringSlot).moreWork[0]; }
};

TEST_F(ScreenWaverFixture, EachOfTheRowsShiftsWithinItsRange)
{
    ASSERT_EQ(state.waver.setUp, 1);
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

    state.waver.rowRanges.fill(9);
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
