/*
 * Steps a stage's palette animation by hand and through the machine's update, and checks where its
 * colours land. Normally they go straight to VRAM. While a stage fade runs they go to the
 * collector, which keeps them until the fade stops, writes them back to its rectangle and points
 * the animation at VRAM again.
 */
#include "battleview/BattleMachine.h"
#include "battleview/objects/StageClutFade.h"
#include "graphics/colour/ColourOperations.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::Each;
using testing::ElementsAre;

constexpr u32 kHoldAll = ClutMode::kHoldsOutput | ClutMode::kHoldsSecond | ClutMode::kHoldsFirst;

/// The stage model in slot 31 with one palette animation: a rising scale of the four colours at (0, 480), which
/// starts at 31 in each channel, by 1/32 more each frame.
struct StageClutFade : testing::Test {
    BattleMachine machine;
    ObjectSlot& stage = machine.objects.slots[kStageModelSlot];

    // The palette has to be in VRAM before the animation starts, because the start takes its held
    // copy from there. The animation then writes over its own source, and without that copy each
    // step would scale colours it had already darkened.
    StageClutFade()
    {
        VramImage palette{VramRect::of(0, 480, 4, 1), {}};
        palette.pixels.assign(4, makeColour15(31, 31, 31));
        machine.vram.writeImage(palette);
        stage.inUse = 1;
        stage.clutAnimations.assign(1, ClutAnimation{});
        startClutAnimation(machine, stage.clutAnimations[0],
                           {.kind = 0,
                            .mode = kHoldAll | 1,
                            .firstSource = {0, 480, 0},
                            .x = 0,
                            .y = 480,
                            .width = 4,
                            .rows = 1,
                            .rate = 1,
                            .divisor = 1,
                            .curve = 1});
    }
    // Red alone is enough, as the three channels start equal and are scaled alike.
    std::vector<int> reds()
    {
        std::vector<int> values;
        for (s32 x = 0; x < 4; ++x)
            values.push_back(redOf(machine.vram.pixel(x, 480)));
        return values;
    }
    ClutAnimation& collector() { return machine.objects.collector; }
};

TEST_F(StageClutFade, TheStagesAnimationsStepOnlyWhileTheStageModelIsInUse)
{
    // The second argument counts extra frames, so 2 moves the phase by 3 and 0 moves it by 1.
    stepStageClutAnimations(machine, 2); // three frames' worth: t = 3
    EXPECT_EQ(stage.clutAnimations[0].phase, 3);
    EXPECT_THAT(reds(), Each(2)); // 31 x 3 / 32
    stage.inUse = 0;
    stepStageClutAnimations(machine, 0);
    EXPECT_EQ(stage.clutAnimations[0].phase, 3);
}

TEST_F(StageClutFade, WhileTheFadeRunsTheStagesColoursFeedTheCollectorAndReturnToVramWhenItStops)
{
    startStageClutFade(machine, {0, 480, 4, 1});
    ASSERT_TRUE(collector().running);
    EXPECT_EQ(collector().kind, 1);
    EXPECT_EQ(collector().target, kClutToVram);
    EXPECT_FALSE(collector().hasOutput);
    EXPECT_TRUE(collector().hasSecond);
    EXPECT_THAT(collector().first, Each(makeColour15(31, 31, 31))); // read from the rectangle
    EXPECT_EQ(stage.clutAnimations[0].target, kClutToCollector);

    // 31 x 1 / 32 drops to 0, which is black and is stored as 0x0001. That is why red reads 1 once
    // the fade has stopped.
    stepStageClutAnimations(machine, 0); // t = 1
    EXPECT_THAT(reds(), Each(31));       // VRAM keeps the fade's colours
    EXPECT_TRUE(collector().fed);
    EXPECT_THAT(collector().first, Each(u16{0x0001})); // black would be transparent

    startStageClutFade(machine, {100, 0, 2, 1}); // ignored while it runs
    EXPECT_EQ(collector().rect.x, 0);

    stopStageClutFade(machine);
    EXPECT_FALSE(collector().running);
    EXPECT_EQ(stage.clutAnimations[0].target, kClutToVram);
    EXPECT_THAT(reds(), Each(1)); // the colours the stage's animation made last

    stepStageClutAnimations(machine, 0); // t = 2 goes straight to VRAM again
    EXPECT_THAT(reds(), Each(1));        // 31 x 2 / 32
    // The row below the palette was never written, so a write that strayed past the single row
    // would show here.
    EXPECT_EQ(redOf(machine.vram.pixel(0, 481)), 0);
}

TEST_F(StageClutFade, AnAreaOfSeveralRowsComesBackOverItsOwnRectangle)
{
    VramImage beside{VramRect::of(4, 480, 4, 1), {}};
    beside.pixels.assign(4, makeColour15(7, 7, 7));
    machine.vram.writeImage(beside);
    startStageClutFade(machine, {0, 480, 2, 2});
    stopStageClutFade(machine);
    EXPECT_EQ(redOf(machine.vram.pixel(4, 480)), 7);
    EXPECT_EQ(redOf(machine.vram.pixel(0, 480)), 31);
    stopStageClutFade(machine); // nothing while it does not run
}

TEST_F(StageClutFade, AStageWithoutPalettesHoldsNoColours)
{
    // A rectangle of negative size holds no colours, yet the fade counts as running and has to be
    // stopped like any other. Stopping it then has nothing to write, and the palette keeps its 31.
    startStageClutFade(machine, {2048, 2048, -4096, -4096});
    EXPECT_TRUE(collector().running);
    EXPECT_TRUE(collector().first.empty());
    EXPECT_TRUE(collector().second.empty());
    stopStageClutFade(machine);
    EXPECT_THAT(reds(), Each(31));
}

TEST_F(StageClutFade, TheFrameUpdateStepsTheStagesAnimations)
{
    // One update is one frame: 31 / 32 drops to black, which reaches VRAM as red 1 here too.
    machine.update();
    EXPECT_EQ(stage.clutAnimations[0].phase, 1);
    EXPECT_THAT(reds(), ElementsAre(1, 1, 1, 1));
}

} // namespace
} // namespace corvath
