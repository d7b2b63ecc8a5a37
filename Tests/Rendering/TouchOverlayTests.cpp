/*
 * Works out the box of pixels that a touch control is drawn in, then blends controls over a grey
 * picture and reads pixels inside and outside those boxes.
 */
#include "Platform/Gpu/Texture.h"
#include "PlatformSupport/GpuTest.h"
#include "Rendering/TouchControlsPass.h"

namespace corvath::test {
namespace {

using platform::Rect;
using platform::Size;
using TouchOverlay = GpuTest;

TEST(TouchControlBoxes, CoverTheControlWithRoomForTheStickAndAreClampedToTheTarget)
{
    const Size target{1000, 800};
    const auto box = [&](TouchControlKind kind, platform::Vec2 centre, float radius) {
        return TouchControlBox({.Centre = centre, .Radius = radius, .Kind = kind}, target);
    };
    // The box reaches 2 pixels past the radius, or past 1.45 times the radius for the stick: 1.45
    // * 100 + 2 = 147, so it starts at 353 and is 294 wide.
    EXPECT_EQ(box(TouchControlKind::Stick, {500, 400}, 100), (Rect{353, 253, 294, 294}));
    EXPECT_EQ(box(TouchControlKind::Cross, {500, 400}, 100), (Rect{398, 298, 204, 204}));
    EXPECT_EQ(box(TouchControlKind::Stick, {500, 400}, 40), (Rect{440, 340, 120, 120}));
    EXPECT_EQ(box(TouchControlKind::L1, {500, 400}, 40), (Rect{458, 358, 84, 84}));
    // The right side is rounded up, 20.5 + 42 = 62.5 to 63, while the left and bottom are cut at
    // the target: the height is 800 - 748 = 52.
    EXPECT_EQ(box(TouchControlKind::Circle, {20.5f, 790}, 40), (Rect{0, 748, 63, 52}));
    // Its right side would be at -50 + 42 = -8, so no box is left.
    EXPECT_EQ(box(TouchControlKind::Circle, {-50, 400}, 40), std::nullopt);
    EXPECT_EQ(box(TouchControlKind::Circle, {500, 900}, 40), std::nullopt);
}

TEST_F(TouchOverlay, EachControlIsBlendedOverThePictureInsideItsBoxAlone)
{
    platform::Texture target({"Target", {200, 100}});
    gpu().clear(target, {0.5f, 0.5f, 0.5f, 1});
    const FTouchOverlay overlay{{{.Centre = {50, 50}, .Radius = 30, .Kind = TouchControlKind::Cross, .Held = 1},
                                 {.Centre = {150, 50}, .Radius = 30, .Kind = TouchControlKind::Stick},
                                 {.Centre = {400, 50}, .Radius = 30, .Kind = TouchControlKind::Circle}},
                                1};
    AddTouchControlsPass(gpu(), target, overlay);
    const platform::Image drawn = target.readImage();
    // Between the boxes: the cross's ends at 50 + 32 = 82 and the stick's begins at about 150 -
    // 45.5 = 104.5.
    EXPECT_THAT(pixelAt(drawn, 100, 50), isNear({128, 128, 128, 255}));
    EXPECT_THAT(pixelAt(drawn, 50, 10), isNear({128, 128, 128, 255}));
    EXPECT_THAT(pixelAt(drawn, 50, 50), Not(isNear({128, 128, 128, 255}, 8)));
    EXPECT_THAT(pixelAt(drawn, 150, 50), Not(isNear({128, 128, 128, 255}, 8)));

    // At no opacity the picture shows through unchanged.
    gpu().clear(target, {0.5f, 0.5f, 0.5f, 1});
    AddTouchControlsPass(gpu(), target, {overlay.Controls, 0});
    EXPECT_THAT(pixelAt(target.readImage(), 50, 50), isNear({128, 128, 128, 255}));
    EXPECT_THAT(takeErrors(), testing::IsEmpty());
}

} // namespace
} // namespace corvath::test
