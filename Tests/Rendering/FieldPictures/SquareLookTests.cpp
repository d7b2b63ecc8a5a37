// How the sample's square looks as the party walks it: the camera keeps to the square, the cottage's door shows in
// its wall, and the figures turn their backs as they walk away.
#include "Playthrough/Harness/Playthrough.h"
#include "fieldprogram/FieldProgram.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/GteContext.h"

#include <cstdlib>

namespace corvath::test {
namespace {

constexpr int kScale = 3;                         ///< The window is the console's picture three times over.
constexpr ShortVector kDoorMiddle{-60, -36, 392}; ///< Of the cottage's door, in the square's north wall.

using Rgb = std::array<int, 3>;

int countPixels(const platform::Image& picture, const platform::Rect& area, const std::function<bool(Rgb)>& wanted)
{
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const u8* pixel = picture.pixel(x, y);
            count += wanted({pixel[0], pixel[1], pixel[2]});
        }
    return count;
}

Rgb meanColour(const platform::Image& picture, const platform::Rect& area)
{
    Rgb sum{};
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            for (size_t channel = 0; channel < 3; ++channel)
                sum[channel] += picture.pixel(x, y)[channel];
    for (int& channel : sum)
        channel /= area.width * area.height;
    return sum;
}

// The figures' eyes are the one colour of theirs that is this dark and this blue.
bool isEye(Rgb rgb)
{
    return std::abs(rgb[0] - 0x20) <= 8 && std::abs(rgb[1] - 0x18) <= 8 && std::abs(rgb[2] - 0x28) <= 8;
}

class SquareLook : public testing::Test {
protected:
    void SetUp() override
    {
        game.start();
        ASSERT_TRUE(game.startNewGame());
        // Past the chapter's card, which fades out over the square.
        game.runSecondsDrawingTheEnd(7);
    }

    FieldState& field() { return game.runner().fieldProgram()->runner().state; }

    Playthrough game{{.discs = {1}, .drawOnlyPictures = true, .windowSize = {320 * kScale, 224 * kScale}}};
};

TEST_F(SquareLook, TheCameraShowsTheSquareDownToTheBottomOfThePicture)
{
    const platform::Image picture = game.picture();
    const int height = picture.size.height, width = picture.size.width;
    const int black = countPixels(picture, {0, height * 2 / 3, width, height / 3},
                                  [](Rgb rgb) { return rgb[0] + rgb[1] + rgb[2] < 24; });
    EXPECT_LT(black, width * height / 3 / 20) << "of the lower third, " << black << " pixels are black";
}

TEST_F(SquareLook, TheCottagesDoorShowsInTheNorthWall)
{
    game.savePicture("square-door");
    // The middle of the door, and a point beside it on the same wall, seen through the field's camera.
    const ScreenProjection& projection = field().projection;
    const GteContext camera{.rotation = projection.cameraGte,
                            .offsetX = kPictureCentreX << 16,
                            .offsetY = kPictureCentreY << 16,
                            .projection = static_cast<u16>(projection.projectionDistance)};
    const ProjectedVertex middle = projectVertex(camera, kDoorMiddle);
    const ProjectedVertex beside = projectVertex(camera, kDoorMiddle + ShortVector{90, 0, 0});
    const auto boxAt = [](const ProjectedVertex& point) {
        return platform::Rect{kScale * (point.x - 3), kScale * (point.y - 3), kScale * 6, kScale * 6};
    };
    const Rgb door = meanColour(game.picture(), boxAt(middle));
    const Rgb wall = meanColour(game.picture(), boxAt(beside));
    EXPECT_GT(std::abs(door[0] - wall[0]) + std::abs(door[1] - wall[1]) + std::abs(door[2] - wall[2]), 24)
        << "door " << door[0] << " " << door[1] << " " << door[2] << ", wall " << wall[0] << " " << wall[1] << " "
        << wall[2];
}

TEST_F(SquareLook, FiguresShowTheirBacksWalkingAwayAndTheirFacesComingCloser)
{
    const platform::Rect whole{0, 0, 320 * kScale, 224 * kScale};
    game.hold(platform::keys::Up, 1);
    game.savePicture("square-walked-north");
    const int away = countPixels(game.picture(), whole, isEye);
    game.hold(platform::keys::Down, 1);
    game.savePicture("square-walked-south");
    const int closer = countPixels(game.picture(), whole, isEye);
    // Three of the party, each with two eyes of a console pixel square.
    EXPECT_GE(closer, away + 3 * 2 * kScale * kScale) << "eyes walking away: " << away << ", coming closer: " << closer;
}

} // namespace
} // namespace corvath::test
