/*
 * Drives the field's screen state directly, with no running field: fades advance one stepFades
 * call at a time, while uploads and area copies collect in a request list that is inspected in
 * order. A fresh state starts each test, since fades and the held picture carry over between
 * calls.
 */
#include "field/FrameCount.h"
#include "field/state/FieldVramRequests.h"
#include "graphics/vram/VramImage.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

TEST(ScreenFades, BlackFadesAlternate)
{
    FieldVramRequests screen;
    screen.fadeInFromBlack(32);
    screen.stepFades(true);
    // A second fade-in is ignored while the first runs, so 31 of its 32 frames remain.
    screen.fadeInFromBlack(8);
    EXPECT_EQ(screen.fade.frames, 31);
    // One step takes 0xFF00 / 32 = 0x7F8 off, leaving 0xF708, whose high byte is packed.
    EXPECT_EQ(packFixedColour(screen.fade.colour), 0xF7F7F7u);

    screen.fadeOutToBlack(16);
    screen.fadeOutToBlack(4);
    for (int frame = 0; frame < 20; ++frame)
        screen.stepFades(true);
    EXPECT_TRUE(screen.fade.active) << "black stays up once it is reached";
    EXPECT_EQ(screen.fade.colour[0], 0xFF00);
}

TEST(ScreenFades, WhiteTakesAFrameMoreAndClamps)
{
    FieldVramRequests screen;
    screen.fadeOutToWhite(4);
    EXPECT_EQ(screen.fade.frames, 5);
    EXPECT_EQ(screen.fade.mode, ColourTween::kBrightens);
    for (int frame = 0; frame < 5; ++frame)
        screen.stepFades(true);
    EXPECT_EQ(screen.fade.colour[2], 0xFF00);

    screen.fadeInFromWhite(4);
    for (int frame = 0; frame < 4; ++frame)
        screen.stepFades(true);
    EXPECT_FALSE(screen.fade.active);
}

TEST(ScreenFades, TweensHeadForTheirTarget)
{
    ColourTween tween;
    tween.start({40, 0, 255}, 8, ColourTween::kBrightens);
    // Steps are in 1/256ths of a colour level: 40 * 256 / 8 = 1280.
    EXPECT_EQ(tween.steps, (std::array{1280, 0, 8160}));
    tween.start({1, 1, 1}, 0, ColourTween::kDarkens);
    EXPECT_TRUE(tween.active);
}

TEST(ScreenRequests, OnlyAWriteOverTheHeldPictureDropsIt)
{
    // The flag says whether the hold survives; a rectangle of zero width covers nothing.
    const std::pair<VramRect, bool> cases[] = {
        {{704, 256, 1, 1}, false}, {{703, 256, 1, 1}, true}, {{704, 480, 10, 10}, true}, {{800, 300, 0, 5}, true}};
    for (const auto& [rect, kept] : cases) {
        FieldVramRequests screen;
        screen.noteWrite(rect);
        EXPECT_EQ(screen.pictureHold.capture, kept) << rect.x << ", " << rect.y;
    }
}

TEST(ScreenRequests, QueuesUploadsAndKeepsTheCornerOnce)
{
    FieldVramRequests screen;
    // Nothing is saved yet, so this queues nothing; the four requests are one save, two uploads
    // and one restore.
    screen.writeBackArea();
    screen.saveAreaOnce();
    screen.saveAreaOnce();
    screen.queueUpload({.rect = {0, 0, 2, 1}, .pixels = {1, 2}});
    screen.queueUpload({.rect = {0, 1, 1, 1}, .pixels = {3}});
    screen.writeBackArea();
    ASSERT_EQ(screen.requests.size(), 4u);
    EXPECT_EQ(screen.requests[0].rect, (VramRect{960, 256, 64, 256}));
    EXPECT_EQ(screen.pixels[screen.requests[2].firstPixel], 3);
    EXPECT_EQ(screen.requests[3].kind, VramRequestKind::RestoreArea);
}

TEST(FrameCount, ScalesByKind)
{
    EXPECT_EQ(scaleFrameCount(3, 1), 12);
    EXPECT_EQ(scaleFrameCount(3, 2), 6);
    // Kinds 4 and 3 return these counts unscaled.
    EXPECT_EQ(scaleFrameCount(1, 4), 1);
    EXPECT_EQ(scaleFrameCount(5, 3), 5);
}

} // namespace
} // namespace corvath::test
