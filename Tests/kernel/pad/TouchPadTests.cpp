/*
 * Checks how touches on drawn circles become a pad sample. Each test builds a TouchPad, feeds it
 * touches by identifier and position, then reads held buttons or takes a sample, which applies the
 * button bindings. Taking a sample also uses up a tap that has already ended, so the order of the
 * calls matters.
 */
#include "kernel/pad/TouchPad.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using enum PadButton;

constexpr float kWidth = 2;
constexpr float kMovementX = 0.24f;
constexpr float kMovementY = 0.70f;

TEST(TouchPad, TheMovementCircleGivesDirections)
{
    // The cross needs a clear lean: 0.03 gives nothing, and (0.1, 0.04) gives Right without Down.
    // At -0.22 the touch starts outside the circle. Positive dy is down.
    const struct {
        TouchMovement movement;
        float dx, dy;
        PadButtons directions;
    } cases[] = {
        {TouchMovement::Cross, 0.03f, 0, {}},        {TouchMovement::Cross, 0.1f, 0.08f, {Right, Down}},
        {TouchMovement::Cross, 0.1f, 0.04f, Right},  {TouchMovement::Cross, -0.2f, 0, Left},
        {TouchMovement::Cross, -0.22f, 0, {}},       {TouchMovement::Stick, 0.1f, -0.04f, {Right, Up}},
        {TouchMovement::Stick, 0.04f, 0.02f, Right},
    };
    for (const auto& c : cases) {
        TouchPad pad = buildTouchPad(c.movement, kWidth);
        pad.touchBegan(1, kMovementX + c.dx, kMovementY + c.dy);
        EXPECT_EQ(pad.pressedOfCircle(0), c.directions) << c.dx << ", " << c.dy;
        EXPECT_EQ(pad.takeSample({}).buttons, c.directions) << c.dx << ", " << c.dy;
    }
}

TEST(TouchPad, AShortTapPressesOnceThroughTheBindings)
{
    const ControlSettings controls = fillDefaultControls(ButtonLayout::CircleConfirms);
    TouchPad pad = buildTouchPad(TouchMovement::Cross, kWidth);
    EXPECT_FALSE(pad.touchBegan(1, 1, 0.5f));
    EXPECT_TRUE(pad.touchBegan(2, kWidth - 0.24f, 0.82f));
    EXPECT_EQ(pad.pressedOfCircle(3), Cross);
    EXPECT_EQ(pad.pressedOfCircle(2), PadButtons{});
    pad.touchEnded(2);
    // The touch ended before any sample was taken, yet the press is still reported, once. The
    // bindings turn the touched Cross into Circle.
    EXPECT_EQ(pad.takeSample(controls), PadSample{.buttons = Circle});
    EXPECT_EQ(pad.takeSample(controls), PadSample{});
}

TEST(TouchPad, ATieGoesToTheLaterCircle)
{
    TouchPad pad{.circles = {{TouchCircleKind::MovementCross, 4, 9, 9, 1},
                             {TouchCircleKind::Button, padBitOf(L1), 0, 0, 1},
                             {TouchCircleKind::Button, padBitOf(R1), 2, 0, 1}}};
    // The point (1, 0) is exactly 1 from both button centres.
    pad.touchBegan(1, 1, 0);
    EXPECT_EQ(pad.heldButtons(), R1);
}

TEST(TouchPad, TheStickFollowsATouchThatLeavesIt)
{
    TouchPad pad = buildTouchPad(TouchMovement::Stick, kWidth);
    EXPECT_TRUE(pad.touchBegan(1, kMovementX, kMovementY));
    // The touch keeps the stick after leaving its circle, and the axis stops at 255.
    pad.touchMoved(1, kMovementX + 0.34f, kMovementY);
    EXPECT_EQ(pad.takeSample({}), (PadSample{Right, Right, 255, 128, PadSampleFlag::Analogue}));
    pad.touchMoved(1, kMovementX, kMovementY - 0.1f);
    EXPECT_EQ(pad.takeSample({}), (PadSample{{Right, Up}, {Right, Up}, 128, 52, PadSampleFlag::Analogue}));
}

} // namespace
} // namespace corvath
