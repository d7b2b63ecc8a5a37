/*
 * Checks the Menu's picture from the frame a module publishes to the pixels drawn over the picture
 * it covers. In most tests a module queues primitives and publishes them, the view follows the
 * host to take up that frame, and only then is a picture made and its quads read or rendered. The
 * view places what moves between the last two frames it followed, so the order and number of
 * publish and follow calls decide what a test sees. The last test goes through a whole game
 * instead, with the Menu opened from the field.
 */
#include "Game/MenuSample.h"
#include "Game/SampleGame.h"
#include "Pictures.h"
#include "Rendering/CachedPictures.h"
#include "Screens/MenuView.h"
#include "Screens/ProgramPictures.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "field/support/TestMap.h"
#include "graphics/primitives/LayerLists.h"
#include "kernel/settings/PictureSettings.h"
#include "menu/program/MenuHost.h"
#include "menu/program/MenuProgramFactory.h"
#include "menufiles/MenuFiles.h"
#include "menufiles/MenuLoader.h"

#include <functional>
#include <optional>

namespace corvath::test {
namespace {

using platform::Rect;

/// A module whose frames the test draws and publishes itself.
class DrawnModule final : public MenuModule {
public:
    using MenuModule::MenuModule;

    MenuScreen start() override { return idle(*this); }
    // Left empty so that a frame goes out only through publish(), when a test asks for it.
    void finishFrame() override {}

    /// Publishes one frame of what `draw` queues.
    void publish(const std::function<void(DrawnModule&)>& draw)
    {
        // An empty function stands for a frame with nothing queued; calling it would throw.
        if (draw)
            draw(*this);
        publishFrame();
    }

private:
    // The coroutine keeps only a reference to the module, so the module has to outlive it. The
    // loop has no end, which keeps the module running for as long as its host does.
    static MenuScreen idle(MenuModule& module)
    {
        for (;;)
            co_await module.suspendUntilNextFrame();
    }
};

// The corners run top left, top right, bottom left, bottom right: (40, 30) with 20 x 10 gives (40,
// 30), (60, 30), (40, 40), (60, 40). A flat quad has one colour, held in its first vertex. Quads
// that should be taken for the same thing in two frames are given the same key.
GpuPrimitive flatQuad(int x, int y, int width, int height, u32 key = 0)
{
    GpuPrimitive quad{.command = gpu::kFlatQuad, .key = key};
    quad.vertices[0].colour = {200, 80, 40};
    const int xs[] = {x, x + width, x, x + width}, ys[] = {y, y, y + height, y + height};
    for (size_t k = 0; k < 4; ++k) {
        quad.vertices[k].x = static_cast<s16>(xs[k]);
        quad.vertices[k].y = static_cast<s16>(ys[k]);
    }
    return quad;
}

struct MenuView : PictureTest {
    MenuView()
    {
        // The page dots' frames, each of its own width so that they tell themselves apart.
        const auto part = [](s16 width) { return SpritePart{.width = width, .height = 8, .pageX = 320}; };
        files.sheet.setFrame(277, {part(10)});
        files.sheet.setFrame(290, {part(12)});
        files.sheet.setFrame(kL1Frame, {part(16)});
        files.sheet.setFrame(kR1Frame, {part(18)});
        // This one is no part of the page dots: the prompt's test draws it and looks for a key's
        // glyph in its place.
        files.sheet.setFrame(249, {part(14)});
        services.menuFiles = &files;
        auto made = std::make_unique<DrawnModule>(services, MenuRequest{});
        // The pointer is taken before the host gets ownership in the next line; after the move,
        // `made` is empty.
        module = made.get();
        host.emplace(services, std::move(made));
    }

    void SetUp() override
    {
        PictureTest::SetUp();
        view.emplace(nullptr, 0);
    }

    // Each call hands the view one new frame. A test that needs another view or font publishes on
    // the module and calls Follow itself.
    void publish(const std::function<void(DrawnModule&)>& draw = {})
    {
        module->publish(draw);
        view->Follow(settings, font, *host);
    }

    // The picture is held in `shown`, so the reference lasts until the next call replaces it. A
    // frame must have been followed first, since MakePicture gives null before that and the result
    // is dereferenced here.
    const FMenuPicture& picture(float fraction = 1)
    {
        shown = view->MakePicture(plain, fraction);
        return dynamic_cast<const FMenuPicture&>(*shown);
    }

    // Members are destroyed from the last to the first, so the view and the host go before the
    // services and the files those point to.
    MenuFiles files;
    MenuServices services;
    // Borrowed: the host owns the module.
    DrawnModule* module = nullptr;
    std::optional<MenuHost> host;
    FieldSettings settings;
    /// No test but the labels' writes a text.
    MessageFont font;
    /// Its mirrors need the GPU.
    std::optional<FMenuView> view;
    std::shared_ptr<PlainPicture> plain = std::make_shared<PlainPicture>();
    FScreenPicturePtr shown;
};

TEST_F(MenuView, TheMenuIsDrawnOverThePictureItCovers)
{
    // With no frame followed yet there is no Menu to draw, so the caller gets null and not the
    // covered picture.
    EXPECT_EQ(view->MakePicture(plain, 1), nullptr);
    publish([](DrawnModule& m) { m.layers.append(LayerLists::kSpriteLayer, flatQuad(40, 30, 20, 10)); });
    const platform::Image image = render(picture(), {640, 448});
    EXPECT_EQ(plain->renders, 1);
    // The game's 320 x 224 screen fills 640 x 448, so the quad at (40, 30), 20 x 10, doubles in
    // place and size. The covered picture's own pixel counts as ground here, not as ink.
    EXPECT_EQ(boundsOfInk(image, PlainPicture::kPixel), (Rect{80, 60, 40, 20}));
    EXPECT_EQ(shown->GetSize(), (platform::Size{320, 224}));
}

TEST_F(MenuView, AStillPictureKeepsTheMenusFirstQuadWithoutTextureOverItUntilEitherChanges)
{
    // Another view of the same Menu draws the same frames over the picture as it is, drawn anew each time.
    std::optional<FMenuView> other;
    other.emplace(nullptr, 0);
    const auto frame = [&](u8 red) {
        publish([red](DrawnModule& m) {
            // The layer draws what was added last first: the quad over the whole screen.
            for (GpuPrimitive quad : {flatQuad(40, 30, 20, 10), flatQuad(0, 0, 320, 224)}) {
                quad.vertices[0].colour = {red, 40, 40};
                m.layers.append(LayerLists::kSpriteLayer, quad);
            }
        });
        // Both views have to follow the same frame, or the comparison below would be between two
        // different Menus.
        other->Follow(settings, font, *host);
    };
    const platform::Size window{640, 448};
    const auto expected = [&](const FScreenPicturePtr& covered) {
        return render(*other->MakePicture(covered, 1), window).rgba;
    };
    const auto still = std::make_shared<FStillPicture>(plain);

    frame(100);
    EXPECT_EQ(render(*view->MakePicture(still, 1), window).rgba, expected(plain));
    // The second round is the one that can use what was kept: the still picture does not draw the
    // plain one again, and the pixels must still match the view that draws all of it anew.
    EXPECT_EQ(render(*view->MakePicture(still, 1), window).rgba, expected(plain));
    // Once for the still picture, and once for each of the other view's.
    EXPECT_EQ(plain->renders, 3);

    // Only the quads' colour changes here, so a kept quad that was not renewed would still show a
    // red of 100.
    frame(160);
    EXPECT_EQ(render(*view->MakePicture(still, 1), window).rgba, expected(plain));
    // Now the Menu's frame stays and the covered picture changes, to one that fills the left half
    // of the screen alone.
    auto half = std::make_shared<PlainPicture>();
    half->covers = {0, 0, 160, 224};
    EXPECT_EQ(render(*view->MakePicture(std::make_shared<FStillPicture>(half), 1), window).rgba, expected(half));
}

TEST_F(MenuView, TwoSlotsPlaceWhatMovesBetweenTheLastTwoFrames)
{
    // The inner function copies `x`, as it is called after this one has returned.
    const auto at = [](int x) {
        return [x](DrawnModule& m) { m.layers.append(LayerLists::kSpriteLayer, flatQuad(x, 20, 10, 10, 7)); };
    };
    // The first frame has none before it, so a fraction of 0.5 still gives the quad's own place.
    publish(at(0));
    EXPECT_FLOAT_EQ(picture(0.5f).Quads.at(0).vertices[0].x, 0);

    publish(at(100));
    EXPECT_FLOAT_EQ(picture(0.5f).Quads.at(0).vertices[0].x, 50);
    EXPECT_FLOAT_EQ(picture(1).Quads.at(0).vertices[0].x, 100);

    // The frame held already changes nothing.
    const u32 held = view->HeldFrameNumber();
    // Were the same frame taken in twice, both slots would hold x = 100 and the half-way place
    // below would be 100 instead of 50.
    view->Follow(settings, font, *host);
    EXPECT_EQ(view->HeldFrameNumber(), held);
    EXPECT_FLOAT_EQ(picture(0.5f).Quads.at(0).vertices[0].x, 50);

    // A Menu that counts from 1 again has no frame before its first.
    module->frameOutput.frameNumber = 0;
    // Publishing raises the number from 0 to 1. Mixed with the frame before, the quad would stand
    // at 150; it must stand at 200.
    publish(at(200));
    EXPECT_EQ(view->HeldFrameNumber(), 1u);
    EXPECT_FLOAT_EQ(picture(0.5f).Quads.at(0).vertices[0].x, 200);

    view->Clear();
    EXPECT_EQ(view->MakePicture(plain, 1), nullptr);
}

TEST_F(MenuView, WhatSpinsWithTheTransitionLandsWhereTheMenuProjectedIt)
{
    module->transition = {.angleX = 620, .angleY = -96, .offsetX = 12, .offsetY = -8, .depth = 1800};
    // The context is worked out from the transition's values, so it is rebuilt after they are set
    // and before anything is transformed.
    module->rebuildTransitionContext();
    GpuPrimitive spun = flatQuad(0, 0, 0, 0);
    setQuadCorners(spun.corners, -60, -40, 120, 80);
    publish([&](DrawnModule& m) { m.transformEntry(spun, true, LayerLists::kSpriteLayer); });

    // The module's own projected vertices are the measure; the view arrives at its quad
    // separately, and the two may differ by rounding.
    const GpuPrimitive& projected = module->frameOutput.primitives.at(0);
    const ScreenQuad& quad = picture().Quads.at(0);
    // The console's projection rounds down, in 4.12 fixed point.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(quad.vertices[k].x, projected.vertices[k].x, 1.5) << k;
        EXPECT_NEAR(quad.vertices[k].y, projected.vertices[k].y, 1.5) << k;
    }
}

TEST_F(MenuView, ThePageDotsShowFromFourPagesOn)
{
    // Two pages share a dot, and the wider one, 12 / 2 = 6, is the current: page 2 of 4 lights the
    // second of two, page 6 of 8 the fourth of four. For eight pages the row is 11 x 4 - 3 = 41
    // wide and half of it is 20, so L1 is at 131 - 20 = 111, the dots start at 160 - 20 = 140, and
    // R1 is at 41 - 20 + 149 = 170.
    struct Case {
        bool shown;
        s32 current, count;
        std::vector<std::pair<float, float>> quads; ///< Left edge and width of each.
    } cases[] = {
        {true, 2, 3, {}},
        {false, 0, 8, {}},
        // 11 n - 3 = 19 wide: L1 at 131 - 9, the dots at 151 and 162 at half size, R1 at 19 - 9 + 149.
        {true, 2, 4, {{122, 16}, {151, 5}, {162, 6}, {159, 18}}},
        {true, 6, 8, {{111, 16}, {140, 5}, {151, 5}, {162, 5}, {173, 6}, {170, 18}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.count << " pages");
        publish([&](DrawnModule& m) { m.frameOutput.pageIndicator = {each.shown, each.current, each.count}; });
        const FMenuPicture& shownPicture = picture();
        ASSERT_EQ(shownPicture.Quads.size(), each.quads.size());
        for (size_t k = 0; k < each.quads.size(); ++k) {
            EXPECT_FLOAT_EQ(shownPicture.Quads[k].vertices[0].x, each.quads[k].first) << k;
            EXPECT_FLOAT_EQ(shownPicture.Quads[k].vertices[1].x - shownPicture.Quads[k].vertices[0].x,
                            each.quads[k].second)
                << k;
            EXPECT_FLOAT_EQ(shownPicture.Quads[k].vertices[0].y, 2) << k;
        }
    }
}

TEST_F(MenuView, APromptShowsThePlayersOwnKey)
{
    struct Keys : PromptGlyphSource {
        ButtonGlyph glyphFor(u8) const override { return {ButtonIconStyle::KeyboardAndMouse, "E", "E"}; }
        s32 generation() const override { return 1; }
    } keys;
    // The view is given the address of `keys`, which is declared first and so outlives it.
    FMenuView withKeys(nullptr, 0, &keys);
    const auto drawPrompt = [&](DrawnModule& m) {
        std::vector<GpuPrimitive> prompt;
        files.sheet.drawFrame(249, 100, 100, kFixedOne, prompt);
        m.queueLayerEntries(prompt);
    };
    module->publish(drawPrompt);
    withKeys.Follow(settings, font, *host);
    // A Menu with nothing to cover still makes a picture. It takes the place of `shown`, so
    // `withGlyph` is good only until picture() is called below.
    shown = withKeys.MakePicture(nullptr, 1);
    const auto& withGlyph = dynamic_cast<const FMenuPicture&>(*shown);
    ASSERT_EQ(withGlyph.Quads.size(), 1u);
    EXPECT_EQ(withGlyph.Quads[0].texture->source, QuadTextureSource::GlyphBank);
    EXPECT_NE(withGlyph.GlyphMirror, nullptr);

    // The fixture's view has no source of glyphs; following the very same frame, it keeps the
    // Menu's own sprite.
    view->Follow(settings, font, *host);
    EXPECT_EQ(picture().Quads.at(0).texture->source, QuadTextureSource::Program);
    EXPECT_EQ(picture().GlyphMirror, nullptr);
}

TEST_F(MenuView, LabelsAreWrittenInTheGamesFontWhereTheirPlacementSays)
{
    BootedGame game;
    const MessageFont& gameFont = game.kernel->textAssets.font;
    // The second label gives no `secondX`, so its "Ok" is written at x = 0. Three texts with two
    // quads each make the six below: "Speed" at 0 and 1, "Fast" at 2 and 3, "Ok" at 4 and 5.
    module->publish([](DrawnModule& m) {
        m.frameOutput.labels = {{{.x = 40, .y = 100, .secondX = 200}, "Speed", "Fast"},
                                {{.x = 40, .y = 150}, "", "Ok"}};
    });
    view->Follow(settings, gameFont, *host);
    const FMenuPicture& labelled = picture();
    // The outline and the ink of each text; a label's empty text draws nothing.
    ASSERT_EQ(labelled.LabelQuads.size(), 6u);
    EXPECT_FLOAT_EQ(labelled.LabelQuads[0].vertices[0].x, 40);
    EXPECT_FLOAT_EQ(labelled.LabelQuads[0].vertices[0].y, 100);
    EXPECT_FLOAT_EQ(labelled.LabelQuads[2].vertices[0].x, 200);
    EXPECT_FLOAT_EQ(labelled.LabelQuads[4].vertices[0].x, 0);
    EXPECT_FLOAT_EQ(labelled.LabelQuads[4].vertices[0].y, 150);

    // With the covered picture drawing nothing, the ink that is measured is the labels' alone:
    // from "Ok" at the left edge to "Fast" beyond x = 200.
    plain->covers = {0, 0, 0, 0};
    const platform::Image image = render(labelled, {320, 224});
    const Rect ink = boundsOfInk(image);
    EXPECT_LT(ink.x, 12);
    EXPECT_GT(ink.x + ink.width, 200);
    EXPECT_GE(ink.y, 100);
    EXPECT_LE(ink.y + ink.height, 150 + 13);

    module->publish([](DrawnModule& m) { m.frameOutput.labels.clear(); });
    view->Follow(settings, gameFont, *host);
    EXPECT_TRUE(picture().LabelQuads.empty());
}

// Each corner of a window meets its two edges along the frame: the pixel on the corner's side of each join is the
// one on the edge's side. The Menu turns the corner pieces, so this holds only where the sheet allows for it.
TEST_F(MenuView, TheSamplesWindowCornersMeetTheirEdges)
{
    // The fixture's sheet has only a few bare frames, so this test loads the sample disc's Menu
    // files and gives them a host of their own.
    sample::DiscBuilder builder(1);
    sample::addBootData(builder);
    sample::addMenuDiscFiles(builder, sample::makeMenuDiscFiles());
    const sample::OpenedDisc disc = builder.open();
    const MenuFiles sampleFiles = sample::require(loadMenuFiles(disc.image, disc.index, disc.executable));
    MenuServices sampleServices;
    sampleServices.menuFiles = &sampleFiles;
    auto made = std::make_unique<DrawnModule>(sampleServices, MenuRequest{});
    DrawnModule& drawn = *made;
    MenuHost sampleHost(sampleServices, std::move(made));
    drawn.loadMenuImages();
    // The window spans 100 to 196 and 80 to 128, and its frame lies in the four pixels just
    // outside. The first join thus compares column 107, the corner's last, with column 108, the
    // edge's first, over rows 76 to 79.
    constexpr int x = 100, y = 80, right = x + 96, bottom = y + 48;
    drawn.publish([&](DrawnModule& m) {
        m.openWindow(2, x, y, right - x, bottom - y, false, false, 4, false);
        m.drawWindows();
    });
    view->Follow(settings, font, sampleHost);
    plain->covers = {0, 0, 0, 0};
    const platform::Image image = render(picture(), {kPictureWidth, kPictureHeight});

    // Each join: where it lies, which way the frame crosses it, and the frame's four pixels across.
    struct Join {
        const char* name;
        int cornerX, cornerY, edgeX, edgeY;
        // True where the frame's four pixels run along x, at the left and right sides; the x of
        // both places is then unused, and otherwise their y.
        bool across;
        int first;
    };
    const Join joins[] = {
        {"top-left and top", x + 7, 0, x + 8, 0, false, y - 4},
        {"top and top-right", right - 8, 0, right - 9, 0, false, y - 4},
        {"bottom-left and bottom", x + 7, 0, x + 8, 0, false, bottom},
        {"bottom and bottom-right", right - 8, 0, right - 9, 0, false, bottom},
        {"top-left and left", 0, y + 7, 0, y + 8, true, x - 4},
        {"left and bottom-left", 0, bottom - 8, 0, bottom - 9, true, x - 4},
        {"top-right and right", 0, y + 7, 0, y + 8, true, right},
        {"right and bottom-right", 0, bottom - 8, 0, bottom - 9, true, right},
    };
    for (const Join& join : joins) {
        for (int k = join.first; k < join.first + 4; ++k) {
            const Rgba corner = join.across ? pixelAt(image, k, join.cornerY) : pixelAt(image, join.cornerX, k);
            const Rgba edge = join.across ? pixelAt(image, k, join.edgeY) : pixelAt(image, join.edgeX, k);
            // Nothing is drawn behind the window, so black means that no frame is there. Without
            // this check two empty pixels would pass as a match.
            EXPECT_NE(edge, kBlackPixel) << join.name << ", pixel " << k - join.first;
            EXPECT_EQ(corner, edge) << join.name << ", pixel " << k - join.first;
        }
    }
}

/// Draws one box in every frame, as long as it lives.
class BoxModule final : public MenuModule {
public:
    using MenuModule::MenuModule;

    MenuScreen start() override { return idle(*this); }
    // The game runs this module, not the test, so it draws and publishes by itself. The box stands
    // at the same place each time, and a picture half-way between two frames shows it there too.
    void finishFrame() override
    {
        layers.append(LayerLists::kSpriteLayer, flatQuad(100, 50, 30, 20));
        publishFrame();
    }

private:
    static MenuScreen idle(MenuModule& module)
    {
        for (;;)
            co_await module.suspendUntilNextFrame();
    }
};

TEST_F(MenuView, AMenuOpenOnTheFieldLiesOverTheFieldsStandingPicture)
{
    sample::DiscBuilder disc = fieldDisc({{.script = kLeaderScript, .places = {{1, {300, 0, 200}}}}});
    sample::addMenuDiscFiles(disc, sample::makeMenuDiscFiles());
    // Declared before the game, so that it outlives the Menu program the game's field holds.
    std::optional<MenuProgramFactory> factory;
    BootedGame game(disc);
    // The factory can be made only from the game's executable, yet has to be declared before the
    // game; the optional allows both.
    factory.emplace(game.disc.executable);
    factory->makeModule = [](const MenuServices& menuServices,
                             const MenuRequest& request) -> Result<std::unique_ptr<MenuModule>> {
        return std::unique_ptr<MenuModule>(std::make_unique<BoxModule>(menuServices, request));
    };
    game.kernel->menuFactory = &*factory;
    game.kernel->gameState.setPlaceMap(1);
    ASSERT_OK(game.start(ProgramId::Field));
    FProgramPictures pictures(nullptr, 0, nullptr);
    ASSERT_OK(game.runFrames(90));
    pictures.FollowPrograms(*game.kernel, *game.runner, true, factory->currentHost);
    // The module's box (100, 50), 30 x 20, at twice the size. The pixel looked at is its middle,
    // (230, 120).
    const Rect box{200, 100, 60, 40};
    const auto boxPixel = [&] {
        const FScreenPicturePtr picture = pictures.MakePicture(*game.kernel, *game.runner, 0.5f, nullptr);
        return pixelAt(render(*picture, {640, 448}), box.x + box.width / 2, box.y + box.height / 2);
    };
    // Taken before the Menu opens, to show further down that the box's colour is not the field's
    // own at that place.
    const Rgba fieldOnly = boxPixel();

    // Opening may take some frames, so the button is given for up to 80 of them, until a host
    // appears.
    for (int frame = 0; frame < 80 && !factory->currentHost; ++frame)
        ASSERT_OK(game.runFrames(1, PadButton::Square));
    ASSERT_NE(factory->currentHost, nullptr);
    ASSERT_OK(game.runFrames(2));
    pictures.FollowPrograms(*game.kernel, *game.runner, false, factory->currentHost);
    EXPECT_THAT(boxPixel(), isNear({200, 80, 40, 255}));
    EXPECT_NE(fieldOnly, (Rgba{200, 80, 40, 255}));

    // No frame has run since, so the Menu is still open in the game; following without its host is
    // enough to take the box out of the picture.
    pictures.FollowPrograms(*game.kernel, *game.runner, false, nullptr);
    EXPECT_NE(boxPixel(), (Rgba{200, 80, 40, 255}));
}

} // namespace
} // namespace corvath::test
