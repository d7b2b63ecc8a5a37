/*
 * Draws made-up movie frames into an off-screen texture and checks the pixels read back.
 * plainFrame builds the decoded samples, pictureOf uploads them and wraps the textures in a
 * picture, and the fixture's render draws that on black. The last test draws nothing: it compares
 * the pointers that FMovieFrameState hands out as its frame and subtitle change.
 */
#include "Pictures.h"
#include "Screens/MoviePicture.h"
#include "kernel/settings/PictureSettings.h"
#include "sound/movie/Mdec.h"
#include "sound/movie/MovieSubtitles.h"

namespace corvath::test {
namespace {

using platform::Image, platform::Rect, platform::Size;
using Movies = PictureTest;

/// The components are the usual 8-bit ones.
MdecPicture plainFrame(Size size, int luma, int cb, int cr)
{
    // Chroma has half the resolution both ways, rounded down, so 321 x 241 gets 160 x 120 samples.
    // Samples are signed around 128 with sixteen steps to a level: luma 150 is stored as 352.
    const size_t halved = Size{size.width / 2, size.height / 2}.area();
    MdecPicture frame;
    frame.width = size.width;
    frame.height = size.height;
    frame.luma.assign(size.area(), s16((luma - 128) * 16));
    frame.cb.assign(halved, s16((cb - 128) * 16));
    frame.cr.assign(halved, s16((cr - 128) * 16));
    return frame;
}

FMoviePicture pictureOf(const MdecPicture& frame, std::shared_ptr<FMovieSubtitleTexture> subtitle = nullptr)
{
    FMoviePicture picture;
    picture.Frame = std::make_shared<FMovieFrameTextures>(frame, std::move(subtitle));
    return picture;
}

TEST_F(Movies, AFrameIsConvertedToColourAndPlacedInTheScreen)
{
    // JFIF's values for these colours.
    const struct {
        int luma, cb, cr;
        Rgba colour;
    } cases[] = {{76, 85, 255, {254, 0, 0, 255}}, {150, 44, 21, {0, 255, 1, 255}}, {124, 86, 182, {200, 100, 50, 255}}};
    for (const auto& each : cases) {
        const Image image = render(pictureOf(plainFrame({321, 241}, each.luma, each.cb, each.cr)), {800, 480});
        EXPECT_EQ(boundsOfInk(image), (Rect{80, 20, 640, 432}));
        EXPECT_THAT(pixelAt(image, 80, 20), isNear(each.colour));
        EXPECT_THAT(pixelAt(image, 719, 451), isNear(each.colour));
    }
    EXPECT_EQ(boundsOfInk(render(FMoviePicture(), {320, 240})), Rect{});
}

TEST_F(Movies, AtItsOwnSizeAFrameKeepsEverySampleAndASubtitleIsClippedAndLaidOverIt)
{
    MdecPicture frame = plainFrame({320, 216}, 100, 128, 128);
    frame.luma[5 * 320 + 7] = (250 - 128) * 16;
    MovieSubtitleImage subtitle;
    subtitle.x = -10;
    subtitle.y = 215;
    subtitle.width = 16;
    subtitle.height = 2;
    subtitle.pixels.assign(16 * 2 * 4, 0);
    std::ranges::copy(Bytes{255, 255, 0, 255, 0, 0, 128, 128}, &subtitle.pixels[10 * 4]);

    const Image image =
        render(pictureOf(frame, std::make_shared<FMovieSubtitleTexture>(subtitle, Size{320, 216})), {320, 240});
    EXPECT_EQ(pixelAt(image, 7, 15), (Rgba{250, 250, 250, 255}));
    EXPECT_EQ(pixelAt(image, 8, 15), (Rgba{100, 100, 100, 255}));
    EXPECT_EQ(pixelAt(image, 0, 225), (Rgba{255, 255, 0, 255}));
    // The subtitle's colour is already multiplied by its alpha: blue is 128 + 100 * (1 - 128 /
    // 255) = 178.
    EXPECT_THAT(pixelAt(image, 1, 225), isNear({50, 50, 178, 255}));
    EXPECT_EQ(pixelAt(image, 2, 225), (Rgba{100, 100, 100, 255}));

    subtitle.x = 400;
    EXPECT_THAT(FMovieSubtitleTexture(subtitle, {320, 216}).Texture.read<u32>(), testing::Each(0u));
}

TEST_F(Movies, TexturesAreMadeOnceForEachFrameAndEachSubtitle)
{
    // Equal contents but a new pointer each time, so the textures must follow the pointer.
    const auto newFrame = [] { return std::make_shared<MdecPicture>(plainFrame({16, 16}, 0, 0, 0)); };
    const auto frame = newFrame();
    const auto subtitle = std::make_shared<MovieSubtitleImage>();
    FMovieFrameState state;
    state.Update(nullptr, nullptr, MovieFilter::Smooth);
    EXPECT_EQ(state.Textures(), nullptr);

    state.Update(frame, subtitle, MovieFilter::Smooth);
    const auto first = state.Textures();
    state.Update(frame, subtitle, MovieFilter::Smooth);
    EXPECT_EQ(state.Textures(), first);
    state.Update(newFrame(), subtitle, MovieFilter::Smooth);
    EXPECT_NE(state.Textures(), first);
    EXPECT_EQ(state.Textures()->SubtitleTexture, first->SubtitleTexture);
    state.Update(newFrame(), nullptr, MovieFilter::Smooth);
    EXPECT_EQ(state.Textures()->SubtitleTexture, nullptr);
}

} // namespace
} // namespace corvath::test
