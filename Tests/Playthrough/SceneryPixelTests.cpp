// The sample's square and garden read back from the window, each pixel worked from the texels that they are drawn
// with: the square's cobbles are 4-bit texels drawn as they are, and a figure's shadow is subtracted from them; the
// garden's sign is of 8-bit texels, in the colour of the evening's mist.
#include "Game/FieldPictures.h"
#include "Game/GardenPictures.h"
#include "Game/MapKit.h"
#include "Playthrough/Harness/Playthrough.h"
#include "field/FieldProgram.h"

#include <set>

namespace corvath::test {
namespace {

using Rgb8 = std::array<int, 3>;

/// A 15-bit colour as the renderer shows it: each channel of five bits widened to eight.
Rgb8 widened(u16 colour)
{
    Rgb8 channels{};
    for (size_t channel = 0; channel < 3; ++channel) {
        const int five = colour >> (5 * channel) & 31;
        channels[channel] = five << 3 | five >> 2;
    }
    return channels;
}

/// The colours of the cobbles' palette but its transparent first one. The floor's colour is 128 everywhere, which
/// leaves a texel as it is.
std::set<Rgb8> cobbleColours()
{
    const std::vector<VramImage> pictures = sample::materialPictures();
    const VramImage& palette = pictures.at(2 * static_cast<size_t>(sample::Material::Cobbles) + 1);
    std::set<Rgb8> colours;
    for (size_t index = 1; index < palette.pixels.size(); ++index)
        colours.insert(widened(palette.pixels[index]));
    return colours;
}

/// The cobbles under the middle of a shadow: its disc's darkest grey, at the shadow's colour of 128, subtracted from
/// each channel.
std::set<Rgb8> shadowedCobbleColours()
{
    const std::vector<Colour15>& greys = sample::drawShadow().palette;
    const int grey = widened(greys.back())[0];
    std::set<Rgb8> colours;
    for (const Rgb8& cobble : cobbleColours())
        colours.insert({std::max(cobble[0] - grey, 0), std::max(cobble[1] - grey, 0), std::max(cobble[2] - grey, 0)});
    return colours;
}

/// The colours of the sign by the garden's gate, each of its texels modulated by `mist`, of which 128 leaves it as it
/// is.
std::set<Rgb8> mistySignColours(Rgb8 mist)
{
    // The sign's texels and then its palette come first.
    const VramImage palette = sample::gardenPictures().at(1);
    std::set<Rgb8> colours;
    for (size_t index = 1; index < palette.pixels.size(); ++index) {
        const Rgb8 texel = widened(palette.pixels[index]);
        Rgb8 drawn{};
        for (size_t channel = 0; channel < 3; ++channel)
            drawn[channel] = std::min((texel[channel] * mist[channel] + 64) / 128, 255);
        colours.insert(drawn);
    }
    return colours;
}

/// How many pixels of the rectangle have one of `colours`.
int countOf(const platform::Image& picture, platform::Rect area, const std::set<Rgb8>& colours)
{
    int count = 0;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x) {
            const std::uint8_t* rgb = &picture.rgba[static_cast<size_t>(y * picture.size.width + x) * 4];
            count += colours.contains({rgb[0], rgb[1], rgb[2]});
        }
    return count;
}

/// With the default settings, anti-aliasing among them, at twice the console's picture, in the square.
class SceneryPixels : public testing::Test {
protected:
    void SetUp() override
    {
        game.writeSettings("game.chapter_cards = false\n");
        game.start();
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Field));
        game.runSeconds(1.5);
    }

    void walkInto(platform::Key key, s32 map)
    {
        game.press(key);
        ASSERT_TRUE(game.runUntil([&] { return field().map.mapNumber12 == map; }, 20)) << "map " << map;
        game.release(key);
    }

    FieldState& field() { return game.runner().fieldProgram()->runner().state; }

    Playthrough game{{.windowSize = {640, 480}}};
};

TEST_F(SceneryPixels, TheSquaresCobblesShowTheirOwnTexelsAndAShadowIsSubtractedFromThem)
{
    const platform::Image picture = game.picture();
    game.savePicture("square-scenery");

    // Open cobbles south of the well, between the child and the guardian. Only where two of the floor's quads meet
    // do a pixel's samples mix two texels.
    const platform::Rect cobbles{330, 250, 90, 50};
    EXPECT_GE(countOf(picture, cobbles, cobbleColours()), cobbles.width * cobbles.height * 9 / 10);
    EXPECT_EQ(countOf(picture, cobbles, shadowedCobbleColours()), 0);

    // The child by the well stands on the middle of its shadow, whose darkest grey is wider than its feet.
    const platform::Rect child{375, 212, 36, 24};
    EXPECT_GE(countOf(picture, child, shadowedCobbleColours()), 40);
}

TEST_F(SceneryPixels, TheGardensSignShowsItsOwnTexelsInTheColourOfTheMist)
{
    constexpr s32 kCottage = 2, kGarden = 239;
    walkInto(platform::keys::Up, kCottage);
    game.runSeconds(1);
    walkInto(platform::keys::Up, kGarden);
    // Past the hero's first words and the garden's dissolve back.
    game.runSeconds(3);
    for (int page = 0; page < 5 && field().messageWindows->openMask != 0; ++page) {
        game.tap(platform::keys::Enter);
        game.runSeconds(1);
    }
    game.runSeconds(2);
    const platform::Image picture = game.picture();
    game.savePicture("garden-scenery");

    // The mist's far colour, which the garden's director sets, and all of the garden lies beyond the mist's far end.
    const Rgb8 mist{150, 150, 176};
    // The sign's board, behind the gardener's feet and between its legs.
    const platform::Rect sign{366, 210, 46, 42};
    EXPECT_GE(countOf(picture, sign, mistySignColours(mist)), sign.width * sign.height * 85 / 100);
    // Drawn as they are, without the mist, the texels would be darker.
    EXPECT_LT(countOf(picture, sign, mistySignColours({128, 128, 128})), sign.width * sign.height / 10);
}

} // namespace
} // namespace corvath::test
