#include "Pictures.h"
#include "Platform/Image/ImageFile.h"
#include "Rendering/Arena/SkirrowScreen.h"
#include "Support/ArenaRig.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "arena/drawing/SkirrowBoutScene.h"
#include "arena/drawing/SkirrowFrameRecord.h"
#include "arena/drawing/SkirrowWinnerScene.h"
#include "arena/host/SkirrowProgram.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "base/PlainFiles.h"
#include "graphics/vram/Vram.h"
#include "kernel/runner/ProgramRunner.h"
#include "kernel/settings/PictureSettings.h"

#include <cstdlib>
#include <optional>

namespace corvath::test {
namespace {

using platform::Image;

constexpr platform::Size kWindow{960, 654};

/// The rig's bout with the arena's pictures and the two gears' textures and pictures in its VRAM, as the host
/// writes them.
struct SkirrowScreenTest : PictureTest {
    SkirrowScreenTest()
    {
        for (const VramImage& image : rig.data->pictures.uploads)
            vram.writeImage(image);
        vram.writeImage(makeSkirrowPaletteImage(rig.data->drawingTables));
        vram.writeImage(makeSkirrowRampImage(rig.data->drawingTables));
        for (s32 side = 0; side < 2; ++side) {
            for (const VramImage& image : sample::require(readSkirrowGearTextures(rig.files[side], side)))
                vram.writeImage(image);
            const SkirrowGearPictures pictures = sample::require(readSkirrowGearPictures(rig.files[side], side));
            for (const VramImage* image : {&pictures.palette, &pictures.emblem, &pictures.block})
                vram.writeImage(*image);
        }
    }

    void SetUp() override
    {
        PictureTest::SetUp();
        screen.emplace(nullptr, 4096);
    }

    void TearDown() override
    {
        screen.reset();
        PictureTest::TearDown();
    }

    FSkirrowProgramView view() const { return {.Current = &records[0], .Vram = &vram}; }

    Image picture(const FSkirrowProgramView& arena, platform::Size window = kWindow)
    {
        screen->AfterCoreFrame(settings, arena, true);
        const FScreenPicturePtr made = screen->MakePicture(settings, arena, 1);
        EXPECT_TRUE(made);
        return made ? render(*made, window) : Image{};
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

    ArenaRig rig;
    Vram vram;
    std::array<SkirrowFrameRecord, 2> records;
    FieldSettings settings;
    /// Made once the GPU is there.
    std::optional<FSkirrowScreen> screen;
};

Rgba widened(SkirrowRgb colour)
{
    const auto c = [](u8 v) { return static_cast<std::uint8_t>((v & 0xF8) | (v >> 5)); };
    return {c(colour.red), c(colour.green), c(colour.blue), 255};
}

bool near(const std::uint8_t* pixel, const Rgba& colour, int by)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - colour[i]) > by)
            return false;
    return true;
}

TEST_F(SkirrowScreenTest, TheBoutShowsItsSkyFloorGearsAndGauges)
{
    // Both gauges full.
    rig.arena.gears[0].barStep = rig.arena.gears[1].barStep = 80;
    drawSkirrowBoutScene(rig.renderer, rig.arena, records[0]);
    const Image image = picture(view());
    keep(image, "ardraw-bout.png");
    ASSERT_EQ(image.size, kWindow);
    // The window holds 218 lines at 3 to a line; the sky starts at the top in its own colour, left of the gauges.
    const SkirrowColourSet& stage = rig.data->drawingTables.colourSets[0];
    const SkirrowRgb sky = stage.colours[0];
    EXPECT_TRUE(near(image.pixel(5, 3), {sky.red, sky.green, sky.blue, 255}, 2));
    // The floor fills the bottom of the picture, in something other than the backdrop's colour.
    EXPECT_FALSE(near(image.pixel(480, 640), widened(stage.colours[2]), 2));
    EXPECT_NE(boundsOfInk(image), platform::Rect{});
    // The gauges' red fills lie at the top centre, side 0's in lines 6 to 21 and side 1's, turned round, in lines
    // 17 to 32.
    const auto redIn = [&](int line0, int line1) {
        int count = 0;
        for (int y = line0 * 3; y < line1 * 3; ++y)
            for (int x = 0; x < 960; ++x)
                count += near(image.pixel(x, y), {255, 0, 0, 255}, 40);
        return count;
    };
    EXPECT_GT(redIn(6, 16), 20);
    EXPECT_GT(redIn(22, 32), 20);
    EXPECT_EQ(redIn(34, 40), 0);
}

TEST_F(SkirrowScreenTest, ThePictureIs218LinesAndAWideWindowFitsItsQuadsInTheMiddle)
{
    drawSkirrowBoutScene(rig.renderer, rig.arena, records[0]);
    screen->AfterCoreFrame(settings, view(), true);
    const FScreenPicturePtr made = screen->MakePicture(settings, view(), 1);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetSize(), (platform::Size{320, 218}));
    // 1280 x 720 shows the scene across the whole width and the quads over 1056 x 720 from x 112.
    const FScreenPictureTarget target{{0, 0, 1280, 720}, 0};
    EXPECT_EQ(target.FitSpan(kSkirrowScreenSize), (platform::Rect{0, 0, 1280, 720}));
    EXPECT_EQ(target.FitRect(kSkirrowScreenSize), (platform::Rect{112, 0, 1056, 720}));
    const Image image = render(*made, {1280, 720});
    keep(image, "ardraw-wide.png");
    EXPECT_NE(pixelAt(image, 4, 700), kBlackPixel);
    EXPECT_NE(pixelAt(image, 1275, 700), kBlackPixel);
}

TEST_F(SkirrowScreenTest, TrailsStartAgainInANewEpochAndStepOncePerArenaFrame)
{
    drawSkirrowBoutScene(rig.renderer, rig.arena, records[0]);
    records[0].trails = 1;
    screen->AfterCoreFrame(settings, view(), true);
    EXPECT_EQ(screen->TrailsEpochForTest(), 1);
    const FScreenPicturePtr first = screen->MakePicture(settings, view(), 1);
    const Image once = render(*first, kWindow);
    const Image again = render(*screen->MakePicture(settings, view(), 0.5f), kWindow);
    EXPECT_EQ(once.rgba, again.rgba);
    keep(once, "ardraw-trails.png");

    // Any trails byte but 0 draws with trails, as the producer counts it; only 1 also draws sprites in one pass.
    records[0].trails = 2;
    screen->AfterCoreFrame(settings, view(), false);
    const auto both = std::static_pointer_cast<const FSkirrowPicture>(screen->MakePicture(settings, view(), 1));
    EXPECT_EQ(screen->TrailsEpochForTest(), 1);
    EXPECT_TRUE(both->bTrails);

    // A frame without trails between two runs of them makes the second run a new epoch.
    records[0].trails = 0;
    screen->AfterCoreFrame(settings, view(), false);
    records[0].trails = 1;
    screen->AfterCoreFrame(settings, view(), false);
    EXPECT_EQ(screen->TrailsEpochForTest(), 2);
}

TEST_F(SkirrowScreenTest, TheTrailsStepOncePerArenaFrameAndStartAgainForAnotherEpochOrWindow)
{
    FSkirrowTrails trails;
    int steps = 0;
    platform::Rect spot{0, 0, 4, 4};
    const auto step = [&](platform::Texture& into) {
        ++steps;
        gpu().clear(into, {1, 1, 1, 1}, spot);
    };
    platform::Texture window({"Window", {64, 48}}), wider({"Window", {80, 48}});
    const platform::Rect area{0, 0, 64, 48};
    const platform::Texture* first = &trails.Advance(gpu(), window, area, 1, 10, step);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(&trails.Advance(gpu(), window, area, 1, 10, step), first);
    EXPECT_EQ(steps, 1);
    spot = {8, 8, 4, 4};
    const platform::Texture* second = &trails.Advance(gpu(), window, area, 1, 11, step);
    EXPECT_EQ(steps, 2);
    EXPECT_NE(second, first);
    // What the first step drew has faded by a quarter under what the second drew.
    EXPECT_THAT(pixelAt(second->readImage(), 2, 2), isNear({191, 191, 191, 255}));
    EXPECT_THAT(pixelAt(second->readImage(), 10, 10), isNear({255, 255, 255, 255}));

    const std::shared_ptr<platform::Texture> kept = trails.Targets[0];
    trails.Advance(gpu(), window, area, 2, 12, step);
    EXPECT_NE(trails.Targets[0], kept);
    const std::shared_ptr<platform::Texture> again = trails.Targets[0];
    trails.Advance(gpu(), wider, area, 2, 13, step);
    EXPECT_NE(trails.Targets[0], again);
    EXPECT_EQ(trails.Targets[0]->size(), (platform::Size{80, 48}));
    EXPECT_EQ(steps, 4);
}

TEST_F(SkirrowScreenTest, ABlurredFrameIsDrawnInPlaceOfTheSceneWhenItHasPasses)
{
    drawSkirrowBoutScene(rig.renderer, rig.arena, records[0]);
    records[1] = records[0];
    FSkirrowProgramView arena = view();
    arena.bBlur = true;
    arena.Blurred = &records[1];
    records[0].blurCount = 0;
    const Image plain = picture(arena);
    records[0].blurCount = 3;
    const Image blurred = picture(arena);
    keep(blurred, "ardraw-blurred.png");
    EXPECT_NE(plain.rgba, blurred.rgba);
}

TEST_F(SkirrowScreenTest, TheMatchWinnerPageShowsItsGearAndItsShadowOnBlack)
{
    rig.arena.camera.position = rig.arena.camera.target + LongVector{0, -200, -1000};
    // The page as the sample's gear sets it up from its body record, and its first frame, which poses the gear.
    rig.arena.gears[0].roundWins = 1;
    setSkirrowArenaState(rig.arena, SkirrowArenaState::MatchWinner);
    runMatchWinnerFrame(rig.arena, {});
    drawSkirrowBoutScene(rig.renderer, rig.arena, records[1]);
    drawMatchWinnerScene(rig.renderer, rig.arena, records[0]);
    const Image image = picture(view());
    keep(image, "ardraw-winner.png");
    // Black round the gear, which stands in the middle of the page with its shadow on the floor beside it, both
    // above the page's text, whose first line is at 134 of the picture's 218.
    EXPECT_EQ(pixelAt(image, 10, 10), kBlackPixel);
    EXPECT_NE(pixelAt(image, 480, 250), kBlackPixel);
    const platform::Rect ink = boundsOfInk(image);
    EXPECT_GT(ink.width, 30);
    EXPECT_GT(ink.height, 150);
    EXPECT_LT(ink.y + ink.height, kWindow.height * 134 / 218);
}

TEST_F(SkirrowScreenTest, APracticeBoutOfTheArenaProgramReachesTheScreen)
{
    BootedGame game;
    // Practice between the sample's two gears, fought at once.
    game.kernel->request.arenaSetup = {0, 1, 0, 1, 0, 0};
    ASSERT_OK(game.start(ProgramId::Arena));
    // Where the fighting camera would stand, behind the first gear; it does not move the camera yet.
    SkirrowCamera& camera = game.runner->arenaProgram()->arena().camera;
    camera.target = {kSkirrowRingCentre, -250, kSkirrowRingCentre};
    camera.position = camera.target + LongVector{-300, -350, -1300};
    ASSERT_OK(game.runFrames(40));
    const SkirrowProgram& program = *game.runner->arenaProgram();
    ASSERT_NE(program.newerRecord(), nullptr);
    EXPECT_TRUE(program.continuous());
    screen->AfterCoreFrame(settings, ViewOfSkirrow(program), true);
    ASSERT_OK(game.runFrames(1));
    screen->AfterCoreFrame(settings, ViewOfSkirrow(program), false);
    const FScreenPicturePtr made = screen->MakePicture(settings, ViewOfSkirrow(program), 0.5f);
    ASSERT_TRUE(made);
    const Image image = render(*made, kWindow);
    keep(image, "ardraw-practice.png");
    // The sky above, the floor below in something other than the backdrop's colour, and the two gears between.
    const SkirrowColourSet& stage = rig.data->drawingTables.colourSets[0];
    const SkirrowRgb sky = stage.colours[0], fog = stage.colours[2];
    EXPECT_TRUE(near(image.pixel(5, 3), {sky.red, sky.green, sky.blue, 255}, 2));
    EXPECT_FALSE(near(image.pixel(480, 640), widened(fog), 2));
    const s64 entries = std::ssize(program.newerRecord()->scene.entries);
    EXPECT_GT(entries, 500);
}

TEST_F(SkirrowScreenTest, TheArenasOwnMenusShowTheirWordsOverTheFlamesAndTheChooserItsGears)
{
    BootedGame game;
    game.kernel->request.arenaSetup = {1, 0, 0, 0, 0, 0};
    ASSERT_OK(game.start(ProgramId::Arena));
    ASSERT_OK(game.runFrames(4));
    const SkirrowProgram& program = *game.runner->arenaProgram();
    const auto shown = [&](std::string_view name) {
        screen->AfterCoreFrame(settings, ViewOfSkirrow(program), true);
        const FScreenPicturePtr made = screen->MakePicture(settings, ViewOfSkirrow(program), 1);
        EXPECT_TRUE(made);
        const Image image = made ? render(*made, kWindow) : Image{};
        keep(image, name);
        return image;
    };
    // White words count the pixels of a band of lines, 3 window lines to one.
    const auto whiteIn = [](const Image& image, int line0, int line1) {
        int count = 0;
        for (int y = line0 * 3; y < line1 * 3; ++y)
            for (int x = 0; x < image.size.width; ++x)
                count += near(image.pixel(x, y), {255, 255, 255, 255}, 24);
        return count;
    };
    const Image title = shown("ardraw45b-title.png");
    ASSERT_EQ(title.size, kWindow);
    // Five items from line 109 - 50: "PRACTICE" stands on line 99 and "EXIT" on 139, white; the gap between the
    // first and "PRACTICE" is empty.
    EXPECT_GT(whiteIn(title, 99, 112), 100);
    EXPECT_GT(whiteIn(title, 139, 152), 40);
    EXPECT_EQ(whiteIn(title, 80, 97), 0);

    // "BONUS SKIRROW", then "PLAYER1 VS COM": the chooser shows the pilots between the names and "VS".
    for (int press = 0; press < 2; ++press) {
        ASSERT_OK(game.runFrames(1, PadButton::Cross));
        ASSERT_OK(game.runFrames(3));
    }
    ASSERT_EQ(program.arena().menus.current, 5);
    ASSERT_OK(game.runFrames(20));
    const Image chooser = shown("ardraw45b-chooser.png");
    EXPECT_GT(whiteIn(chooser, 120, 133), 20) << "VS and a name";
    EXPECT_GT(boundsOfInk(chooser).width, 300);
}

} // namespace
} // namespace corvath::test
