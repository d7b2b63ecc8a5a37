/*
 * Checks the arithmetic that places the picture in a window, turns CRT sliders into shader values
 * and finds a quad's match in the frame before. The cases are plain inputs with hand-worked
 * results, and the tests share no state.
 */
#include "graphics/screen/CrtParameters.h"
#include "graphics/screen/ScreenFit.h"
#include "graphics/screen/ScreenQuad.h"
#include "kernel/settings/PictureSettings.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

TEST(ScreenFit, PlacesThePictureInTheWindow)
{
    using enum DisplayAspect;
    const struct {
        s32 width, height;
        DisplayAspect aspect;
        bool integer;
        s32 pictureWidth, pictureHeight;
        ScreenFit expected;
    } cases[] = {
        {1920, 1080, Window, true, 320, 224, {164, 92, 1592, 896, 4}},
        {1920, 1080, Window, true, 256, 200, {164, 92, 1592, 896, 4}},
        {1920, 1080, FourByThree, true, 320, 224, {320, 60, 1280, 960, 4}},
        {1920, 1080, FourByThree, true, 368, 240, {408, 126, 1104, 828, 3}},
        {1920, 1080, FourByThree, false, 320, 224, {240, 0, 1440, 1080, 0}},
        {1000, 1000, SixteenByNine, false, 320, 224, {0, 219, 1000, 562, 0}},
        {300, 200, Window, true, 320, 224, {0, 0, 300, 200, 0}},
        {-5, 0, FourByThree, true, 320, 224, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitScreen(c.width, c.height, {.aspect = c.aspect, .integerScaling = c.integer}, c.pictureWidth,
                            c.pictureHeight),
                  c.expected)
            << "case " << &c - cases;
    // The 4:3 area is 1440 wide and centred, so it ends 240 before the right edge. An area wider
    // than the window ends at the window's edge.
    EXPECT_EQ(aspectAreaRightEdge(1920, 1080, AreaAspect::FourByThree), 1680);
    EXPECT_EQ(aspectAreaRightEdge(1920, 1080, AreaAspect::TwentyOneByNine), 1920);
}

TEST(ScreenFit, MapsThePicturesCoordinates)
{
    const ScreenTransform transform = makeScreenTransform({9, 9, 1600, 1200}, 320, 224);
    // The scale is 1600 / 320 = 5, and 224 lines become 1120, which leaves 40 above. The fit's own
    // position of (9, 9) plays no part.
    EXPECT_EQ(transform.mapRect({0, 0, 320, 224}), (PixelRect{0, 40, 1600, 1120}));
    EXPECT_EQ(transform.mapSpan(1920, 224), (PixelRect{0, 40, 1920, 1120}));
    EXPECT_EQ(makeScreenTransform({0, 0, 1600, 1200, 4}, 320, 224).offsetX, 160);
    EXPECT_EQ(makeScreenTransform({}, 320, 224).scale, 0);
    // Edges are rounded and sizes taken from their difference, so neighbouring rectangles meet:
    // 2.5 goes to 3 and 5 stays, giving a width of 2.
    EXPECT_EQ(ScreenTransform{2.5}.mapRect({1, -1, 1, 1}), (PixelRect{3, -3, 2, 3}));
}

TEST(CrtParameters, SlidersAreClamped)
{
    // 12 is cut to 10, which is full strength, and -3 to 0.
    const CrtParameters crt = makeCrtParameters({12, CrtMask::SlotMask, -3, CrtMaskSize::Medium, 10, 2, 4, 6, 3, 8});
    EXPECT_EQ(crt.MaskKind, 2);
    EXPECT_THAT(
        (std::vector{crt.ScanlineStrength, crt.MaskStrength, crt.MaskLines, crt.LumaSigma, crt.ChromaSigma,
                     crt.GlowSigma, crt.GlowAmount, crt.Curve[0], crt.Curve[1], crt.CornerRadius, crt.Vignette}),
        testing::Pointwise(testing::FloatNear(1e-6f),
                           {1.f, 0.f, 360.f, .03f, .23f, 1.75f, .04f, .06f, .09f, .03f, .4f}));
    EXPECT_EQ(makeCrtParameters({.maskSize = CrtMaskSize::Fine}).MaskLines, 480);
    EXPECT_EQ(makeCrtParameters({.maskSize = CrtMaskSize::Coarse}).MaskLines, 270);
}

TEST(ScreenQuad, OnlyTheFirstPreviousQuadOfAKeyCanMatch)
{
    const auto keyed = [](u32 key, u8 vertexCount = 4) {
        ScreenQuad quad;
        quad.key = key;
        quad.vertexCount = vertexCount;
        return quad;
    };
    // Key 9 first appears with three vertices, so a current quad of four gets no match although
    // one waits further on. Key 0 never matches.
    const std::vector previous{keyed(0), keyed(9, 3), keyed(0x80000000), keyed(9), keyed(0x80000000)};
    // The old content must not survive the call.
    std::vector<s32> matches{7};
    KeyIndex scratch;
    matchQuadsWithPrevious(previous, std::vector{keyed(0), keyed(9), keyed(9, 3), keyed(0x80000000), keyed(5)}, matches,
                           scratch);
    EXPECT_THAT(matches, testing::ElementsAre(-1, -1, 1, 2, -1));
}

} // namespace
} // namespace corvath::test
