// The sample game's square, drawn by the whole application as a player sees it.
#include "Playthrough/Harness/Playthrough.h"

#include <map>
#include <set>
#include <string>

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
    Playthrough game({.discs = {1}, .drawOnlyPictures = true, .windowSize = {960, 672}});
    game.start();
    ASSERT_TRUE(game.startNewGame());
    game.runSecondsDrawingTheEnd(3);
    game.savePicture("field-square");
    game.runSecondsDrawingTheEnd(4);
    game.hold(platform::keys::Left, 0.8);
    game.savePicture("field-square-walked");
    EXPECT_GT(coloursWithin(game.picture(), {0, 0, 960, 672}), 50u);
}

// The scene fills the whole width of a wide window, beyond the console's picture on either side.
TEST(FieldPictures, AWideWindowShowsMoreOfTheSquare)
{
    Playthrough game({.discs = {1}, .drawOnlyPictures = true, .windowSize = {1280, 720}});
    game.start();
    ASSERT_TRUE(game.startNewGame());
    game.runSecondsDrawingTheEnd(7);
    game.savePicture("field-square-wide");
    // The console's picture is 1028 wide from x = 126; the square's east wall runs on to the window's edge.
    EXPECT_GT(coloursWithin(game.picture(), {1160, 0, 120, 720}), 50u);
}

/// How many pixels within `area` are black.
int blackWithin(const platform::Image& image, const platform::Rect& area)
{
    int black = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const u8* pixel = image.pixel(x, y);
            black += pixel[0] + pixel[1] + pixel[2] < 24;
        }
    return black;
}

// The console leaves out what lies wholly beyond its picture's edges; in range, scenery that a wide window shows is
// drawn there too.
TEST(FieldPictures, CullingInRangeDrawsTheSceneryBeyondTheConsolesPicture)
{
    std::map<std::string, int> black;
    for (const std::string culling : {"original", "in_range"}) {
        Playthrough game({.discs = {1}, .drawOnlyPictures = true, .windowSize = {1280, 720}});
        game.writeSettings("field.culling = " + culling + "\n");
        game.start();
        ASSERT_TRUE(game.startNewGame());
        game.runSecondsDrawingTheEnd(7);
        game.savePicture("field-square-culling-" + culling);
        // Beyond the console's picture, which is 1028 wide from x = 126, on either side.
        black[culling] =
            blackWithin(game.picture(), {0, 0, 120, 720}) + blackWithin(game.picture(), {1160, 0, 120, 720});
    }
    EXPECT_GT(black["original"], black["in_range"] + 2000)
        << "black beyond the edges: " << black["original"] << " left out, " << black["in_range"] << " in range";
}

} // namespace
} // namespace corvath::test
