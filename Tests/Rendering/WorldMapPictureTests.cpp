#include "Pictures.h"
#include "Platform/Image/ImageFile.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/WorldMap/WorldMapPicture.h"
#include "Screens/ProgramPictures.h"
#include "Support/BootedGame.h"
#include "Support/DrawingWorldMap.h"
#include "Support/HeldPrograms.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/PlainFiles.h"
#include "kernel/settings/PictureSettings.h"
#include "kernel/settings/PlayerSettings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <ranges>

namespace corvath::test {
namespace {

using platform::Image;

constexpr platform::Size kWindow{960, 672};
/// The island's entrance on the meadow's side.
constexpr u16 kMeadowEntrance = 2;

struct WorldMapPictureTest : PictureTest {
    BootedGame game;

    std::unique_ptr<WorldMapProgram> running(const WorldMapRoutineTable& routines = kDrawingRoutines, u16 entrance = 1)
    {
        game.kernel->gameState.setPlaceWord8992(1);
        game.kernel->gameState.setBlockWord(8990, entrance);
        std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel, routines));
        auto program = std::unique_ptr<WorldMapProgram>(static_cast<WorldMapProgram*>(made.release()));
        for (s32 i = 0; i < WorldMapProgram::kOpeningFrames + 4; ++i) {
            const std::vector<PadSample> samples = sample::require(padSamplesFor(program->vblanksPerFrame()));
            EXPECT_OK(program->runFrame(samples));
        }
        return program;
    }

    /// What `program` shows once the screen's own fade has uncovered it.
    Image uncovered(WorldMapProgram& program)
    {
        for (int frame = 0; frame < 120 && program.runner().state->fading; ++frame) {
            const auto ran = program.runFrame(sample::require(padSamplesFor(program.vblanksPerFrame())));
            EXPECT_OK(ran);
            if (!ran.ok())
                break;
        }
        FieldSettings settings;
        FWorldMapPicture screen(nullptr, 4096);
        screen.AfterCoreFrame(settings, program, true, nullptr);
        return render(*screen.MakePicture(settings, program, 1), kWindow);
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
};

TEST_F(WorldMapPictureTest, TheIslandShowsItsGroundSkyAndMinimap)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    ASSERT_NE(program->currentFrameRecord(), nullptr);
    FieldSettings settings;
    FWorldMapPicture screen(nullptr, 4096);
    screen.AfterCoreFrame(settings, *program, true, nullptr);
    const FScreenPicturePtr picture = screen.MakePicture(settings, *program, 1);
    ASSERT_TRUE(picture);
    const Image image = render(*picture, kWindow);
    keep(image, "wmdraw-island.png");
    EXPECT_NE(boundsOfInk(image), platform::Rect{});
}

/// The held island's picture, made with `texturePacks`.
FScreenPicturePtr heldIslandPicture(HeldProgram& held, FTexturePacks* texturePacks)
{
    EXPECT_OK(held.reach(HeldMoment::WorldMap));
    const auto* program = held.game().runner->worldMapProgram();
    if (!program)
        return nullptr;
    FieldSettings settings;
    FWorldMapPicture screen(texturePacks, 4096);
    screen.AfterCoreFrame(settings, *program, true, nullptr);
    return screen.MakePicture(settings, *program, 1);
}

bool IsTexturedSemiTransparent(const PolygonRecord& record)
{
    return record.Semi && record.Textured && record.CornerCount > 0;
}

// A semi-transparent polygon is drawn in a pass for its opaque texels and one for its others, but only for the kinds
// of texel that its texture holds: most of the island's hold only one kind, or none.
TEST_F(WorldMapPictureTest, ASemiTransparentPolygonIsDrawnOnlyInThePassesForTheTexelsItsTextureHolds)
{
    HeldProgram held;
    const FScreenPicturePtr made = heldIslandPicture(held, nullptr);
    ASSERT_TRUE(made);
    const auto& picture = static_cast<const FWorldMapScreenPicture&>(*made);
    const auto holding = [&](TexelClasses kind) {
        return std::ranges::count_if(picture.Records, [&](const PolygonRecord& record) {
            return IsTexturedSemiTransparent(record) && (record.TexelClasses & kind);
        });
    };
    const auto passesOf = [&](DrawPassKind kind) {
        return std::ranges::count(picture.DrawList.Passes, kind, &DrawListPass::Kind);
    };
    const auto semi = std::ranges::count_if(picture.Records, IsTexturedSemiTransparent);
    EXPECT_LT(holding(kOpaqueTexels), semi);
    EXPECT_LE(passesOf(DrawPassKind::OpaqueTexels), holding(kOpaqueTexels));
    EXPECT_LE(passesOf(DrawPassKind::SemiTransparentTexels), holding(kSemiTransparentTexels));
}

// A picture that replaces a texture can hold kinds of texel that the game's own texels do not, so while replacements
// are on the game's texels are not asked: every semi-transparent polygon is drawn in both passes.
TEST_F(WorldMapPictureTest, WhileTexturesAreReplacedEverySemiTransparentPolygonIsDrawnInBothPasses)
{
    TemporaryFolder textures;
    FTexturePacks packs;
    packs.Configure({.TexturesFolder = textures.path(), .bReplacementsOn = true});
    HeldProgram held;
    const FScreenPicturePtr made = heldIslandPicture(held, &packs);
    ASSERT_TRUE(made);
    const auto& picture = static_cast<const FWorldMapScreenPicture&>(*made);
    auto semi = picture.Records | std::views::filter(IsTexturedSemiTransparent);
    ASSERT_FALSE(semi.empty());
    EXPECT_TRUE(
        std::ranges::all_of(semi, [](const PolygonRecord& record) { return record.TexelClasses == kAllTexelClasses; }));
}

TEST_F(WorldMapPictureTest, AWideWindowIsFilledInTheWideDrawing)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    program->setDrawingMode(1);
    const std::vector<PadSample> samples = sample::require(padSamplesFor(program->vblanksPerFrame()));
    ASSERT_OK(program->runFrame(samples));
    FieldSettings settings;
    FWorldMapPicture screen(nullptr, 4096);
    screen.AfterCoreFrame(settings, *program, true, nullptr);
    const Image image = render(*screen.MakePicture(settings, *program, 1), {1280, 560});
    keep(image, "wmdraw-wide.png");
    // The ground reaches both edges of the window, below the sky.
    EXPECT_NE(pixelAt(image, 2, 500), kBlackPixel);
    EXPECT_NE(pixelAt(image, 1277, 500), kBlackPixel);
}

// The island's own fade from black as it opens darkens the ground that a wide window shows beside the console's screen
// as it darkens its middle.
TEST_F(WorldMapPictureTest, AWideWindowIsFadedToItsEdges)
{
    const std::unique_ptr<WorldMapProgram> program = running(worldMapRoutines());
    program->setDrawingMode(1);
    ASSERT_OK(program->runFrame(sample::require(padSamplesFor(program->vblanksPerFrame()))));
    ASSERT_TRUE(program->runner().state->fading) << "the island opens without its fade";
    FieldSettings settings;
    FWorldMapPicture screen(nullptr, 4096);
    screen.AfterCoreFrame(settings, *program, true, nullptr);
    const Image fading = render(*screen.MakePicture(settings, *program, 1), {1280, 560});
    keep(fading, "wmdraw-wide-fading.png");
    for (const int x : {2, 640, 1277})
        EXPECT_EQ(pixelAt(fading, x, 500), kBlackPixel) << "the ground shows through the fade at x " << x;
}

/// `pixel` with a subtractive grey quad of `level` laid over it.
Rgba subtracted(const Rgba& pixel, int level)
{
    return {std::max(pixel[0] - level, 0), std::max(pixel[1] - level, 0), std::max(pixel[2] - level, 0), 255};
}

// The program's own fades, over the picture of the program before as the island opens (a quick load's among them)
// and over the island's last picture on the way to the Menu, are a subtractive grey quad of the fade's level, which
// darkens the ground beside the console's screen as much as its middle.
TEST_F(WorldMapPictureTest, TheProgramsFadesDarkenAWideWindowToItsEdges)
{
    constexpr platform::Size kWide{1280, 560};
    FieldSettings settings;
    const auto step = [](WorldMapProgram& program, int frames) {
        for (int frame = 0; frame < frames; ++frame)
            EXPECT_OK(program.runFrame(sample::require(padSamplesFor(program.vblanksPerFrame()))));
    };
    // The island drawn across the wide window once its own fade has uncovered it.
    const auto shownWide = [&](WorldMapProgram& program, FWorldMapPicture& screen) {
        program.setDrawingMode(1);
        for (int frame = 0; frame < 120 && program.runner().state->fading; ++frame)
            step(program, 1);
        step(program, 1);
        screen.AfterCoreFrame(settings, program, true, nullptr);
        return screen.MakePicture(settings, program, 1);
    };
    // Ground bright enough in some channel for the quad to be seen taking its level off.
    const auto expectDarkened = [](const Image& under, const Image& fading, int level) {
        for (const int x : {2, 1277}) {
            const Rgba ground = pixelAt(under, x, 500);
            ASSERT_GT(std::max({ground[0], ground[1], ground[2]}), level + 16) << x;
            EXPECT_THAT(pixelAt(fading, x, 500), isNear(subtracted(ground, level), 4)) << "at x " << x;
        }
    };

    {
        SCOPED_TRACE("the opening fade over the picture kept from before");
        FWorldMapPicture before(nullptr, 4096);
        const std::unique_ptr<WorldMapProgram> shown = running(worldMapRoutines());
        const FScreenPicturePtr kept = shownWide(*shown, before);
        const Image under = render(*kept, kWide);
        const std::unique_ptr<Program> loaded = sample::require(WorldMapProgram::create(*game.kernel));
        auto& opening = static_cast<WorldMapProgram&>(*loaded);
        FWorldMapPicture screen(nullptr, 4096);
        // Level -1 on the first frame, then 0 and 4 more each frame.
        step(opening, 1);
        screen.AfterCoreFrame(settings, opening, true, kept);
        step(opening, 16);
        ASSERT_EQ(opening.fade(), (WorldMapScreenFade{WorldMapScreenFade::kOverKeptPicture, 60, 2}));
        screen.AfterCoreFrame(settings, opening, false, nullptr);
        const Image fading = render(*screen.MakePicture(settings, opening, 1), kWide);
        keep(fading, "wmdraw-wide-opening.png");
        expectDarkened(under, fading, 60);
    }
    {
        SCOPED_TRACE("the fade to the Menu over the island's own picture");
        FWorldMapPicture screen(nullptr, 4096);
        const std::unique_ptr<WorldMapProgram> program = running(worldMapRoutines());
        const Image under = render(*shownWide(*program, screen), kWide);
        program->runner().state->menuRequest = 1;
        // The frame that asks, then level -1 on the first frame of the fade, then 0 and 8 more each frame.
        step(*program, 10);
        ASSERT_EQ(program->fade(), (WorldMapScreenFade{WorldMapScreenFade::kOverOwnPicture, 56, 2}));
        screen.AfterCoreFrame(settings, *program, false, nullptr);
        const Image fading = render(*screen.MakePicture(settings, *program, 1), kWide);
        keep(fading, "wmdraw-wide-to-menu.png");
        expectDarkened(under, fading, 56);
    }
}

TEST_F(WorldMapPictureTest, TheFirstFrameOfAFadeKeepsThePictureOnTheScreen)
{
    HeldProgram held;
    ASSERT_OK(held.reach(HeldMoment::WorldMap));
    BootedGame& booted = held.game();
    WorldMapProgram& program = *booted.runner->worldMapProgram();
    FProgramPictures pictures(nullptr, 4096, nullptr);
    const auto shown = [&] {
        EXPECT_OK(booted.runFrames(1));
        pictures.FollowPrograms(*booted.kernel, *booted.runner, false, nullptr);
        return pictures.MakePicture(*booted.kernel, *booted.runner, 0.5f, nullptr);
    };
    const FScreenPicturePtr before = shown();
    ASSERT_EQ(program.fade().kind, WorldMapScreenFade::kNone);
    // The Menu is asked for: the fade over the world map's own picture starts on the frame after the asking.
    program.runner().state->menuRequest = 1;
    const FScreenPicturePtr asked = shown();
    EXPECT_NE(asked, before);
    const FScreenPicturePtr starting = shown();
    ASSERT_EQ(program.fade(), (WorldMapScreenFade{WorldMapScreenFade::kOverOwnPicture, -1, 2}));
    EXPECT_EQ(starting, asked);
    const FScreenPicturePtr fading = shown();
    ASSERT_GE(program.fade().level, 0);
    EXPECT_NE(fading, asked);
}

/// Whether two lists hold the same bytes, for records that have no comparison of their own.
template <typename Record>
bool SameBytes(const std::vector<Record>& a, const std::vector<Record>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Record)) == 0);
}

// The window shows several pictures between two core frames. One made again from the same frames has its transforms
// and its scrolling sky brought up to date in place, and is the picture that a maker new to them builds whole.
TEST_F(WorldMapPictureTest, APictureMadeAgainBetweenCoreFramesIsTheOneBuiltWhole)
{
    const std::unique_ptr<WorldMapProgram> program = running();
    FieldSettings settings;
    FWorldMapPicture screen(nullptr, 4096);
    screen.AfterCoreFrame(settings, *program, true, nullptr);
    // Turned so that the sky's strips cross where their texture wraps, as they still do a degree further on.
    program->addViewInput({.turn = 1});
    const FScreenPicture* shown = screen.MakePicture(settings, *program, 0.5f).get();
    const std::vector<FFieldCorner> before = static_cast<const FWorldMapScreenPicture*>(shown)->DrawList.DynamicCorners;
    // The player turns the view a little more before the next core frame, which turns the sky and scrolls its strips.
    program->addViewInput({.turn = 1});
    const FScreenPicturePtr again = screen.MakePicture(settings, *program, 0.5f);
    ASSERT_EQ(again.get(), shown) << "the picture no longer shown is not made again";
    const auto& updated = static_cast<const FWorldMapScreenPicture&>(*again);
    ASSERT_FALSE(updated.Slots.empty()) << "the island's sky has no strips that scroll";
    EXPECT_FALSE(SameBytes(before, updated.DrawList.DynamicCorners)) << "the turn moved nothing";

    FWorldMapPicture maker(nullptr, 4096);
    maker.AfterCoreFrame(settings, *program, true, nullptr);
    const FScreenPicturePtr made = maker.MakePicture(settings, *program, 0.5f);
    const auto& whole = static_cast<const FWorldMapScreenPicture&>(*made);
    EXPECT_TRUE(SameBytes(updated.DrawList.DynamicCorners, whole.DrawList.DynamicCorners));
    EXPECT_TRUE(SameBytes(updated.DrawList.DynamicPolygons, whole.DrawList.DynamicPolygons));
    EXPECT_EQ(updated.DrawList.Objects, whole.DrawList.Objects);
    EXPECT_EQ(updated.DrawList.ProjectionDistance, whole.DrawList.ProjectionDistance);
    EXPECT_EQ(updated.DrawList.Passes, whole.DrawList.Passes);
}

/// The pixels of the guardian's armour, a grey that nothing else on the island has.
int guardianArmourIn(const Image& image)
{
    int count = 0;
    for (int y = 0; y < image.size.height; ++y)
        for (int x = 0; x < image.size.width; ++x) {
            const std::uint8_t* rgb = image.pixel(x, y);
            count += std::abs(rgb[0] - 0xA8) < 12 && std::abs(rgb[1] - 0xB0) < 12 && std::abs(rgb[2] - 0xB8) < 12;
        }
    return count;
}

TEST_F(WorldMapPictureTest, TheGuardianThatWrenRidesStandsInItsOwnColoursAsItsSpriteAndAsItsModel)
{
    const struct {
        GearModelUse use;
        const char* picture;
    } cases[] = {{GearModelUse::Never, "wmdraw-guardian-sprite.png"},
                 {GearModelUse::OutsideCutscenes, "wmdraw-guardian-model.png"}};
    for (const auto& [use, name] : cases) {
        PlayerSettings chosen = game.kernel->settings();
        chosen.field.gearModels = use;
        game.kernel->applySettings(chosen);
        game.kernel->gameState.setPartySlotInGear(0, 1);
        const std::unique_ptr<WorldMapProgram> program = running(worldMapRoutines());
        const Image image = uncovered(*program);
        keep(image, name);
        EXPECT_GT(guardianArmourIn(image), 200) << name;
    }
}

/// The pixels where two pictures differ by more than a little in any channel.
int pixelsApart(const Image& a, const Image& b)
{
    int count = 0;
    for (int y = 0; y < a.size.height; ++y)
        for (int x = 0; x < a.size.width; ++x) {
            const std::uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
            count += std::abs(p[0] - q[0]) > 40 || std::abs(p[1] - q[1]) > 40 || std::abs(p[2] - q[2]) > 40;
        }
    return count;
}

int blackPixelsIn(const Image& image)
{
    int count = 0;
    for (int y = 0; y < image.size.height; ++y)
        for (int x = 0; x < image.size.width; ++x) {
            const std::uint8_t* rgb = image.pixel(x, y);
            count += rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
        }
    return count;
}

TEST_F(WorldMapPictureTest, AViewMovedBetweenCoreFramesShowsWhatTheNextFrameDrawsWithIt)
{
    const struct {
        WorldMapViewInput input;
        const char* picture;
    } cases[] = {{{.turn = 20}, "wmview-turned.png"},
                 {{.tilt = 10}, "wmview-tilted.png"},
                 {{.zoom = 0.5f}, "wmview-zoomed.png"}};
    for (const auto& [input, name] : cases) {
        const std::unique_ptr<WorldMapProgram> program = running();
        // As the game loop asks it to, so that there is ground beside the console's screen to turn into view.
        program->setDrawingMode(1);
        ASSERT_OK(program->runFrame(sample::require(padSamplesFor(program->vblanksPerFrame()))));
        FieldSettings settings;
        FWorldMapPicture screen(nullptr, 4096);
        screen.AfterCoreFrame(settings, *program, true, nullptr);
        const Image before = render(*screen.MakePicture(settings, *program, 1), kWindow);
        program->addViewInput(input);
        const Image moved = render(*screen.MakePicture(settings, *program, 1), kWindow);
        ASSERT_OK(program->runFrame(sample::require(padSamplesFor(program->vblanksPerFrame()))));
        screen.AfterCoreFrame(settings, *program, false, nullptr);
        const Image next = render(*screen.MakePicture(settings, *program, 1), kWindow);
        keep(moved, name);

        // Only the far edge of the ground, which the drawn camera cut, and the trees' faces may differ much.
        EXPECT_LT(pixelsApart(moved, next) * 4, pixelsApart(before, next)) << name;
        // Ground that the console's screen would have left out fills the corners.
        EXPECT_LT(blackPixelsIn(moved), 50) << name;
    }
}

/// The pixels whose colour lies within `near` of `rgb` in every channel.
int pixelsLike(const Image& image, std::array<int, 3> rgb, int near)
{
    int count = 0;
    for (int y = 0; y < image.size.height; ++y)
        for (int x = 0; x < image.size.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            count += std::abs(p[0] - rgb[0]) < near && std::abs(p[1] - rgb[1]) < near && std::abs(p[2] - rgb[2]) < near;
        }
    return count;
}

// Where the party comes out of the meadow a run of its fence stands across the way, with the stile in it: wood, where
// a bare grey block stood.
TEST_F(WorldMapPictureTest, TheMeadowsWayOutIsMarkedByItsFenceAndStile)
{
    const std::unique_ptr<WorldMapProgram> program = running(worldMapRoutines(), kMeadowEntrance);
    // As the game loop asks it to: the scene's models are drawn in this mode.
    program->setDrawingMode(1);
    const Image image = uncovered(*program);
    keep(image, "wmdraw-meadow.png");
    EXPECT_GT(pixelsLike(image, {176, 128, 76}, 12), 100) << "the fence's rails";
    EXPECT_GT(pixelsLike(image, {112, 72, 40}, 12), 100) << "its posts";
    EXPECT_EQ(pixelsLike(image, {120, 120, 128}, 12), 0) << "a grey stone";
}

/// Where the strand's way up leaves the party on the island the wreck stands beside it, drawn whole, clear of the small
/// map in the screen's lower right, whichever way the camera looks.
TEST_F(WorldMapPictureTest, WhereTheStrandGivesTheIslandBackTheWreckStandsClearOfTheSmallMapAtEveryHeading)
{
    constexpr u16 kStrandEntrance = 5;
    constexpr std::array<u8, 3> kHull{92, 64, 44};
    // The small map's box, 208 and 120 to the picture's corner, three times over in the window.
    constexpr s32 kMapLeft = 3 * 208, kMapTop = 3 * 120;
    for (s32 heading = 0; heading < 4096; heading += 256) {
        SCOPED_TRACE(heading);
        game.kernel->gameState.setBlockWord(8988, static_cast<u16>(heading));
        const std::unique_ptr<WorldMapProgram> program = running(worldMapRoutines(), kStrandEntrance);
        program->setDrawingMode(1);
        const Image image = uncovered(*program);
        s32 count = 0, right = -1, bottom = -1;
        for (s32 y = 0; y < image.size.height; ++y)
            for (s32 x = 0; x < image.size.width; ++x) {
                const u8* pixel = &image.rgba[4 * static_cast<size_t>(y * image.size.width + x)];
                // A drifting cloud between the camera and the hull lightens it, by about the same in every channel.
                const s32 lighter = pixel[0] - kHull[0];
                const auto near = [&](size_t c) { return std::abs(pixel[c] - kHull[c] - lighter) <= 4; };
                if (lighter >= 0 && lighter <= 48 && near(1) && near(2))
                    ++count, right = std::max(right, x), bottom = std::max(bottom, y);
            }
        // On the small island the clouds drift over the strand, and at some headings over most of the hull.
        EXPECT_GT(count, 300) << "the wreck's hull is not seen";
        EXPECT_TRUE(right < kMapLeft || bottom < kMapTop) << "the hull reaches " << right << ", " << bottom;
    }
}

/// A pixel of lit stone: a grey neither dark nor pale.
bool isStoneGrey(const std::uint8_t* rgb)
{
    const auto [least, most] = std::minmax({rgb[0], rgb[1], rgb[2]});
    return most - least < 24 && least > 48 && most < 160;
}

/// Once the old stones' scene has lit them whole, its two pillars stand as broad grey stones, as they stand on their
/// patch of the island: the scene's warm light and its sevenfold height are the stones' to answer.
TEST_F(WorldMapPictureTest, TheOldStonesLitStandAsBroadGreyPillars)
{
    constexpr std::array<u8, 3> kWholeLight{252, 126, 63};
    game.kernel->gameState.setPlaceMap(0x403);
    game.kernel->gameState.setPlaceWord8992(16);
    const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel, worldMapRoutines()));
    auto& program = static_cast<WorldMapProgram&>(*made);
    program.setDrawingMode(1);
    const WorldMapModel& pillar = program.runner().state->models.at(0);
    for (int frame = 0; frame < 300 && pillar.overrideColour != std::array{kWholeLight, kWholeLight}; ++frame)
        ASSERT_OK(program.runFrame(sample::require(padSamplesFor(program.vblanksPerFrame()))));
    ASSERT_EQ(pillar.overrideColour[0], kWholeLight);
    FieldSettings settings;
    FWorldMapPicture screen(nullptr, 4096);
    screen.AfterCoreFrame(settings, program, true, nullptr);
    const Image image = render(*screen.MakePicture(settings, program, 1), kWindow);
    keep(image, "wmdraw-stones-lit.png");
    int grey = 0;
    for (int y = 0; y < image.size.height; ++y)
        for (int x = 0; x < image.size.width; ++x)
            grey += isStoneGrey(image.pixel(x, y));
    // Two pillars some 30 pixels wide and 110 tall in this window; thin posts show under half of that.
    EXPECT_GT(grey, 5000);
}

} // namespace
} // namespace corvath::test
