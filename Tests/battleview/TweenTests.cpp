/*
 * Drives a colour fade, a shake and a level tween frame by frame, and checks how stage tint layers
 * change a colour. The start calls already work out the first value, so the tests look at it
 * before any step; a length of n then lasts 2n frames, the first included. LevelTween hands its
 * level to the StageTintLayers through writeLook, and tintColour applies such a layer to a colour.
 */
#include "battleview/effects/ColourFade.h"
#include "battleview/effects/LevelTween.h"
#include "battleview/effects/ShakeTween.h"
#include "battleview/stage/StageLook.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

TEST(ColourFade, NoStepsSetsTheColourAtOnceAndBlackEndsTheFade)
{
    ColourFade fade;
    startColourFade(fade, 0, 2, 255, 255, 255, 7);
    EXPECT_TRUE(fade.active);
    EXPECT_EQ(fade.current, (FadeColour{255, 255, 255}));
    EXPECT_EQ(fade.extra, 7);
    // With no steps and black as its target, the fade is over within the call itself.
    startColourFade(fade, 0, 2, 0, 0, 0, 0);
    EXPECT_FALSE(fade.active);
}

TEST(ColourFade, BlackToWhiteStartsAThirteenAndArrivesAfterItsFrames)
{
    ColourFade fade;
    startColourFade(fade, 20, 0, 255, 255, 255, 0);
    EXPECT_EQ(fade.current, (FadeColour{13, 13, 13})); // 255 - 255 x 19 / 20
    // A length of 20 lasts 40 frames and the start call has shown the first, which leaves 39.
    for (int frame = 0; frame < 39; ++frame)
        stepColourFade(fade);
    EXPECT_EQ(fade.current, (FadeColour{255, 255, 255}));
    stepColourFade(fade);
    EXPECT_TRUE(fade.active); // only black ends a fade
}

TEST(ColourFade, WhiteFadesToBlackOverFortyFrames)
{
    ColourFade fade;
    startColourFade(fade, 0, 2, 255, 255, 255, 0);
    // This fade sets out from the white that the call before left in current.
    startColourFade(fade, 20, 2, 0, 0, 0, 0);
    std::vector<u8> reds{fade.current[0]};
    while (fade.remainingFrames > 0) {
        stepColourFade(fade);
        reds.push_back(fade.current[0]);
    }
    // 0 - (-255 x (k >> 1)) / 20 for k = 39 down to 0: two frames to each value.
    ASSERT_EQ(reds.size(), 40u);
    EXPECT_THAT(std::vector<u8>(reds.begin(), reds.begin() + 4), testing::ElementsAre(242, 242, 229, 229));
    EXPECT_EQ(reds[38], 0);
    EXPECT_EQ(reds[39], 0);
    EXPECT_TRUE(fade.active);
    stepColourFade(fade);
    EXPECT_FALSE(fade.active);
}

TEST(ColourFade, AWideMoveIsLimitedByTheClamp)
{
    ColourFade fade;
    startColourFade(fade, 200, 0, 255, 0, 0, 0);
    // 255 x 199 exceeds 32767, so the first value is 255 - 32767 / 200 rather than 255 - 253.
    EXPECT_EQ(fade.current[0], 92);
}

TEST(ColourFade, ALockedFadeIgnoresNewFades)
{
    ColourFade fade;
    fade.locked = true;
    startColourFade(fade, 0, 2, 255, 255, 255, 0);
    EXPECT_FALSE(fade.active);
}

TEST(ShakeTween, FlipsItsSignEveryTwoFramesAroundItsTarget)
{
    ShakeTween shake;
    std::vector<s16> outputs;
    shake.start({8, 0, 0}, 4);
    outputs.push_back(shake.output.x);
    for (int frame = 0; frame < 10; ++frame) {
        shake.step();
        outputs.push_back(shake.output.x);
    }
    // The size grows by 8 / 4 = 2 every two frames and then holds at 8. The sign also turns every
    // two frames, but one frame out of step with the size, as 2, -2, -4, 4 shows.
    EXPECT_THAT(outputs, testing::ElementsAre(2, -2, -4, 4, 6, -6, -8, 8, 8, -8, -8));
    EXPECT_TRUE(shake.active);
    EXPECT_FALSE(shake.start({0, 0, 0}, 0));
    EXPECT_FALSE(shake.active);
}

TEST(LevelTween, MovesToItsLevelAndWritesTheFirstTintLayer)
{
    StageTintLayers layers;
    layers.layers[2].active = 1;
    LevelTween tween;
    EXPECT_TRUE(tween.start(layers, 16, 4, 1, 2, 3, 4));
    EXPECT_EQ(layers.layers[2].active, 0); // a fresh tween turns every layer off
    EXPECT_EQ(tween.current, 2);           // 16 - 16 x (7 x 32 / 8) / 32
    EXPECT_TRUE(tween.step());
    EXPECT_EQ(tween.current, 4); // 16 - (6 x 32 / 8) x 16 / 32
    tween.writeLook(layers);
    EXPECT_EQ(layers.layers[0].active, 1);
    EXPECT_EQ(layers.layers[0].type, 1);
    // The amount runs against the level: 32 - 4 = 28.
    EXPECT_EQ(layers.layers[0].amount, 28);
    EXPECT_EQ(layers.layers[0].green, 3);
    EXPECT_EQ(layers.changed, 1);

    layers.changed = 0;
    tween.writeLook(layers);
    EXPECT_EQ(layers.changed, 0); // unchanged level, nothing written
    EXPECT_FALSE(tween.start(layers, 0, 2, -1, 0, 0, 0));
    // A length of 2 lasts four frames; the call after them reports the end and clears active.
    for (int frame = 0; frame < 4; ++frame)
        tween.step();
    EXPECT_EQ(tween.current, 0);
    EXPECT_FALSE(tween.step());
    EXPECT_FALSE(tween.active);
}

TEST(TintColour, BlendsTowardTheLayersOffsetsByItsAmount)
{
    StageTintLayers layers;
    layers.layers[1] = {.active = 1, .type = 0, .amount = 16, .red = 1, .green = 0, .blue = -1};
    // Red has a base of 108 and ends at 108 + 16 x (100 - 108) / 32 = 104. Blue goes from a base
    // of -8 to -4, which the clamp lifts to 0.
    TintColour colour{100, 50, 0};
    // base (8, 0, -8) + colour, then base + 16 x (colour - base) / 32, clamped
    EXPECT_EQ(tintColour(layers, 1, colour), (TintColour{104, 50, 0}));
    // The result is also written back into the argument.
    EXPECT_EQ(colour, (TintColour{104, 50, 0}));

    layers.layers[1].active = 0;
    layers.layers[1].amount = 0;
    // With the layer off, the colour passed in does not count: the result is the layer's offsets x
    // 8, clamped, and the 200s leave no trace.
    TintColour bare{200, 200, 200};
    EXPECT_EQ(tintColour(layers, 1, bare), (TintColour{8, 0, 0}));

    layers.layers[0] = {.active = 1, .type = 3, .amount = 0, .red = 0, .green = 0, .blue = 0};
    // Type 3 turns the colour grey, (30 + 60 + 90) / 3 = 60, and does so in full at amount 0.
    TintColour grey{30, 60, 90};
    EXPECT_EQ(tintColour(layers, 0, grey), (TintColour{60, 60, 60}));
}

} // namespace
} // namespace corvath
