/*
 * Checks the upscaled path of movie drawing: its size, that its result is kept, how the filter
 * setting selects it, and whether it beats plain sampling. Frames are generated from a function of
 * position, so the same function evaluated at a larger scale gives the ideal enlargement to
 * measure against. Passing a task pool to FMovieFrameTextures is what sets the upscaled frames
 * here apart from the sampled one.
 */
#include "Pictures.h"
#include "Rendering/Upscale/MovieUpscaling.h"
#include "Screens/MoviePicture.h"
#include "kernel/settings/PictureSettings.h"
#include "sound/movie/Mdec.h"

#include <cmath>
#include <functional>

namespace corvath::test {
namespace {

using platform::Image, platform::Rect, platform::Size;
using MovieUpscaling = PictureTest;

/// Grey levels from 0 to 255, with neutral colour.
MdecPicture greyFrame(Size size, const std::function<double(double, double)>& level)
{
    // The level is taken at pixel centres, hence the added 0.5, and rounded to a sixteenth of a
    // level. Rows are appended from the top, the order in which luma is indexed. Zero chroma is
    // neutral because samples are stored relative to 128.
    MdecPicture frame;
    frame.width = size.width;
    frame.height = size.height;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            frame.luma.push_back(s16(std::lround((level(x + 0.5, y + 0.5) - 128) * 16)));
    }
    frame.cb.assign(Size{size.width / 2, size.height / 2}.area(), 0);
    frame.cr = frame.cb;
    return frame;
}

std::shared_ptr<FMovieFrameTextures> upscaledFrame(const MdecPicture& frame, platform::TaskPool& pool)
{
    // The pool goes in by address. Callers declare it before the textures, so it is destroyed
    // after them.
    return std::make_shared<FMovieFrameTextures>(frame, nullptr, &pool);
}

TEST_F(MovieUpscaling, AFrameIsEnlargedOnceToFourTimesItsSizeHoweverOftenItIsDrawn)
{
    platform::TaskPool pool(1);
    const auto frame = upscaledFrame(greyFrame({320, 224}, [](double, double) { return 100; }), pool);
    // Held by reference so that the loop can compare addresses: a second enlargement into another
    // texture would show up as a different one.
    const platform::Texture& image = UpscaleMovieFrame(gpu(), *frame);
    EXPECT_EQ(image.size(), (Size{1280, 896}));
    for (int draw = 0; draw < 3; ++draw)
        EXPECT_EQ(&UpscaleMovieFrame(gpu(), *frame), &image);

    FMoviePicture picture;
    picture.Frame = frame;
    const Image shown = render(picture, {320, 240});
    EXPECT_EQ(boundsOfInk(shown), (Rect{0, 10, 320, 216}));
    EXPECT_THAT(pixelAt(shown, 160, 120), isNear({100, 100, 100, 255}));
}

TEST_F(MovieUpscaling, TheFilterChoiceMakesTheFramesTexturesAgain)
{
    FMovieFrameState state;
    const auto frame = std::make_shared<MdecPicture>(greyFrame({16, 16}, [](double, double) { return 0; }));
    state.Update(frame, nullptr, MovieFilter::Smooth);
    // Holding the old textures keeps their address in use, so the comparison below cannot be
    // fooled by a new allocation at the same place.
    const auto smooth = state.Textures();
    EXPECT_FALSE(smooth->bUpscaled);
    state.Update(frame, nullptr, MovieFilter::Upscaled);
    EXPECT_TRUE(state.Textures()->bUpscaled);
    EXPECT_NE(state.Textures(), smooth);
}

/// The mean difference from `ideal`, in 8-bit levels, of the pixels in `area`.
double meanError(const Image& image, const std::function<double(double, double)>& ideal, const Rect& area)
{
    // Red alone is compared, which is enough for grey pictures. The area must lie within the image
    // and not be empty, or the division has no meaningful result.
    double sum = 0;
    for (int y = area.y; y < area.bottom(); ++y) {
        for (int x = area.x; x < area.right(); ++x)
            sum += std::abs(image.pixel(x, y)[0] - ideal(x + 0.5, y + 0.5));
    }
    return sum / double(area.size().area());
}

TEST_F(MovieUpscaling, EdgesComeCloserToTheSourceThanBySampling)
{
    // A bright disc with its edge antialiased over one pixel, drawn at the frame's size and at four times that size.
    const auto disc = [](double scale) {
        // The disc has its centre at (40, 30) and radius 18 in frame pixels. Distance is scaled
        // back to target pixels, so the ramp from 220 to 40 is one pixel wide at either scale;
        // right on the edge the level is 130.
        return [scale](double x, double y) {
            const double distance = (std::hypot(x / scale - 40, y / scale - 30) - 18) * scale;
            return 40 + 180 * std::clamp(0.5 - distance, 0.0, 1.0);
        };
    };
    const MdecPicture frame = greyFrame({80, 60}, disc(1));
    platform::TaskPool pool(1);
    FMoviePicture upscaled, sampled;
    upscaled.Frame = upscaledFrame(frame, pool);
    sampled.Frame = std::make_shared<FMovieFrameTextures>(frame, nullptr);

    // The screen is the frame's own size, so the frame fills the target at four times its size.
    struct FramePicture : FScreenPicture {
        // Not owned; both movies are declared earlier in the test and outlive the pictures.
        const FMoviePicture* movie;
        void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override
        {
            DrawMovieFrame(gpu, *movie->Frame, target, area.Rect, {80, 60}, {0, 0, 80, 60});
        }
    };
    FramePicture upscaledPicture, sampledPicture;
    upscaledPicture.movie = &upscaled;
    sampledPicture.movie = &sampled;
    // The disc spans 22 to 58 across and 12 to 48 down in frame pixels. This takes four more on
    // each side, times four for the target, so that the edge weighs more than the flat
    // surroundings.
    const Rect around{4 * 18, 4 * 8, 4 * 44, 4 * 44};
    const double upscaledError = meanError(render(upscaledPicture, {320, 240}), disc(4), around);
    const double sampledError = meanError(render(sampledPicture, {320, 240}), disc(4), around);
    EXPECT_LT(upscaledError, sampledError * 0.9) << upscaledError << " against " << sampledError;
}

} // namespace
} // namespace corvath::test
