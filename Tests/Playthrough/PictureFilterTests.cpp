#include "Playthrough/Harness/Playthrough.h"

namespace corvath::test {
namespace {

/// How much neighbouring rows differ, on average over the middle of the picture.
double rowContrast(const platform::Image& image)
{
    double sum = 0;
    int count = 0;
    for (int y = image.size.height / 4; y < image.size.height * 3 / 4; ++y) {
        for (int x = image.size.width / 4; x < image.size.width * 3 / 4; ++x, ++count)
            sum += std::abs(image.pixel(x, y)[1] - image.pixel(x, y + 1)[1]);
    }
    return sum / count;
}

TEST(PictureFilters, TheOpeningMovieShowsThroughTheCrtFilterAndItsUpscaling)
{
    Playthrough game({.discs = {1}, .windowSize = {960, 720}});
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie, 5));
    game.runSeconds(1);
    const double plain = rowContrast(game.picture());

    game.changeSettings([](PlayerSettings& settings) { settings.display.crtFilter = CrtFilter::Tv; });
    game.runFrames(1);
    // Three output rows to each of the tube's lines, each brighter in its middle.
    EXPECT_GT(rowContrast(game.picture()), 2 * plain);
    game.savePicture("opening-crt-tv");

    game.changeSettings([](PlayerSettings& settings) {
        settings.display.crtFilter = CrtFilter::Off;
        settings.field.movieFilter = MovieFilter::Upscaled;
    });
    game.runFrames(8);
    const platform::Image upscaled = game.picture();
    EXPECT_GT(upscaled.pixel(480, 360)[0] + upscaled.pixel(480, 360)[1] + upscaled.pixel(480, 360)[2], 0);
    game.savePicture("opening-upscaled");
}

} // namespace
} // namespace corvath::test
