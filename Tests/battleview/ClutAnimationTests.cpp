/*
 * Starts CLUT animations on a BattleMachine, steps them frame by frame and reads the result from
 * its video memory, its colour matrix or the animation's own fields. A start turns a spec into a
 * running animation and takes in its source colours; each step then works out a share from the
 * curve, rate and divisor and writes the scaled colours. Steps also get the whole list, because
 * one animation can feed another. Trouble shows up as a fault text on the machine's objects, not
 * as a return value.
 */
#include "battleview/BattleMachine.h"
#include "graphics/colour/Colour15.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::ElementsAre;

// These flags give an animation room for its output and both sources. Without kHoldsFirst, filling
// the first source is a fault, as a later test shows.
constexpr u32 kHoldAll = ClutMode::kHoldsOutput | ClutMode::kHoldsSecond | ClutMode::kHoldsFirst;

struct ClutAnimations : testing::Test {
    BattleMachine machine;

    /// A palette of `count` colours at (0, 480), each channel at `level`.
    void paint(s32 count, int level)
    {
        VramImage image{VramRect::of(0, 480, count, 1), {}};
        image.pixels.assign(static_cast<size_t>(count), makeColour15(level, level, level));
        machine.vram.writeImage(image);
    }
    /// Red of the colours at (0, 480).
    std::vector<int> reds(s32 count)
    {
        std::vector<int> values;
        for (s32 x = 0; x < count; ++x)
            values.push_back(redOf(machine.vram.pixel(x, 480)));
        return values;
    }
    // No fault reads as an empty text, so a test can compare with "" to show that nothing went
    // wrong.
    std::string fault() const { return machine.objects.fault.value_or(""); }
};

ClutAnimationSpec scaleFromVram(s16 width, u8 curve, s16 rate, s16 divisor, s16 start)
{
    // Source and destination are the same place, (0, 480), so each step overwrites the pixels the
    // animation was started from. That works only because the steps scale the colours taken at the
    // start, not what is in video memory by then.
    return {.kind = 0,
            .mode = kHoldAll | 1,
            .firstSource = {0, 480, 0},
            .x = 0,
            .y = 480,
            .width = width,
            .rows = 1,
            .rate = rate,
            .divisor = divisor,
            .start = start,
            .curve = curve};
}

TEST_F(ClutAnimations, ARisingScaleBrightensEachFrameAndWritesItsColoursBackWhenItRunsOut)
{
    paint(4, 31);
    ClutAnimation animation;
    std::array<ClutAnimation, 1> list{};
    startClutAnimation(machine, animation, scaleFromVram(4, 1, 1, 1, 0));
    ASSERT_TRUE(animation.running);
    stepClutAnimation(machine, list, animation, 0);
    EXPECT_THAT(reds(4), ElementsAre(1, 1, 1, 1)); // 31 x 1 / 32, kept from turning transparent
    for (int frame = 2; frame <= 16; ++frame)
        stepClutAnimation(machine, list, animation, 0);
    // 31 x 16 / 32 = 15.5, cut to 15. Had the steps read back their own output of 1, the colours
    // could not have climbed.
    EXPECT_THAT(reds(4), ElementsAre(15, 15, 15, 15));
    for (int frame = 17; frame <= 32; ++frame)
        stepClutAnimation(machine, list, animation, 0);
    // At t = 32 the share is full and the animation still runs; it takes one more step to end it.
    EXPECT_TRUE(animation.running);
    stepClutAnimation(machine, list, animation, 0); // t reaches 33
    EXPECT_FALSE(animation.running);
    EXPECT_THAT(reds(4), ElementsAre(31, 31, 31, 31));
    EXPECT_EQ(fault(), "");
}

TEST_F(ClutAnimations, ASizeOfZeroStandsFor256AndAnOddWidthGrowsEven)
{
    ClutAnimation animation;
    startClutAnimation(machine, animation, scaleFromVram(5, 1, 1, 1, 0));
    EXPECT_EQ(animation.rect.width, 6);
    // The total follows the widened rect: 6 x 1, not 5 x 1.
    EXPECT_EQ(animation.total, 6);
    ClutAnimation whole;
    ClutAnimationSpec spec = scaleFromVram(0, 1, 1, 1, 0);
    spec.rows = 0;
    startClutAnimation(machine, whole, spec);
    EXPECT_EQ(whole.rect.width, 256);
    EXPECT_EQ(whole.rect.rows, 256);
    EXPECT_EQ(whole.total, 0); // 65,536 in 16 bits
}

TEST_F(ClutAnimations, AFloorCurveFallsToItsStartAndStaysAndTheSameShareProducesNothing)
{
    ClutAnimation animation;
    std::array<ClutAnimation, 1> list{};
    startClutAnimation(machine, animation, scaleFromVram(2, 3, 1, 1, 10));
    std::vector<s16> shares;
    for (int frame = 0; frame < 30; ++frame) {
        stepClutAnimation(machine, list, animation, 0);
        shares.push_back(animation.lastT);
    }
    EXPECT_EQ(shares[0], 31);
    // The share falls by one a frame from 31, so frame index 21 gives 31 - 21 = 10, the start
    // value. From there it holds, and unlike the rising curve the animation does not end.
    EXPECT_EQ(shares[21], 10);
    EXPECT_EQ(shares[29], 10);
    EXPECT_TRUE(animation.running);
}

TEST_F(ClutAnimations, ACosineCurveRunsOnItsPhase)
{
    ClutAnimation animation;
    std::array<ClutAnimation, 1> list{};
    startClutAnimation(machine, animation, scaleFromVram(2, 0, 1024, 256, 0));
    stepClutAnimation(machine, list, animation, 0);
    // The phase grows by the rate, 1024, each frame, and 4096 is a full turn. A quarter turn has
    // cosine 0, which leaves 4096 / 256 = 16.
    EXPECT_EQ(animation.lastT, 16); // (cos(1024) + 4096) / 256
    stepClutAnimation(machine, list, animation, 0);
    // At half a turn the cosine is -4096, so the sum is 0.
    EXPECT_EQ(animation.lastT, 0);
    // The last argument counts extra frames: 1 advances the phase by 2 x 1024, from 2048 to 4096,
    // where the share is 8192 / 256 = 32.
    stepClutAnimation(machine, list, animation, 1);
    EXPECT_EQ(animation.lastT, 32); // two frames' phase: 4096
}

TEST_F(ClutAnimations, AnAnimationFeedsTheFirstSourceOfItsTarget)
{
    paint(2, 31);
    std::array<ClutAnimation, 2> list{};
    ClutAnimationSpec target = scaleFromVram(2, 3, 0, 1, 0);
    // The target is started with its hold flags before the source steps, so it has a first source
    // for the colours to go into.
    startClutAnimation(machine, list[1], target);
    ClutAnimationSpec source = scaleFromVram(2, 1, 16, 1, 0);
    // The target is an index into the list given to the step, so the list must contain both
    // animations.
    source.target = 1;
    startClutAnimation(machine, list[0], source);
    stepClutAnimation(machine, list, list[0], 0);
    EXPECT_TRUE(list[1].fed);
    EXPECT_EQ(redOf(list[1].first[0]), 15); // 31 x 16 / 32
    EXPECT_EQ(fault(), "");
}

TEST_F(ClutAnimations, MatrixAnimationsScaleTheColourMatrixAndFaultPastItsNineElements)
{
    machine.objects.colourMatrix.m[0] = {320, 0, 0};
    ClutAnimation animation;
    std::array<ClutAnimation, 1> list{};
    startClutAnimation(machine, animation,
                       {.kind = 4,
                        .mode = kHoldAll | 1,
                        .matrixSource = true,
                        .x = 0,
                        .y = 0,
                        .width = 1,
                        .rows = 1,
                        .rate = 16,
                        .divisor = 1,
                        .curve = 1});
    stepClutAnimation(machine, list, animation, 0);
    // The first step has t = 16, so the element becomes 320 x 16 / 32 = 160.
    EXPECT_EQ(machine.objects.colourMatrix.m[0][0], 160);

    ClutAnimation past;
    // The source begins at column 2 of row 2, element 2 x 3 + 2 = 8, the last one. A width of 2
    // goes on to element 9, so the fault is raised at the start, before any step.
    startClutAnimation(machine, past,
                       {.kind = 4, .mode = kHoldAll | 1, .firstSource = {2, 2, 0}, .width = 2, .rows = 1});
    EXPECT_EQ(fault(), "the battle's objects: a CLUT animation reaches the colour matrix's element 9, past its nine");
}

TEST_F(ClutAnimations, SourcesWithoutRoomAndBlendsWithoutColoursFault)
{
    ClutAnimation animation;
    // A mode of 1 has none of the hold flags.
    startClutAnimation(machine, animation, {.kind = 0, .mode = 1, .width = 2, .rows = 1});
    EXPECT_EQ(fault(), "the battle's objects: a CLUT animation fills a first source it has no room for");

    // A second machine keeps this fault apart from the one already recorded on the first.
    BattleMachine other;
    ClutAnimation blend;
    std::array<ClutAnimation, 1> list{};
    // Only the first source has room here, but a blend also needs a second source and an output.
    startClutAnimation(
        other, blend,
        {.kind = 1, .mode = ClutMode::kHoldsFirst, .width = 2, .rows = 1, .rate = 1, .divisor = 1, .curve = 1});
    stepClutAnimation(other, list, blend, 0);
    EXPECT_EQ(other.objects.fault, "the battle's objects: a CLUT animation steps without the colours it blends");
}

TEST_F(ClutAnimations, AStartOfARunningAnimationChangesNothing)
{
    ClutAnimation animation;
    startClutAnimation(machine, animation, scaleFromVram(2, 1, 1, 1, 0));
    startClutAnimation(machine, animation, scaleFromVram(8, 2, 5, 1, 3));
    // The second spec asks for width 8 and rate 5; both are ignored while the first animation
    // runs.
    EXPECT_EQ(animation.rect.width, 2);
    EXPECT_EQ(animation.rate, 1);
}

} // namespace
} // namespace corvath
