/*
 * Checks how game pictures are fitted to a window, cached and pooled, and what the overlays add to
 * them. Most tests wrap or draw a PlainPicture, whose flat colour and render count make both the
 * covered area and any needless redraw visible. The overlay tests also boot a game and take their
 * state from its kernel and runner. Overlays with nothing to show are expected to return the very
 * picture they were given, so those checks compare pointers instead of pixels.
 */
#include "Formats/MessageWriter.h"
#include "Game/Maps.h"
#include "Pictures.h"
#include "Rendering/CachedPictures.h"
#include "Rendering/FitGamePicture.h"
#include "Rendering/Interpolation.h"
#include "Screens/MessageLogView.h"
#include "Screens/Overlays.h"
#include "Screens/ProgramPictures.h"
#include "Screens/ScreenFollower.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "fieldprogram/FieldProgram.h"
#include "fieldrunner/FieldRunner.h"
#include "kernel/runner/FramePacer.h"
#include "sound/GameSound.h"
#include "text/TextContext.h"
#include "text/window/MessageWindow.h"

namespace corvath::test {
namespace {

using platform::Image, platform::Rect, platform::Size;

// The test framework builds a new fixture for each test, so the render count starts at zero and
// changes to `covers` do not leak into other tests.
struct Pictures : PictureTest {
    std::shared_ptr<PlainPicture> plain = std::make_shared<PlainPicture>();
};

TEST_F(Pictures, ThePictureIsFittedByTheAspectAndScalingSettings)
{
    using enum DisplayAspect;
    // At 800 x 448 the scale is 448 / 224 = 2, giving 640 x 448 at x 80. FourByThree stretches the
    // 224 lines to the full 480 instead of keeping pixels square. Integer scaling takes 500 / 224
    // down to 2 and centres the rest: (500 - 448) / 2 = 26. A window of 160 x 150 is too small for
    // a scale of 1, so there the scale is 160 / 320 = 0.5 even with integer scaling on.
    const struct {
        Size window;
        DisplayAspect aspect;
        bool integerScaling;
        Rect screen; ///< Where the 320 x 224 screen lands.
        Rect wide;   ///< How far a scene that widens may reach.
    } cases[] = {
        {{800, 448}, Window, false, {80, 0, 640, 448}, {0, 0, 800, 448}},
        {{400, 600}, Window, false, {0, 160, 400, 280}, {0, 160, 400, 280}},
        {{1000, 504}, SixteenByNine, false, {140, 0, 720, 504}, {52, 0, 896, 504}},
        {{800, 480}, FourByThree, false, {80, 0, 640, 480}, {80, 0, 640, 480}},
        {{1000, 500}, Window, true, {180, 26, 640, 448}, {52, 26, 896, 448}},
        {{160, 150}, Window, true, {0, 19, 160, 112}, {0, 19, 160, 112}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.window.width << " x " << each.window.height);
        platform::Texture output({"Output", each.window});
        // The output starts white, which counts as ink, so the bounds match only if the fitting
        // also blackens the bars around the picture.
        const auto fitted = [&](VramRect covers) {
            plain->covers = covers;
            gpu().clear(output, platform::kWhite);
            FitGamePicture(gpu(), output, output.bounds(),
                           {.aspect = each.aspect, .integerScaling = each.integerScaling}, {}, plain.get(), false);
            return boundsOfInk(output.readImage());
        };
        EXPECT_EQ(fitted({0, 0, 320, 224}), each.screen);
        // An unbounded picture is cut off by the fitting alone, which reveals the widest area a
        // scene may use.
        EXPECT_EQ(fitted(kUnboundedClip), each.wide);
        EXPECT_EQ(ShowsWiderThanTheScreen(each.window, {.aspect = each.aspect, .integerScaling = each.integerScaling}),
                  each.wide.width > each.screen.width);
    }
}

TEST_F(Pictures, APoolHandsOutOnlyWhatNobodyHolds)
{
    FPicturePool<PlainPicture> pool;
    auto first = pool.Acquire();
    const auto second = pool.Acquire();
    EXPECT_NE(first, second);
    // Kept as a bare address for comparison, since a second shared pointer would count as a holder
    // and keep the picture from being handed out again.
    const PlainPicture* released = first.get();
    first.reset();
    EXPECT_EQ(pool.Acquire().get(), released);
}

TEST_F(Pictures, CachedPicturesAreDrawnOnceForEachTarget)
{
    const FStillPicture still(plain);
    // render makes a new target texture each time, so a count of 1 after two calls shows that the
    // still picture keeps its own copy for a given size. At 80 x 28 the scale is 28 / 224 = 1/8,
    // hence 40 x 28 at x 20.
    render(still, {80, 28});
    EXPECT_EQ(boundsOfInk(render(still, {80, 28})), (Rect{20, 0, 40, 28}));
    EXPECT_EQ(plain->renders, 1);
    EXPECT_EQ(boundsOfInk(render(still, {80, 56})), (Rect{0, 0, 80, 56}));

    plain->renders = 0;
    const FCoverPicture cover(plain);
    cover.Draw(gpu(), {{0, 0, 80, 28}});
    EXPECT_EQ(boundsOfInk(cover.Draw(gpu(), {{0, 0, 80, 28}})->readImage()), (Rect{20, 0, 40, 28}));
    EXPECT_EQ(plain->renders, 1);
    // The same rectangle with another option is a different target, so the cached cover does not
    // serve and the picture is drawn again.
    cover.Draw(gpu(), {.Rect = {0, 0, 80, 28}, .bTouchOverlay = true});
    EXPECT_EQ(plain->renders, 2);
    EXPECT_EQ(FCoverPicture(nullptr).Draw(gpu(), {{0, 0, 80, 28}}), nullptr);
}

struct Overlays : Pictures {
    // The plain colour then fills the whole window, bars included. Taking kPixel as the
    // background, boundsOfInk finds just what an overlay has added.
    Overlays() { plain->covers = kUnboundedClip; }

    BootedGame game;
    // Refers into the kernel of `game`, so it must be declared after it.
    const MessageFont& font = game.kernel->textAssets.font;
};

int brightest(const Image& image)
{
    // Looks at red alone, every fourth byte; an image without pixels gives 0.
    int most = 0;
    for (size_t red = 0; red < image.rgba.size(); red += 4)
        most = std::max<int>(most, image.rgba[red]);
    return most;
}

TEST_F(Overlays, TheBootNoticeFadesInSmoothlyAndAKeptPictureStaysAsItWas)
{
    ASSERT_OK(game.startWithBootNotice());
    ScreenFollower follower(*game.runner->bootNotice());
    EXPECT_EQ(follower.MakePicture(1), nullptr);
    // The follower is updated after every single frame, so that it has neighbouring states to
    // blend between. A failed ASSERT_OK leaves only this lambda, not the test.
    const auto run = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_OK(game.runFrames(1));
            follower.Follow(*game.runner->bootNotice());
        }
    };
    run(8);
    // Taken in the middle of the fade but rendered after twenty more frames. They must therefore
    // carry their own state: pictures that read the live notice would all come out equally bright.
    const FScreenPicturePtr fading[] = {follower.MakePicture(0), follower.MakePicture(0.5f), follower.MakePicture(1)};
    run(20);
    const Image standing = render(*follower.MakePicture(1), {640, 480});
    const Rect ink = boundsOfInk(standing);
    EXPECT_GT(ink.width, 200);
    // Clipping leaves a rectangle unchanged only if it lies wholly inside, so this is a
    // containment check; the badge and version tests use it too.
    EXPECT_EQ(ink.clippedTo({64, 176, 512, 96}), ink);

    int last = 0;
    for (const FScreenPicturePtr& picture : fading) {
        const int level = brightest(render(*picture, {320, 240}));
        EXPECT_GT(level, last);
        last = level;
    }
    EXPECT_LT(last, brightest(standing));

    // A quarter of a frame period left over gives 0.25. The other two cases give 1, the newest
    // state without blending. The stop comes last because it ends the running state that the first
    // check needs.
    EXPECT_EQ(InterpolationFraction(*game.runner, {.remainder = kVblankPeriod / 4}, 0), 0.25f);
    EXPECT_EQ(InterpolationFraction(*game.runner, {}, 3), 1);
    EXPECT_TRUE(game.runner->stop("enough").failed());
    EXPECT_EQ(InterpolationFraction(*game.runner, {}, 0), 1);
}

TEST_F(Overlays, TheSpeedBadgeSitsInTheWindowsCorner)
{
    FSpeedBadgeOverlay badge;
    EXPECT_EQ(badge.Wrap(0, font, plain), plain);
    const Image twice = render(*badge.Wrap(1, font, plain), {1200, 672});
    const Rect ink = boundsOfInk(twice, PlainPicture::kPixel);
    // The scale is 672 / 224 = 3, so the 320-wide screen covers x 120 to 1080. The badge's box
    // starts at 1200 - 15 - 72 = 1113, beyond it: the badge belongs to the window and not to the
    // game's screen.
    EXPECT_EQ(ink.clippedTo({1200 - 15 - 72, 15, 72, 72}), ink);
    EXPECT_EQ(ink.right(), 1200 - 15);
    EXPECT_GT(ink.height, 60);
    EXPECT_FALSE(twice == render(*badge.Wrap(2, font, plain), {1200, 672}));
}

TEST_F(Overlays, TheChapterCardDarkensABandAcrossTheWindow)
{
    FChapterCardOverlay card;
    EXPECT_EQ(card.Wrap(*game.kernel, plain), plain);
    game.kernel->chapterCard = {.showingChapter = 1, .shownFor = 100};
    const Image image = render(*card.Wrap(*game.kernel, plain), {800, 448});
    EXPECT_EQ(boundsOfInk(image, PlainPicture::kPixel), (Rect{0, 184, 800, 80}));
    EXPECT_EQ(pixelAt(image, 0, 224), (Rgba{120 - 88, 160 - 88, 200 - 88, 255}));
    // The plain picture's red is 120 and the band only darkens it, so 255 must come from the
    // card's own drawing.
    EXPECT_EQ(brightest(image), 255);
    game.kernel->chapterCard.shownFor = 300;
    EXPECT_EQ(card.Wrap(*game.kernel, plain), plain);
}

TEST_F(Overlays, TheChapterCardWaitsForTheFieldsOwnPicture)
{
    const sample::OpenedDisc disc = openSampleDisc();
    const std::unique_ptr<GameSound> sound = sample::require(startGameSound(disc.image));
    BootedGame field{openSampleDisc(), sound.get()};
    ASSERT_OK(field.start(ProgramId::Field));
    // No frame has run, so the field has no frame record yet. The chapter card is due all the
    // same, and the black result shows that it is held back.
    ASSERT_EQ(field.runner->fieldProgram()->currentFrameRecord(), nullptr);
    field.kernel->chapterCard = {.showingChapter = 1, .shownFor = 100};
    FProgramPictures pictures(nullptr, 0, nullptr);
    pictures.FollowPrograms(*field.kernel, *field.runner, true, nullptr);
    const FScreenPicturePtr picture = pictures.MakePicture(*field.kernel, *field.runner, 0, nullptr);
    EXPECT_EQ(boundsOfInk(render(*picture, {640, 448})), Rect{});
}

TEST_F(Overlays, ANoticeGoesAfterTwoAndAHalfSecondsAndTheVersionWithTheTitle)
{
    FStateNotice notice;
    EXPECT_EQ(notice.Wrap(font, plain), plain);
    // Time that passes before Show must not count against the notice.
    notice.Advance(10);
    notice.Show("Saved to slot 1.");
    // In frames of a twentieth of a second, and one that stalls for three seconds, which shows it only once.
    notice.Advance(3);
    // These frames add 47 * 0.05 = 2.35 seconds. For the notice to be still there now and gone one
    // frame later, the stalled frame can have counted for only about a tenth of a second.
    for (int frame = 0; frame < 47; ++frame)
        notice.Advance(0.05);
    EXPECT_TRUE(boundsOfInk(render(*notice.Wrap(font, plain), {320, 224}), PlainPicture::kPixel).contains({20, 16}));
    notice.Advance(0.05);
    EXPECT_EQ(notice.Wrap(font, plain), plain);

    FVersionLabel label("1.0");
    EXPECT_EQ(label.Wrap(0, font, plain), plain);
    EXPECT_TRUE(
        boundsOfInk(render(*label.Wrap(255, font, plain), {320, 224}), PlainPicture::kPixel).contains({300, 140}));
}

// Our name and version stand on the title's map, map 490, and on no other, right-aligned to end at x 326 (less the
// glyph box's spare 12) on the line at y 134; not while that map changes to the next (the field's frame state 5).
TEST_F(Overlays, OurVersionStandsOnTheTitlesMapAlone)
{
    const sample::OpenedDisc disc = openSampleDisc();
    const std::unique_ptr<GameSound> sound = sample::require(startGameSound(disc.image));
    // Hides the fixture's game, which was built without this sound. The sound is passed as a bare
    // pointer, so it is declared first and destroyed after the game.
    BootedGame game{openSampleDisc(), sound.get()};
    game.kernel->gameState.setPlaceMap(sample::kSquareMap);
    ASSERT_OK(game.start(ProgramId::Field));
    ASSERT_OK(game.runFrames(80));
    FieldRunner& field = game.runner->fieldProgram()->runner();
    FProgramPictures pictures(nullptr, 0, nullptr);
    bool first = true;
    const auto picture = [&] {
        // The flag is true for the first call alone; later calls continue with what `pictures`
        // already follows.
        pictures.FollowPrograms(*game.kernel, *game.runner, std::exchange(first, false), nullptr);
        return render(*pictures.MakePicture(*game.kernel, *game.runner, 1, nullptr), {320, 224});
    };
    const auto differences = [](const Image& one, const Image& other) {
        // Both images must have the same size, since only the first one's is used. Right and
        // bottom are one past the last differing pixel, and equal images give an empty rectangle.
        int left = one.size.width, top = one.size.height, right = 0, bottom = 0;
        for (int y = 0; y < one.size.height; ++y) {
            for (int x = 0; x < one.size.width; ++x) {
                if (pixelAt(one, x, y) == pixelAt(other, x, y))
                    continue;
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = y + 1;
            }
        }
        return right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
    };
    const Image square = picture();
    // Only the number changes and no frame runs in between, so the scene stays the same and the
    // label is the sole difference. Its right limit is 326 - 12 = 314.
    field.state.map.mapNumber = sample::kBeatenMap;
    const Rect label = differences(square, picture());
    EXPECT_EQ(label.clippedTo({0, 134, 314, 13}), label);
    EXPECT_GT(label.width, 40) << "no version on the title's map";
    field.frameState = FrameState::MapChangeOut;
    EXPECT_EQ(differences(square, picture()), Rect{}) << "the version stays as the title's map changes";
}

TEST_F(Overlays, TheMessageLogShowsItsTextWithThePlayersOwnButtons)
{
    // Gives the same keyboard glyph for any button, so a prompt drawn with it cannot look like the
    // console's.
    struct Keys : PromptGlyphSource {
        ButtonGlyph glyphFor(u8) const override { return {ButtonIconStyle::KeyboardAndMouse, "E", "E"}; }
        s32 generation() const override { return 1; }
    } keys;
    MessageLog log;
    for (const char* text : {"Wren\n\"The lamp has gone dark.\"", "Press {Cross} to talk."}) {
        // A new window for each message, recorded after every tick as its text appears.
        MessageWindow window(79, 4);
        window.queueMessage(sample::gameText(text));
        for (int tick = 0; tick < 10; ++tick) {
            window.tick({.font = &font, .textSpeed = TextSpeed::Instant});
            log.record(0, window);
        }
    }
    FMessageLogView view;
    EXPECT_EQ(view.Wrap(&keys, nullptr, plain), plain);
    MessageLogOverlay overlay(log, game.kernel->textAssets, Rgb{50, 60, 70});

    const Image console = render(*view.Wrap(nullptr, &overlay, plain), {800, 448});
    const Image own = render(*view.Wrap(&keys, &overlay, plain), {800, 448});
    // The expected pixel is the plain colour less twice the overlay's: 120 - 2 * 50 = 20, 160 - 2
    // * 60 = 40 and 200 - 2 * 70 = 60.
    EXPECT_EQ(pixelAt(own, 80, 0), (Rgba{20, 40, 60, 255}));
    EXPECT_GT(brightest(own), 200);
    // The {Cross} prompt in the second message is the one place where the two glyph sources can
    // differ.
    EXPECT_FALSE(own == console);
}

} // namespace
} // namespace corvath::test
