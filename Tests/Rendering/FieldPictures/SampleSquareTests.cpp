// The sample game's square, drawn by the whole application as a player sees it.
#include "Playthrough/Harness/Playthrough.h"

#include <set>

namespace corvath::test {
namespace {

/// How many different colours the picture holds within `area`.
size_t coloursWithin(const platform::Image& image, const platform::Rect& area)
{
    std::set<u32> colours;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const u8* pixel = image.pixel(x, y);
            colours.insert(u32{pixel[0]} | u32{pixel[1]} << 8 | u32{pixel[2]} << 16);
        }
    return colours.size();
}

TEST(FieldPictures, TheSampleSquareIsDrawn)
{
    Playthrough game({.discs = {1}, .windowSize = {960, 672}});
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 120));
    game.runSeconds(3);
    game.savePicture("field-square");
    game.runSeconds(4);
    game.hold(platform::keys::Left, 0.8);
    game.savePicture("field-square-walked");
    EXPECT_GT(coloursWithin(game.picture(), {0, 0, 960, 672}), 50u);
}

// The scene fills the whole width of a wide window, beyond the console's picture on either side.
TEST(FieldPictures, AWideWindowShowsMoreOfTheSquare)
{
    Playthrough game({.discs = {1}, .windowSize = {1280, 720}});
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 120));
    game.runSeconds(7);
    game.savePicture("field-square-wide");
    // The console's picture is 1028 wide from x = 126; the square's east wall runs on to the window's edge.
    EXPECT_GT(coloursWithin(game.picture(), {1160, 0, 120, 720}), 50u);
}

} // namespace
} // namespace corvath::test
