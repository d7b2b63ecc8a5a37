/*
 * Checks the CRT filter at three levels: the arithmetic of its geometry, its passes run alone on
 * the GPU, and its choice by the display settings. The GPU tests feed a synthetic console picture,
 * enlarged as the game's fit would do it, through the passes and read the output back. They
 * compare brightness, single pixels or whole images with a plain version, mostly within
 * tolerances, so coordinates in the tests depend on the layout of that synthetic picture.
 */
#include "Pictures.h"
#include "Rendering/Crt/CrtPasses.h"
#include "Rendering/FitGamePicture.h"
#include "graphics/screen/CrtParameters.h"
#include "kernel/settings/PictureSettings.h"

#include <cmath>
#include <functional>

namespace corvath::test {
namespace {

using platform::Image, platform::Size;

TEST(CrtGeometry, LinesFillTheAreaInWholePairsAndTheMaskKeepsThreePixels)
{
    // The pitch is the largest scale at which 320 x 224 fits the area, unless the target gives its
    // own. For 1440 x 1080 it is min(4.5, 4.82) = 4.5; the picture takes 1008 rows, and the 36
    // left on each side hold 8 more lines, so 224 + 16 = 240. With a given pitch of 3 in 1000
    // rows, 164 rows remain on each side, which takes 55 lines: 334 in all, the first starting at
    // -1. The glow is as wide as the area in console pixels, rounded up: 1920 / 4.82 gives 399.
    const struct {
        FScreenPictureTarget area;
        double pitch;
        int lines;
        double firstTop;
        int glowWidth;
    } cases[] = {
        {{{0, 0, 1440, 1080}}, 4.5, 240, 0, 320},   {{{0, 0, 1920, 1080}}, 1080.0 / 224, 224, 0, 399},
        {{{0, 0, 1200, 1000}, 3}, 3, 334, -1, 400}, {{{0, 0, 640, 448}}, 2, 224, 0, 320},
        {{{0, 0, 640, 480}}, 2, 240, 0, 320},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.area.Rect.width << " x " << each.area.Rect.height);
        const auto geometry = MakeCrtGeometry(each.area, each.area.Rect.size(), {320, 224}, 480);
        ASSERT_TRUE(geometry);
        EXPECT_DOUBLE_EQ(geometry->SourceLinePitch, each.pitch);
        EXPECT_EQ(geometry->LineCount, each.lines);
        EXPECT_NEAR(geometry->FirstLineTop, each.firstTop, 1e-9);
        EXPECT_EQ(geometry->GlowWidth, each.glowWidth);
    }

    const auto maskPitch = [](int outputHeight, float maskLines) {
        return MakeCrtGeometry({{0, 0, 1440, 1080}}, {1920, outputHeight}, {320, 224}, maskLines)->MaskPitch;
    };
    // The pitch is the output's height over the mask's lines, in whole pixels and at least 3: 1080
    // / 480 = 2.25 gives 3, 1080 / 270 gives 4, and 2160 / 480 = 4.5 goes up to 5.
    EXPECT_EQ(maskPitch(1080, 480), 3);
    EXPECT_EQ(maskPitch(1080, 360), 3);
    EXPECT_EQ(maskPitch(1080, 270), 4);
    EXPECT_EQ(maskPitch(2160, 480), 5);
    EXPECT_EQ(maskPitch(720, 270), 3);
    // The output is 1620 high for an area of 1080, hence 1.5.
    EXPECT_FLOAT_EQ(MakeCrtGeometry({{0, 0, 1440, 1080}}, {1440, 1620}, {320, 224}, 480)->Stretch, 1.5f);

    // An empty area, picture or output yields no geometry, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(MakeCrtGeometry({{0, 0, 1440, 0}}, {1440, 1080}, {320, 224}, 480));
    EXPECT_FALSE(MakeCrtGeometry({{0, 0, 1440, 1080}}, {1440, 1080}, {0, 224}, 480));
    EXPECT_FALSE(MakeCrtGeometry({{0, 0, 1440, 1080}}, {1440, 0}, {320, 224}, 480));
}

/// Every slider at the value that changes nothing.
constexpr CrtSettings kPlainTube{0, CrtMask::None, 0, CrtMaskSize::Fine, 10, 0, 0, 0, 0, 0};

struct CrtChain : GpuTest {
    static constexpr Size kArea{960, 720};

    /// Colour bars above, from white to black; below them single-pixel detail, a white block on black for the glow and
    /// a grey one.
    static Image consolePicture()
    {
        Image image = Image::blank({kPictureWidth, kPictureHeight});
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int x = 0; x < kPictureWidth; ++x) {
                std::uint8_t* pixel = image.pixel(x, y);
                // Bars are 40 pixels wide and count down from 7 to 0; bit 0 is red, bit 1 green
                // and bit 2 blue. At x 160 the bar is 7 - 4 = 3, which is yellow.
                const int bar = 7 - x / 40;
                const bool detail = y >= 112 && x < 160 && (x + y) % 2 == 0;
                const bool block = y >= 140 && y < 180 && x >= 200 && x < 260;
                const bool grey = y >= 190 && y < 220 && x >= 200 && x < 300;
                const int below = detail || block ? 255 : grey ? 96 : 0;
                pixel[0] = y < 112 ? (bar & 1) * 255 : below;
                pixel[1] = y < 112 ? (bar >> 1 & 1) * 255 : below;
                pixel[2] = y < 112 ? (bar >> 2 & 1) * 255 : below;
                pixel[3] = 255;
            }
        }
        return image;
    }

    /// As the fit draws it: three times enlarged and centred, black above and below.
    static Image fittedPicture()
    {
        constexpr int kScale = 3;
        constexpr int kTop = (kArea.height - kPictureHeight * kScale) / 2;
        const Image console = consolePicture();
        Image fitted = Image::blank(kArea);
        for (int y = 0; y < kArea.height; ++y) {
            for (int x = 0; x < kArea.width; ++x) {
                const int sourceY = (y - kTop) / kScale;
                std::uint8_t* to = fitted.pixel(x, y);
                // The test of y against kTop is needed besides the division, which rounds towards
                // zero: row 23 gives -1 / 3 = 0 and would repeat the first console line in the
                // black bar.
                if (y >= kTop && sourceY < kPictureHeight)
                    std::copy_n(console.pixel(x / kScale, sourceY), 4, to);
                else
                    to[3] = 255;
            }
        }
        return fitted;
    }

    Image filtered(const CrtSettings& sliders, platform::Rect outputArea = platform::Rect::covering(kArea))
    {
        platform::Texture picture({"GamePicture", kArea});
        picture.upload(fittedPicture().rgba);
        platform::Texture output({"Output", kArea});
        // White marks whatever the passes leave undrawn, which the test of the output area relies
        // on.
        gpu().clear(output, platform::kWhite);
        AddCrtPasses(gpu(), picture, output, {picture.bounds()}, {outputArea}, makeCrtParameters(sliders),
                     {kPictureWidth, kPictureHeight});
        return output.readImage();
    }
};

// The mean of red, green and blue from 0 to 255; alpha is left out.
double meanBrightness(const Image& image)
{
    double sum = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        sum += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
    return sum / (3.0 * image.size.area());
}

// Alpha bytes count too, so with equal alpha a difference of 4 in each colour gives a mean of 3.
// Both images must have the same size, as only the first one's length is used.
double meanDifference(const Image& a, const Image& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / double(a.rgba.size());
}

TEST_F(CrtChain, ThePresetsKeepThePicturesBrightnessAndOnlyTheOutputAreaIsDrawn)
{
    const double plain = meanBrightness(fittedPicture());
    for (const CrtFilter filter : {CrtFilter::Monitor, CrtFilter::Tv}) {
        SCOPED_TRACE(int(filter));
        EXPECT_NEAR(meanBrightness(filtered(crtSlidersOf(filter, {}))), plain, plain * 0.15);
    }

    // The area spans x 100 to 799 and y 50 to 649, so the first two points lie one pixel outside
    // its left and bottom edges.
    const Image framed = filtered(crtSlidersOf(CrtFilter::Monitor, {}), {100, 50, 700, 600});
    EXPECT_EQ(pixelAt(framed, 99, 300), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(framed, 400, 650), (Rgba{255, 255, 255, 255}));
    EXPECT_NE(pixelAt(framed, 400, 300), (Rgba{255, 255, 255, 255}));
}

TEST_F(CrtChain, WithNothingSetTheTubeShowsThePictureThroughItsGammas)
{
    // The points translate back through the fit: (480, 60) is console pixel (160, 12), in the
    // yellow bar, since (60 - 24) / 3 = 12. (690, 500) is (230, 158), inside the white block.
    const Image tube = filtered(kPlainTube);
    const Image plain = fittedPicture();
    // The tube's gamma of 2.4 against the display's 2.2 darkens the middle tones a little, and leaves the ends.
    EXPECT_THAT(pixelAt(tube, 480, 60), isNear(pixelAt(plain, 480, 60)));
    EXPECT_THAT(pixelAt(tube, 100, 60), isNear({255, 255, 255, 255}));
    EXPECT_THAT(pixelAt(tube, 690, 500), isNear({255, 255, 255, 255}));
    EXPECT_THAT(pixelAt(tube, 900, 60), isNear(kBlackPixel));
}

TEST_F(CrtChain, EverySliderChangesThePictureInItsOwnWay)
{
    const Image plain = filtered(kPlainTube);
    // Each entry starts from the plain tube and moves one effect. The mask entries set kind and
    // strength together, because the plain tube has neither, and sharpness goes down to 0 because
    // it is already at 10.
    const struct {
        const char* key;
        std::function<void(CrtSettings&)> set;
    } sliders[] = {
        {"crt.scanlines", [](CrtSettings& s) { s.scanlines = 10; }},
        {"crt.mask", [](CrtSettings& s) { s.mask = CrtMask::SlotMask, s.maskStrength = 4; }},
        {"crt.mask_strength", [](CrtSettings& s) { s.mask = CrtMask::ApertureGrille, s.maskStrength = 10; }},
        {"crt.sharpness", [](CrtSettings& s) { s.sharpness = 0; }},
        {"crt.color_bleed", [](CrtSettings& s) { s.colorBleed = 10; }},
        {"crt.glow", [](CrtSettings& s) { s.glow = 10; }},
        {"crt.curvature", [](CrtSettings& s) { s.curvature = 10; }},
        {"crt.corners", [](CrtSettings& s) { s.corners = 10; }},
        {"crt.vignette", [](CrtSettings& s) { s.vignette = 10; }},
    };
    std::vector<Image> changed;
    for (const auto& slider : sliders) {
        SCOPED_TRACE(slider.key);
        CrtSettings sliders = kPlainTube;
        slider.set(sliders);
        changed.push_back(filtered(sliders));

        EXPECT_GT(meanDifference(changed.back(), plain), 0.05);
    }
    // Every pair is compared once, 36 for nine sliders, so two sliders that led to the same effect
    // would be caught even though both change the picture.
    for (size_t i = 0; i < changed.size(); ++i) {
        for (size_t j = i + 1; j < changed.size(); ++j)
            EXPECT_GT(meanDifference(changed[i], changed[j]), 0.2) << sliders[i].key << " and " << sliders[j].key;
    }
}

TEST_F(CrtChain, ScanlinesDarkenTheGapBetweenLinesAndBrightenTheirMiddles)
{
    CrtSettings sliders = kPlainTube;
    sliders.scanlines = 10;
    const Image tube = filtered(sliders);
    // Lines are three pixels apart, with eight extra lines above; console line 200 covers rows 624 to 626 of the
    // grey block.
    const int middle = pixelAt(tube, 750, 625)[0];
    // Rows of one image are compared with each other, so the test needs no exact brightness, only
    // a middle more than 15 steps above both neighbours.
    EXPECT_GT(middle, pixelAt(tube, 750, 624)[0] + 15);
    EXPECT_GT(middle, pixelAt(tube, 750, 626)[0] + 15);
}

TEST_F(CrtChain, TheFitRunsTheFilterThatTheDisplaySettingsChoose)
{
    const auto plain = std::make_shared<PlainPicture>();
    platform::Texture output({"Output", {1000, 448}});
    // All runs share one output texture. Reading it back after each run keeps the unfiltered image
    // for comparison once later runs have drawn over it.
    const auto fitted = [&](CrtFilter filter) {
        FitGamePicture(gpu(), output, output.bounds(), {.crtFilter = filter}, kPlainTube, plain.get(), false);
        return output.readImage();
    };
    const Image off = fitted(CrtFilter::Off);
    EXPECT_EQ(pixelAt(off, 500, 100), PlainPicture::kPixel);
    for (const CrtFilter filter : {CrtFilter::Monitor, CrtFilter::Tv}) {
        const Image tube = fitted(filter);
        EXPECT_NE(tube, off);
        // The window's aspect leaves no bars, so the tube covers it all; the signal's blur spreads a little beside
        // the picture.
        EXPECT_EQ(pixelAt(tube, 100, 224), kBlackPixel) << int(filter);
    }
    // The custom filter takes the player's sliders, which here change nothing but the gamma.
    EXPECT_THAT(pixelAt(fitted(CrtFilter::Custom), 500, 100), isNear({112, 153, 196, 255}, 2));
}

} // namespace
} // namespace corvath::test
