// The gear shop's gear in the Menu's picture: the sample disc's guardian drawn by the field's scene passes into the
// Menu's own scene, which takes the place of the picture the Menu covers while the gear is shown.
#include "Pictures.h"
#include "Platform/Image/ImageFile.h"
#include "Screens/MenuView.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "base/PlainFiles.h"
#include "kernel/Kernel.h"
#include "kernel/settings/PictureSettings.h"
#include "menu/modules/gearshop/GearShopModule.h"
#include "menu/program/MenuHost.h"
#include "menufiles/MenuFiles.h"
#include "menufiles/MenuLoader.h"

#include <cstdlib>
#include <optional>

namespace corvath::test {
namespace {

using platform::Image;

/// The guardian's plates, lit or in shade, and none of the Menu's white, gold or navy.
bool isPlateGrey(const Image& image, int x, int y)
{
    const std::uint8_t* p = image.pixel(x, y);
    const int low = std::min({p[0], p[1], p[2]}), high = std::max({p[0], p[1], p[2]});
    return high - low < 24 && low > 40 && high < 230;
}

/// The glow in the visor's slit.
bool isVisorGlow(const Image& image, int x, int y)
{
    const std::uint8_t* p = image.pixel(x, y);
    return p[1] > p[0] + 40 && p[2] > p[0] + 40;
}

/// Of the picture's middle, where the gear stands at rest: x 130 to 190 and y 30 to 130 of the game's screen.
int countInMiddle(const Image& image, int scale, bool (*is)(const Image&, int, int))
{
    int count = 0;
    for (int y = 30 * scale; y < 130 * scale; ++y)
        for (int x = 130 * scale; x < 190 * scale; ++x)
            count += is(image, x, y);
    return count;
}

/// The guardian's plates, lit or in shade, but brighter than a window's fill.
bool isLitPlate(const Image& image, int x, int y)
{
    return isPlateGrey(image, x, y) && image.pixel(x, y)[0] > 64;
}

struct GameRect {
    int left, top, right, bottom;
};

struct GearShopView : PictureTest {
    static constexpr int kScale = 3;

    void SetUp() override
    {
        PictureTest::SetUp();
        GameState& game = booted.kernel->gameState;
        game.setParty({0, 1, 2});
        game.setJoinedCharacters(0x7);
        game.setAvailableCharacters(0x7);
        for (u32 c = 0; c < kCharacterCount; ++c)
            game.setGearOfCharacter(c, c == 0 ? 0 : kNoGear);
        files = sample::require(loadMenuFiles(booted.disc.image, booted.disc.index, booted.disc.executable));
        services.gameState = &game;
        services.menuFiles = &files;
        services.disc = &booted.disc.image;
        services.fileIndex = &booted.disc.index;
        services.randomSeed = &seed;
        services.pad = &booted.kernel->pad;
        auto module = std::make_unique<GearShopModule>(services, MenuRequest{.mode = 5});
        shop = module.get();
        host.emplace(services, std::move(module));
        view.emplace(nullptr, 0);
    }

    void frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            ASSERT_OK(host->runFrame());
    }

    /// Of a rectangle of the game's screen.
    static int countIn(const Image& image, GameRect area, bool (*is)(const Image&, int, int))
    {
        int count = 0;
        for (int y = area.top * kScale; y < area.bottom * kScale; ++y)
            for (int x = area.left * kScale; x < area.right * kScale; ++x)
                count += is(image, x, y);
        return count;
    }

    /// Every primitive of the sparkles and of the shop's corner sparkle that lies on one of the windows, each reaching
    /// 8 pixels past its rectangle, over the given number of frames; with or without the triad.
    int sparklesOnWindows(std::initializer_list<GameRect> windows, int count, bool withTriad = true)
    {
        int on = 0;
        const auto check = [&](const std::vector<GpuPrimitive>& list) {
            for (const GpuPrimitive& p : list) {
                if (p.command == 0)
                    continue;
                const auto [left, right] =
                    std::minmax({p.vertices[0].x, p.vertices[1].x, p.vertices[2].x, p.vertices[3].x});
                const auto [top, bottom] =
                    std::minmax({p.vertices[0].y, p.vertices[1].y, p.vertices[2].y, p.vertices[3].y});
                for (const GameRect& w : windows)
                    on += right > w.left - 8 && left < w.right + 8 && bottom > w.top - 8 && top < w.bottom + 8;
            }
        };
        for (int frame = 0; frame < count; ++frame) {
            frames(1);
            const GearShopModule::Decorations& d = shop->decorations;
            for (const auto& list : d.triad)
                if (withTriad)
                    check(list);
            for (const auto& emitter : d.emitters)
                check(emitter.list);
            check(d.flash.list);
            check(shop->cursorSprite);
        }
        return on;
    }

    /// One press, then the frames it takes to answer.
    void press(PadButtons buttons, int after)
    {
        booted.kernel->pad.pushSamples({}, vblank++);
        booted.kernel->pad.pushSamples({.buttons = buttons}, vblank++);
        frames(1 + after);
    }

    Image shown()
    {
        view->Follow(settings, booted.kernel->textAssets.font, *host);
        picture = view->MakePicture(plain, 1);
        return render(*picture, {320 * kScale, 224 * kScale});
    }

    /// When CORVATH_SHOTS names a folder, the picture is kept there for a person to look at.
    static void keep(const Image& image, std::string_view name)
    {
        const char* folder = std::getenv("CORVATH_SHOTS");
        if (!folder)
            return;
        const auto png = platform::encodePng(image.size, image.rgba);
        ASSERT_TRUE(png);
        EXPECT_OK(writeFileAtomically(std::filesystem::path(folder) / name, *png));
    }

    BootedGame booted;
    MenuFiles files;
    MenuServices services;
    u32 seed = 1;
    u32 vblank = 0;
    GearShopModule* shop = nullptr;
    std::optional<MenuHost> host;
    FieldSettings settings;
    std::optional<FMenuView> view;
    std::shared_ptr<PlainPicture> plain = std::make_shared<PlainPicture>();
    FScreenPicturePtr picture;
};

TEST_F(GearShopView, TheGuardianStandsInTheMiddleInPlaceOfThePictureTheMenuCovers)
{
    frames(40);
    ASSERT_TRUE(shop->gearShown);
    const Image image = shown();
    keep(image, "gear-shop-top.png");
    EXPECT_TRUE(view->ShowsScene());
    EXPECT_EQ(plain->renders, 0);
    EXPECT_GT(countInMiddle(image, kScale, isPlateGrey), 2000);
    // It faces the buyer, its visor a little in front of its head.
    EXPECT_GT(countInMiddle(image, kScale, isVisorGlow), 20);

    // Once it is hidden again, the covered picture shows where it stood.
    shop->gearShown = 0;
    frames(1);
    const Image hidden = shown();
    EXPECT_FALSE(view->ShowsScene());
    EXPECT_EQ(plain->renders, 1);
    EXPECT_EQ(countInMiddle(hidden, kScale, isPlateGrey), 0);
}

TEST_F(GearShopView, TheMendQuestionCoversNoPartOfTheGuardian)
{
    GearRecord& guardian = booted.kernel->gameState.gear(0);
    guardian.hp = guardian.maxHp / 2;
    guardian.fuel = guardian.maxFuel;
    frames(40);
    press(PadButton::Up, 10);
    press(PadButton::Cross, 30);
    press(PadButton::Cross, 60);
    ASSERT_TRUE(shop->messageShown);
    const Image image = shown();
    keep(image, "gear-shop-service.png");
    // The question's window (66, 70), 192 x 64, shows its own fill and words only; the gear stands above it.
    EXPECT_EQ(countIn(image, {74, 78, 250, 126}, isLitPlate), 0);
    EXPECT_GT(countIn(image, {130, 0, 190, 60}, isLitPlate), 1000);
    // Nor does a sparkle lie on the question's window or on the money's (162, 166), 96 x 20.
    EXPECT_EQ(sparklesOnWindows({{66, 70, 258, 134}, {162, 166, 258, 186}}, 120), 0);
}

// While a list is open, the sparkles keep off the list's window (12, 42), 196 x 116, and its description's (32, 14),
// 252 x 20. The triad is left out: the shop first draws it at (24, 110), on the list, whatever the places it moves to.
TEST_F(GearShopView, TheSparklesKeepOffTheListsWindows)
{
    frames(40);
    press(PadButton::Cross, 30);
    press(PadButton::Cross, 10);
    EXPECT_EQ(sparklesOnWindows({{12, 42, 208, 158}, {32, 14, 284, 34}}, 120, false), 0);
}

// The parts list's heading window stands at (224, 122), 64 x 36, in the buy list and at (200, 122), 112 x 36, when a
// part is fitted; no sparkle lies on either.
TEST_F(GearShopView, TheSparklesKeepOffTheListsHeadingWindow)
{
    frames(40);
    press(PadButton::Cross, 30);
    press(PadButton::Cross, 10);
    EXPECT_EQ(sparklesOnWindows({{224, 122, 288, 158}}, 120, false), 0);
    press(PadButton::Circle, 60);
    press(PadButton::Circle, 60);
    press(PadButton::Up, 10);
    press(PadButton::Cross, 30);
    press(PadButton::Down, 10);
    press(PadButton::Cross, 10);
    ASSERT_EQ(shop->topCursor, 3);
    ASSERT_EQ(shop->subCursor, 2);
    EXPECT_EQ(sparklesOnWindows({{200, 122, 312, 158}}, 120, false), 0);
}

// The buy and sale lists open their window at (12, 42), 196 x 116, and the description's at (32, 14), 252 x 20; the
// buy list's heading window stands at (224, 122), 64 x 36; fitting a part opens the list 176 wide, and the heading at
// (200, 122), 112 x 36. The gear stands in the screen's middle column whatever its place, but under none of them.
TEST_F(GearShopView, TheGuardianStandsClearOfEveryListsWindows)
{
    const std::vector<GameRect> buyWindows{{12, 42, 208, 158}, {32, 14, 284, 34}, {224, 122, 288, 158}};
    const std::vector<GameRect> fitWindows{{12, 42, 188, 158}, {32, 14, 284, 34}, {200, 122, 312, 158}};
    const std::vector<GameRect> saleWindows{{12, 42, 208, 158}, {32, 14, 284, 34}};
    const struct {
        const char* name;
        std::vector<PadButtons> toList;
        int topCursor;
        const std::vector<GameRect>& windows;
    } lists[] = {
        {"buy", {PadButton::Cross, PadButton::Cross}, 2, buyWindows},
        {"sale", {PadButton::Down, PadButton::Cross, PadButton::Cross}, 1, saleWindows},
        {"fit", {PadButton::Up, PadButton::Up, PadButton::Cross, PadButton::Down, PadButton::Cross}, 3, fitWindows},
    };
    frames(40);
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        for (const PadButtons button : list.toList)
            press(button, 30);
        frames(60);
        ASSERT_EQ(shop->topCursor, list.topCursor);
        const Image image = shown();
        keep(image, std::string("gear-shop-") + list.name + ".png");
        for (const GameRect& window : list.windows)
            EXPECT_EQ(countIn(image, window, isLitPlate), 0);
        EXPECT_GT(countIn(image, {120, 158, 200, 224}, isLitPlate), 1000);
        press(PadButton::Circle, 60);
        press(PadButton::Circle, 60);
    }
}

} // namespace
} // namespace corvath::test
