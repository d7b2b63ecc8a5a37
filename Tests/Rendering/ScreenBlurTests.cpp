/*
 * Uploads a small picture, blurs one rectangle of it into a target cleared to white, and reads the
 * target back. The white clear tells pixels the pass left alone from blurred black ones.
 */
#include "Pictures.h"
#include "Rendering/Blur/ScreenBlurPass.h"

namespace corvath::test {
namespace {

using platform::Image, platform::Rect;
using ScreenBlur = GpuTest;

TEST_F(ScreenBlur, OnlyTheAreaIsBlurredAndNothingBesideItBleedsIn)
{
    // A white dot in the area, and a red column just left of it.
    Image picture = Image::blank({16, 8});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            picture.pixel(x, y)[3] = 255;
        picture.pixel(3, y)[0] = 255;
    }
    std::fill_n(picture.pixel(8, 4), 3, 255);
    platform::Texture source({"Source", picture.size});
    source.upload(picture.rgba);
    platform::Texture target({"Target", picture.size});

    gpu().clear(target, platform::kWhite);
    AddScreenBlurPass(gpu(), source, target, {4, 1, 10, 6}, 1.0f);
    const Image blurred = target.readImage();
    // A quarter of 255 stays at the dot, an eighth reaches a side neighbour and a sixteenth a
    // corner one, which is weights 1, 2, 1 over 4 along both axes.
    EXPECT_THAT(pixelAt(blurred, 8, 4), isNear({64, 64, 64, 255}));
    EXPECT_THAT(pixelAt(blurred, 9, 4), isNear({32, 32, 32, 255}));
    EXPECT_THAT(pixelAt(blurred, 9, 5), isNear({16, 16, 16, 255}));
    EXPECT_EQ(pixelAt(blurred, 4, 2), kBlackPixel);
    EXPECT_EQ(pixelAt(blurred, 3, 2), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(blurred, 8, 0), (Rgba{255, 255, 255, 255}));

    // A rectangle without width or height must leave the whole target white, so no ink is found.
    for (const Rect empty : {Rect{4, 1, 0, 6}, Rect{4, 1, 10, 0}}) {
        gpu().clear(target, platform::kWhite);
        AddScreenBlurPass(gpu(), source, target, empty, 1.0f);
        EXPECT_EQ(boundsOfInk(target.readImage(), {255, 255, 255, 255}), Rect{});
    }
}

} // namespace
} // namespace corvath::test
