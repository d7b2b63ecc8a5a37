// The sample's square and garden read back from the window, each pixel worked from the texels that they are drawn
// with: the square's cobbles are 4-bit texels drawn as they are, and a figure's shadow is subtracted from them; the
// garden's sign is of 8-bit texels in the colour of the evening's mist, and its glass of 15-bit ones, averaged with the
// sky behind it.
#include "Game/Actors.h"
#include "Game/FieldPictures.h"
#include "Game/GardenPictures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/Playthrough.h"
#include "field/camera/CameraGeometry.h"
#include "fieldprogram/FieldProgram.h"
#include "graphics/model/PrimitiveClassification.h"
#include "graphics/screen/PictureSize.h"
#include "graphics/screen/ScreenFit.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/settings/PictureSettings.h"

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

/// The colours of a material's palette but its transparent first one.
std::set<Rgb8> materialColours(sample::Material material)
{
    const std::vector<VramImage> pictures = sample::materialPictures();
    const VramImage& palette = pictures.at(2 * static_cast<size_t>(material) + 1);
    std::set<Rgb8> colours;
    for (size_t index = 1; index < palette.pixels.size(); ++index)
        colours.insert(widened(palette.pixels[index]));
    return colours;
}

/// The floor's colour is 128 everywhere, which leaves a texel as it is.
std::set<Rgb8> cobbleColours()
{
    return materialColours(sample::Material::Cobbles);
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

/// Each channel of `texel` modulated by the same channel of `colour`, of which 128 leaves it as it is.
Rgb8 modulated(Rgb8 texel, Rgb8 colour)
{
    Rgb8 drawn{};
    for (size_t channel = 0; channel < 3; ++channel)
        drawn[channel] = std::min((texel[channel] * colour[channel] + 64) / 128, 255);
    return drawn;
}

/// The colours of the sign by the garden's gate, each of its texels modulated by `mist`, of which 128 leaves it as it
/// is.
std::set<Rgb8> mistySignColours(Rgb8 mist)
{
    // The sign's texels and then its palette come first.
    const VramImage palette = sample::gardenPictures().at(1);
    std::set<Rgb8> colours;
    for (size_t index = 1; index < palette.pixels.size(); ++index)
        colours.insert(modulated(widened(palette.pixels[index]), mist));
    return colours;
}

/// The colours of the glass on the garden's post, 15-bit texels modulated by `mist`.
std::set<Rgb8> mistyGlassColours(Rgb8 mist)
{
    // After the sign's texels and palette.
    const VramImage glass = sample::gardenPictures().at(2);
    std::set<Rgb8> colours;
    for (const u16 texel : glass.pixels)
        colours.insert(modulated(widened(texel & 0x7FFF), mist));
    return colours;
}

Rgb8 rgbAt(const platform::Image& picture, int x, int y)
{
    const std::uint8_t* rgb = &picture.rgba[static_cast<size_t>(y * picture.size.width + x) * 4];
    return {rgb[0], rgb[1], rgb[2]};
}

/// Within a unit in each channel of one of `colours`.
bool isNearOneOf(Rgb8 colour, const std::set<Rgb8>& colours)
{
    for (int red = -1; red <= 1; ++red)
        for (int green = -1; green <= 1; ++green)
            for (int blue = -1; blue <= 1; ++blue)
                if (colours.contains({colour[0] + red, colour[1] + green, colour[2] + blue}))
                    return true;
    return false;
}

/// How many pixels of the rectangle have one of `colours`.
int countOf(const platform::Image& picture, platform::Rect area, const std::set<Rgb8>& colours)
{
    int count = 0;
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            count += colours.contains(rgbAt(picture, x, y));
    return count;
}

/// With the default settings, anti-aliasing among them, at twice the console's picture, in the square.
class SceneryPixels : public testing::Test {
protected:
    void SetUp() override
    {
        game.writeSettings("game.chapter_cards = false\n");
        game.start();
        ASSERT_TRUE(game.startNewGame());
    }

    void walkInto(platform::Key key, s32 map)
    {
        game.press(key);
        ASSERT_TRUE(game.runUntil([&] { return field().map.mapNumber12 == map; }, 20)) << "map " << map;
        game.release(key);
    }

    FieldState& field() { return game.runner().fieldProgram()->runner().state; }

    /// Where the actor's feet are in the console's picture, projected through the view the frame was drawn with.
    std::pair<s32, s32> feetOnScreen(u32 actor)
    {
        const FieldView& view = game.runner().fieldProgram()->viewCamera().view();
        GteContext context = makeFieldGteContext(view.geometry);
        context.rotation = view.geometry.camera;
        const FieldActor& figure = field().actors.at(actor);
        const ProjectedVertex feet = projectVertex(
            context, {static_cast<s16>(figure.x()), static_cast<s16>(figure.y()), static_cast<s16>(figure.z())});
        return {feet.x, feet.y};
    }

    /// The window's rectangle over the picture's pixels within `halfWidth` and `halfHeight` of `centre`.
    static platform::Rect around(std::pair<s32, s32> centre, s16 halfWidth, s16 halfHeight)
    {
        const ScreenFit fit =
            fitScreen(kWindow.width, kWindow.height, DisplaySettings{}, kPictureWidth, kPictureHeight);
        const PixelRect rect =
            makeScreenTransform(fit, kPictureWidth, kPictureHeight)
                .mapRect({static_cast<s16>(centre.first - halfWidth), static_cast<s16>(centre.second - halfHeight),
                          static_cast<s16>(2 * halfWidth), static_cast<s16>(2 * halfHeight)});
        return {fit.x + rect.x, fit.y + rect.y, rect.width, rect.height};
    }

    static constexpr platform::Size kWindow{640, 480};
    Playthrough game{{.windowSize = kWindow}};
};

TEST_F(SceneryPixels, TheSquaresCobblesShowTheirOwnTexelsAndAShadowIsSubtractedFromThem)
{
    const platform::Image picture = game.picture();
    game.savePicture("square-scenery");

    // Open cobbles south of the well, left of the guardian. Only where two of the floor's quads meet do a pixel's
    // samples mix two texels.
    const platform::Rect cobbles{330, 250, 90, 50};
    EXPECT_GE(countOf(picture, cobbles, cobbleColours()), cobbles.width * cobbles.height * 9 / 10);
    EXPECT_EQ(countOf(picture, cobbles, shadowedCobbleColours()), 0);

    // The child beyond the well stands on the middle of its shadow, whose darkest grey is wider than its feet.
    const platform::Rect child = around(feetOnScreen(sample::square::Child), 7, 3);
    EXPECT_GE(countOf(picture, child, shadowedCobbleColours()), 40);
}

TEST_F(SceneryPixels, TheCottagesGardenDoorAndTheFloorUnderItsTableShow)
{
    walkInto(platform::keys::Up, sample::kCottageMap);
    game.runSeconds(1.5);
    const platform::Image picture = game.picture();
    game.savePicture("cottage-scenery");

    // The door in the middle of the north wall, above the leader's head, unlit as the rest of the room is.
    const platform::Rect door{306, 156, 28, 24};
    EXPECT_GE(countOf(picture, door, materialColours(sample::Material::Door)), door.width * door.height / 2);
    // Between the table's legs lies its floor in shade, not the dark where the floor is not drawn.
    const platform::Rect underTheTable{356, 208, 32, 16};
    int dark = 0;
    for (int y = underTheTable.y; y < underTheTable.bottom(); ++y)
        for (int x = underTheTable.x; x < underTheTable.right(); ++x)
            dark += std::ranges::max(rgbAt(picture, x, y)) < 16;
    EXPECT_EQ(dark, 0);
}

TEST_F(SceneryPixels, TheGardensSignAndGlassShowTheirOwnTexelsInTheColourOfTheMist)
{
    walkInto(platform::keys::Up, sample::kCottageMap);
    game.runSeconds(1);
    walkInto(platform::keys::Up, sample::kGardenMap);
    // Past the garden held still, and the hero's first words.
    game.runUntil([&] { return field().messageWindows->openMask != 0; }, 10);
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

    // The glass's pane lies half over the sky's bands, which are the same on either side of it: twice each pixel, less
    // the sky beside it on its row, is one of the glass's own texels in the mist.
    const std::set<Rgb8> glass = mistyGlassColours(mist);
    int pixels = 0, averaged = 0;
    for (int y = 133; y < 154; ++y) {
        const Rgb8 sky = rgbAt(picture, 206, y);
        if (sky != rgbAt(picture, 254, y))
            continue;
        for (int x = 217; x < 250; ++x, ++pixels) {
            const Rgb8 shown = rgbAt(picture, x, y);
            averaged += isNearOneOf({2 * shown[0] - sky[0], 2 * shown[1] - sky[1], 2 * shown[2] - sky[2]}, glass);
        }
    }
    EXPECT_GE(pixels, 500);
    EXPECT_GE(averaged, pixels * 8 / 10);
}

} // namespace
} // namespace corvath::test
