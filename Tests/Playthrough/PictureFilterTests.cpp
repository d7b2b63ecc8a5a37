#include "Platform/Image/ImageFile.h"
#include "Playthrough/Harness/Playthrough.h"
#include "base/PlainFiles.h"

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

/// Pixels far more red and blue than green, as nothing of the sample game is.
int magentaPixels(const platform::Image& image)
{
    int count = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        count += image.rgba[i] > 2 * image.rgba[i + 1] + 40 && image.rgba[i + 2] > 2 * image.rgba[i + 1] + 40;
    return count;
}

/// Twice the size, and magenta wherever the texture is not transparent.
Bytes paintedOver(const platform::Image& captured)
{
    const platform::Size size{captured.size.width * 2, captured.size.height * 2};
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const u8 alpha = captured.pixel(x / 2, y / 2)[3];
            rgba.insert(rgba.end(), {255, 0, 255, alpha});
        }
    }
    return *platform::encodePng(size, rgba);
}

TEST(PictureFilters, CapturedTexturesPaintedIntoThePackShowOnTheField)
{
    Playthrough game({.discs = {1}, .windowSize = {640, 480}});
    game.writeSettings("assets.capture_textures = true\n");
    game.start();
    ASSERT_TRUE(game.startNewGame());
    game.runSeconds(1);
    EXPECT_LT(magentaPixels(game.picture()), 100);

    const std::filesystem::path textures = game.home / "Assets/textures";
    int painted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(textures / "original/captured")) {
        const auto file = readFileIfPresent(entry.path());
        ASSERT_TRUE(file.ok() && *file);
        game.home.write(textures / "pack" / entry.path().filename(),
                        paintedOver(*platform::decodeImage(**file, 1 << 20)));
        ++painted;
    }
    EXPECT_GT(painted, 10);

    // The pack is listed in the background, and its pictures decoded there.
    game.changeSettings([](PlayerSettings& settings) { settings.assets.external = true; });
    EXPECT_TRUE(game.runUntil([&] { return magentaPixels(game.picture()) > 640 * 480 / 4; }, 2));
    game.savePicture("field-painted-pack");
}

} // namespace
} // namespace corvath::test
