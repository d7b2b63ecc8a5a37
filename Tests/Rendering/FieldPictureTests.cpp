// The field's earlier pictures: drawn over a target in each of their modes, written into VRAM as the console's
// words, and the pooled pictures of the field producer.
#include "Formats/MdlWriter.h"
#include "Formats/MeshBuilder.h"
#include "Game/Maps.h"
#include "Pictures.h"
#include "Rendering/CachedPictures.h"
#include "Rendering/Field/FieldPicturePass.h"
#include "Rendering/Field/FieldScreen.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "field/FieldMovie.h"
#include "field/support/TestMap.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/FieldSceneState.h"
#include "fielddraw/scenery/MapScenery.h"
#include "fieldprogram/FieldProgram.h"
#include "gears/module/GearModule.h"
#include "graphics/vram/Vram.h"
#include "sound/GameSound.h"

#include <algorithm>
#include <set>

namespace corvath::test {
namespace {

using platform::Image, platform::Texture;

constexpr Rgba kTargetPixel{40, 60, 80, 255};

struct FieldPicturePass : GpuTest {
    /// Four texels across: two of (200, 100, 40) and then two black.
    void SetUp() override
    {
        GpuTest::SetUp();
        const std::uint8_t lit[] = {200, 100, 40, 255}, black[] = {0, 0, 0, 255};
        std::vector<std::uint8_t> texels;
        for (int texel = 0; texel < 16; ++texel)
            texels.insert(texels.end(), std::begin(texel % 4 < 2 ? lit : black), std::end(texel % 4 < 2 ? lit : black));
        source.emplace(platform::TextureDesc{"Source", {4, 4}}).upload(texels);
    }

    /// Over an 8 x 8 target of `kTargetPixel`.
    Image draw(FFieldPictureDraw draw)
    {
        Texture target({"Target", {8, 8}});
        gpu().clear(target, {40 / 255.0f, 60 / 255.0f, 80 / 255.0f, 1});
        draw.Placement = {8, 8, 0, 0};
        AddFieldPicturePass(gpu(), *source, target, draw);
        return target.readImage();
    }

    std::optional<Texture> source;
};

TEST_F(FieldPicturePass, EachModeMeetsTheTargetAsItsNameSays)
{
    struct Case {
        FieldPictureMode mode;
        Rgba lit, black;
    };
    const Case cases[]{{FieldPictureMode::Replace, {200, 100, 40, 255}, {0, 0, 0, 255}},
                       {FieldPictureMode::ReplaceButBlack, {200, 100, 40, 255}, kTargetPixel},
                       {FieldPictureMode::Add, {240, 160, 120, 255}, kTargetPixel},
                       {FieldPictureMode::Average, {120, 80, 60, 255}, {20, 30, 40, 255}},
                       {static_cast<FieldPictureMode>(7), {200, 100, 40, 255}, {0, 0, 0, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const Image image = draw({.Vertices = UnitQuadVertices(), .Mode = c.mode});
        EXPECT_THAT(pixelAt(image, 0, 4), isNear(c.lit));
        EXPECT_THAT(pixelAt(image, 7, 4), isNear(c.black));
    }
}

TEST_F(FieldPicturePass, ShadesAndTheColourScaleDimThePicture)
{
    const std::vector<float> halves(6, 0.5f), tooFew(3, 0.5f);
    EXPECT_THAT(pixelAt(draw({.Vertices = UnitQuadVertices(), .Shades = halves}), 0, 4), isNear({100, 50, 20, 255}));
    EXPECT_THAT(pixelAt(draw({.Vertices = UnitQuadVertices(), .Shades = tooFew}), 0, 4), isNear({200, 100, 40, 255}));
    EXPECT_THAT(pixelAt(draw({.Vertices = UnitQuadVertices(), .ColorScale = 0.5f}), 0, 4), isNear({100, 50, 20, 255}));

    // No corners draw nothing, and a corner short of a triangle is left out.
    EXPECT_THAT(pixelAt(draw({}), 0, 4), isNear(kTargetPixel));
    const std::span<const platform::Vec4> quad = UnitQuadVertices();
    const Image half = draw({.Vertices = quad.first(5)});
    EXPECT_THAT(pixelAt(half, 0, 0), isNear({200, 100, 40, 255}));
    EXPECT_THAT(pixelAt(half, 1, 7), isNear(kTargetPixel));
}

TEST_F(FieldPicturePass, TheScissorKeepsTheDrawingInsideItAndAClearEmptiesTheWholeTarget)
{
    const FFieldPictureDraw top{.Vertices = UnitQuadVertices(), .bScissor = true, .ScissorRect = {0, 0, 8, 4}};
    const Image cut = draw(top);
    EXPECT_THAT(pixelAt(cut, 0, 3), isNear({200, 100, 40, 255}));
    EXPECT_THAT(pixelAt(cut, 0, 4), isNear(kTargetPixel));

    FFieldPictureDraw cleared = top;
    cleared.bClear = true;
    const Image image = draw(cleared);
    EXPECT_THAT(pixelAt(image, 0, 3), isNear({200, 100, 40, 255}));
    EXPECT_THAT(pixelAt(image, 0, 4), isNear({0, 0, 0, 255}));
}

/// A mirror of a VRAM of `vram`'s pixels, and a kept picture, capture 5, that is (120, 160, 200) in its first 100
/// columns and black beyond.
struct ScreenCopies : PictureTest {
    static constexpr u16 kLit = 15 | 19 << 5 | 24 << 10; ///< The picture's colour as the console's five-bit channels.

    void SetUp() override
    {
        PictureTest::SetUp();
        mirror = std::make_shared<FVramMirror>();
        auto earlier = std::make_shared<PlainPicture>();
        earlier->covers = {0, 0, 100, 224};
        pictures.emplace(5, std::make_shared<FCoverPicture>(earlier));
    }

    /// The words of the VRAM texture once the copies are drawn.
    std::vector<u16> write(std::span<const VramArea> copies)
    {
        mirror->FollowVram(vram);
        WriteFieldScreensIntoVram(mirror, copies, pictures);
        mirror->RunEnqueuedDraws(gpu());
        return mirror->VramTexture().read<u16>();
    }

    Vram vram;
    std::shared_ptr<FVramMirror> mirror;
    FFieldFramePictures pictures;
};

TEST_F(ScreenCopies, WriteTheirPicturesIntoVramAsTheConsolesWords)
{
    constexpr u16 kWhite = 0x7FFF;
    vram.writeImage({VramRect::of(0, 0, 64, 64), std::vector<u16>(64 * 64, kWhite)});
    const std::vector<VramArea> copies{{.rect = VramRect::of(8, 4, 20, 2), .sourceX = 90, .tag = 5},
                                       {.rect = VramRect::of(8, 10, 4, 1), .brightness = 64, .tag = 5},
                                       {.rect = VramRect::of(40, 10, 4, 1), .tag = 9},
                                       {.rect = VramRect::of(50, 10, 4, 1), .brightness = 255, .tag = 5}};
    const std::vector<u16> words = write(copies);
    EXPECT_EQ(mirror->GpuDrawnAreas, (std::vector{copies[0].rect, copies[1].rect, copies[2].rect, copies[3].rect}));

    const auto at = [&](int x, int y) { return words[y * 1024 + x]; };
    // At brightness 64 each channel times 64 / 128 in whole steps, as the console's own copies in VRAM dim them.
    constexpr u16 kHalf = 7 | 9 << 5 | 12 << 10;
    EXPECT_EQ(at(8, 4), kLit);
    EXPECT_EQ(at(17, 5), kLit);
    EXPECT_EQ(at(18, 4), 0) << "past the picture's lit columns";
    EXPECT_EQ(at(27, 5), 0);
    EXPECT_EQ(at(9, 10), kHalf);
    EXPECT_EQ(at(51, 10), 29 | 31 << 5 | 31 << 10) << "brightened, and no channel past its 31";
    EXPECT_EQ(at(41, 10), 0) << "a copy of a picture that is not kept writes black";
    EXPECT_EQ(at(7, 4), kWhite);
    EXPECT_EQ(at(28, 4), kWhite);
    EXPECT_EQ(at(8, 3), kWhite);
    EXPECT_EQ(at(8, 6), kWhite);
    EXPECT_EQ(at(40, 11), kWhite);

    // Copies that no picture has drawn yet give way to the next frame's, also when it has none: the core has written
    // over them, and the upload of that has to stay.
    WriteFieldScreensIntoVram(mirror, copies, pictures);
    vram.writeImage({VramRect::of(0, 0, 64, 64), std::vector<u16>(64 * 64, kWhite - 1)});
    EXPECT_EQ(write({})[4 * 1024 + 8], kWhite - 1);
    EXPECT_TRUE(mirror->GpuDrawnAreas.empty());
}

// A copy that runs past VRAM's right and bottom edges goes on at its left and top, as the console's VRAM wraps, and
// leaves alone the rows below, which are the system's own.
TEST_F(ScreenCopies, PastTheEdgesOfVramWrapAsTheConsolesDo)
{
    constexpr u16 kOwnRow = 0x1234;
    vram.writeExtraRows({VramRect::of(1008, 512, 16, 8), std::vector<u16>(16 * 8, kOwnRow)});
    // Columns 98 and 99 of the picture land at x = 0 and 1.
    const std::vector<u16> words =
        write(std::vector<VramArea>{{.rect = VramRect::of(1016, 508, 16, 8), .sourceX = 90, .tag = 5}});
    EXPECT_EQ(mirror->GpuDrawnAreas, (std::vector{VramRect::of(1016, 508, 8, 4), VramRect::of(0, 508, 8, 4),
                                                  VramRect::of(1016, 0, 8, 4), VramRect::of(0, 0, 8, 4)}));

    const auto at = [&](int x, int y) { return words[y * 1024 + x]; };
    for (const auto& [x, y] : {std::pair(1016, 508), {1023, 511}, {0, 508}, {1, 511}, {1016, 0}, {1, 3}})
        EXPECT_EQ(at(x, y), kLit) << x << ", " << y;
    EXPECT_EQ(at(2, 508), 0) << "the picture's column 100";
    EXPECT_EQ(at(0, 4), 0) << "below the copy";
    EXPECT_EQ(at(1016, 512), kOwnRow);
    EXPECT_EQ(at(1023, 515), kOwnRow);
}

// A held picture goes over the scene by the frame's mode and brightness, grown about the middle by its scale, and
// the screen quads that the frame puts beneath it are covered where it shows.
// A still picture is drawn once and copied from then on: in each target and at each place in it, it leaves what
// drawing its picture there leaves, the black beside it too, and it draws its picture again only for a new place.
TEST_F(PictureTest, AStillPictureLeavesWhatItsPictureWouldWhereverItIsDrawn)
{
    const auto plain = std::make_shared<PlainPicture>();
    const FStillPicture still(plain);
    const auto drawn = [&](const FScreenPicture& picture, platform::Size size, const FScreenPictureTarget& area) {
        platform::Texture target({"Target", size});
        gpu().clear(target, platform::kBlack);
        picture.Render(gpu(), target, area);
        return target.readImage();
    };
    const struct {
        platform::Size size;
        FScreenPictureTarget area;
        int renders; ///< Of the picture inside, by the still one.
    } places[] = {
        {{640, 480}, {{0, 16, 640, 448}, 2}, 1},
        {{640, 480}, {{0, 16, 640, 448}, 2}, 1},
        {{640, 480}, {{10, 20, 320, 224}, 1}, 2},
        {{600, 400}, {{10, 20, 320, 224}, 1}, 3},
    };
    for (const auto& [size, area, renders] : places) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << " at " << area.Rect.x);
        const platform::Image shown = drawn(still, size, area);
        EXPECT_EQ(plain->renders, renders);
        EXPECT_EQ(differingPixels(shown, drawn(PlainPicture{}, size, area)), 0u);
    }
}

TEST_F(PictureTest, AHeldPictureCoversTheSceneByItsModeBrightnessAndScale)
{
    auto scenery = std::make_shared<FFieldStaticScene>();
    scenery->BuildFromScenery(MapScenery{});
    FFieldScreenPicture picture;
    picture.Scenery = scenery;
    picture.Mirror = std::make_shared<FVramMirror>();
    picture.DrawList.BackdropColor = {40 / 255.0f, 60 / 255.0f, 80 / 255.0f};
    constexpr Rgba kScene{40, 60, 80, 255};
    // Lit from x = 120 to 160, black elsewhere.
    auto earlier = std::make_shared<PlainPicture>();
    earlier->covers = {120, 0, 40, kPictureHeight};
    picture.Cover = std::make_shared<FCoverPicture>(earlier);
    picture.Quads = {flatQuad({0, 200, 320, 24}, {255, 0, 0}), flatQuad({0, 0, 200, 10}, {0, 255, 0})};

    struct Case {
        bool blended;
        s32 scale;
        Rgba at90, at130, at170, beneath130;
    };
    // At brightness 64 the picture's (120, 160, 200) is halved; twice as large, x = 90 shows its x = 125.
    constexpr Rgba kHalf{60, 80, 100, 255};
    const Case cases[]{{false, kFixedOne, kScene, kHalf, kScene, kHalf},
                       {true, kFixedOne, kScene, {100, 140, 180, 255}, kScene, {255, 80, 100, 255}},
                       {false, 2 * kFixedOne, kHalf, kHalf, kScene, kHalf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blended);
        picture.ScreenCopy = {.active = true, .blended = c.blended, .held = true, .level = 64, .scale = c.scale};
        picture.ScreenCopy.quadsBeneath = 1;
        const Image image = render(picture, kGameScreenSize);
        EXPECT_THAT(pixelAt(image, 90, 100), isNear(c.at90));
        EXPECT_THAT(pixelAt(image, 130, 100), isNear(c.at130));
        EXPECT_THAT(pixelAt(image, 170, 100), isNear(c.at170));
        EXPECT_THAT(pixelAt(image, 130, 5), isNear({0, 255, 0, 255})) << "a quad over the picture";
        EXPECT_THAT(pixelAt(image, 300, 210), isNear({255, 0, 0, 255})) << "a quad beneath its black";
        EXPECT_THAT(pixelAt(image, 130, 210), isNear(c.beneath130)) << "a quad beneath what it shows";
    }

    // Without the frame's asking, the picture is not shown.
    picture.ScreenCopy.held = false;
    EXPECT_THAT(pixelAt(render(picture, kGameScreenSize), 130, 100), isNear(kScene));
}

/// The sample game's field, with a producer that follows it after each core frame.
struct FieldScreenTest : PictureTest {
    /// `before` is what was shown before the field started.
    Outcome runFrame(FScreenPicturePtr before = nullptr)
    {
        CORVATH_CHECK(game.runFrames(1));
        screen->AfterCoreFrame(*game.kernel, field(), std::exchange(started, false), std::move(before));
        return {};
    }

    std::shared_ptr<const FFieldScreenPicture> makePicture(float fraction = 0.5f)
    {
        return std::static_pointer_cast<const FFieldScreenPicture>(
            screen->MakePicture(*game.kernel, field(), fraction));
    }

    FieldProgram& field() { return *game.runner->fieldProgram(); }

    /// The field in the square, where a new game walks in from the start screen.
    Outcome startInTheSquare()
    {
        game.kernel->gameState.setPlaceMap(sample::kSquareMap);
        return game.start(ProgramId::Field);
    }

    /// Starts the field's first movie, 40 frames into the square, and runs until it shows its first picture.
    Outcome playMovie(MovieMode mode)
    {
        for (int frame = 0; frame < 40; ++frame)
            CORVATH_CHECK(runFrame());
        field().runner().state.movie = {.moviePending = true, .movieRequest = {.movie = 0}, .onlyFirstActor = mode};
        for (int frame = 0; frame < 60 && !(field().movie() && field().movie()->stream().picture()); ++frame)
            CORVATH_CHECK(runFrame());
        return runFrame();
    }

    const sample::OpenedDisc disc = openSampleDisc();
    const std::unique_ptr<GameSound> sound = sample::require(startGameSound(disc.image));
    BootedGame game{openSampleDisc(), sound.get()};
    std::optional<FFieldScreen> screen;
    bool started = true;
};

// The field's first frames hold what the program before showed, and fade it out over the map.
TEST_F(FieldScreenTest, TheFieldFadesFromThePictureBeforeIt)
{
    ASSERT_OK(startInTheSquare());
    screen.emplace(nullptr, gpu().maxTextureSize());
    auto before = std::make_shared<PlainPicture>();
    ASSERT_OK(runFrame(before));
    ASSERT_OK(runFrame());
    std::shared_ptr<const FFieldScreenPicture> picture = makePicture(1);
    ASSERT_TRUE(picture->ScreenCopy.active && picture->ScreenCopy.held);
    ASSERT_NE(picture->Cover, nullptr);
    const Image held = render(*picture, kGameScreenSize);
    EXPECT_GE(before->renders, 1);

    // The same frame without its cover is darker wherever the plain picture was added.
    auto bare = std::make_shared<FFieldScreenPicture>(*picture);
    bare->Cover.reset();
    const Image scene = render(*bare, kGameScreenSize);
    int brighter = 0;
    for (size_t byte = 0; byte < held.rgba.size(); byte += 4)
        brighter += held.rgba[byte + 2] > scene.rgba[byte + 2] + 16;
    EXPECT_GT(brighter, int(held.rgba.size() / 4 / 2));
}

// A movie on the field is drawn in place of its scene, and a picture that the pool hands out again for it must
// not blend the field's quads with those that it held before.
TEST_F(FieldScreenTest, AMovieOnTheFieldTakesThePlaceOfTheSceneInAPooledPicture)
{
    ASSERT_OK(startInTheSquare());
    screen.emplace(nullptr, gpu().maxTextureSize());
    for (int frame = 0; frame < 40; ++frame)
        ASSERT_OK(runFrame());
    ASSERT_TRUE(makePicture()->bInterpolateQuads) << "the field's quads move between its frames";
    const Image scene = render(*makePicture(), kGameScreenSize);

    FieldState& state = field().runner().state;
    state.movie = {.moviePending = true, .movieRequest = {.movie = 0}, .onlyFirstActor = MovieMode::FullScreen};
    for (int frame = 0; frame < 60 && !(field().movie() && field().movie()->stream().picture()); ++frame)
        ASSERT_OK(runFrame());
    ASSERT_OK(runFrame());
    const std::shared_ptr<const FFieldScreenPicture> movie = makePicture();
    ASSERT_NE(movie->Movie, nullptr);
    EXPECT_FALSE(movie->bInterpolateQuads);
    // The compass and the windows stay over a movie that fills the screen.
    EXPECT_FALSE(movie->Quads.empty());
    const Image shown = render(*movie, kGameScreenSize);
    int differing = 0;
    for (size_t byte = 0; byte < shown.rgba.size(); byte += 4)
        differing += std::abs(shown.rgba[byte] - scene.rgba[byte]) > 32;
    EXPECT_GT(differing, int(shown.rgba.size() / 4 / 2)) << "most of the picture shows the movie";
}

// A movie that the field plays by itself, with its scripts held, takes the scene's place with nothing over it.
TEST_F(FieldScreenTest, AMovieOfItsOwnTakesTheScenesPlaceWithNothingOverIt)
{
    ASSERT_OK(startInTheSquare());
    screen.emplace(nullptr, gpu().maxTextureSize());
    ASSERT_OK(playMovie(MovieMode::None));
    ASSERT_NE(field().movie(), nullptr);
    const std::shared_ptr<const FFieldScreenPicture> alone = makePicture();
    EXPECT_NE(alone->Movie, nullptr);
    EXPECT_TRUE(alone->Quads.empty());
}

TEST_F(FieldScreenTest, TheSquaresGuardianReachesTheSceneWithItsShadowAndItsCape)
{
    ASSERT_OK(startInTheSquare());
    screen.emplace(nullptr, gpu().maxTextureSize());
    // The map is entered, and the guardian built, before the first frame, which drops the textures that it queued:
    // the scene has written them by then.
    const GearModule& gears = *field().runner().state.gearModels.gearModule;
    ASSERT_FALSE(gears.textureUploads.empty());
    const VramImage texture = gears.textureUploads.front();
    for (int frame = 0; frame < 40; ++frame)
        ASSERT_OK(runFrame());
    EXPECT_TRUE(gears.textureUploads.empty());
    EXPECT_EQ(field().scene().vram.readImage(texture.rect).pixels, texture.pixels);

    const FieldFrameRecord& record = *field().currentFrameRecord();
    const auto drawn = [&](GearPartKind kind) {
        return std::ranges::count_if(record.drawOrder, [&](const DrawOrderEntry& entry) {
            return entry.kind == DrawKind::GearPart && entry.subKind == static_cast<u8>(kind);
        });
    };
    EXPECT_GT(drawn(GearPartKind::Polygon), 20);
    EXPECT_GT(drawn(GearPartKind::Cloth), 0);
    EXPECT_TRUE(record.gears.models.primitives.at(0).drawn) << "the guardian's shadow";

    const std::shared_ptr<const FFieldScreenPicture> picture = makePicture();
    EXPECT_EQ(picture->DrawList.GearPolygonCorners.size(), record.gears.models.primitives.size());
    EXPECT_EQ(picture->DrawList.GearClothCorners.size(), record.gears.cloths.size());
}

// Between two core frames of the walking party the picture stands between them: the frames are numbered one after
// the other, each piece keeps its key, and so what moved is drawn half way at half a frame.
TEST_F(FieldScreenTest, ThePictureBetweenTwoFramesOfAWalkShowsWhatMovedHalfWay)
{
    ASSERT_OK(startInTheSquare());
    screen.emplace(nullptr, gpu().maxTextureSize());
    for (int frame = 0; frame < 40; ++frame)
        ASSERT_OK(runFrame());
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_OK(game.runFrames(1, PadButton::Left));
        screen->AfterCoreFrame(*game.kernel, field(), false, nullptr);
    }
    const FieldFrameRecord &now = *field().currentFrameRecord(), &before = *field().previousFrameRecord();
    ASSERT_EQ(now.frameNumber, before.frameNumber + 1);
    const auto moved = std::ranges::count_if(now.transforms, [&](const FrameTransform& piece) {
        return std::ranges::any_of(before.transforms, [&](const FrameTransform& earlier) {
            return earlier.key == piece.key && earlier.position != piece.position;
        });
    });
    EXPECT_GT(moved, 0) << "the walker's pieces keep their keys";

    // In the view's space, as drawn.
    const auto cornersAt = [&](float fraction) {
        const FScreenDrawListData& drawn = makePicture(fraction)->DrawList;
        std::vector<FloatVector> corners;
        for (const FFieldCorner& corner : drawn.DynamicCorners)
            corners.push_back(drawn.Objects.at(corner.Object).apply(corner.Position));
        return corners;
    };
    const std::vector<FloatVector> first = cornersAt(0), half = cornersAt(0.5f), last = cornersAt(1);
    ASSERT_EQ(first.size(), last.size());
    ASSERT_EQ(half.size(), last.size());
    int moving = 0, halfWay = 0;
    for (size_t corner = 0; corner < first.size(); ++corner) {
        const FloatVector step = last[corner] - first[corner];
        if (length(step) < 0.5f)
            continue;
        ++moving;
        const FloatVector middle = first[corner] + step * 0.5f;
        halfWay += length(half[corner] - middle) < length(step) * 0.1f;
    }
    EXPECT_GT(moving, 4) << "a sprite's quad at the least";
    EXPECT_EQ(halfWay, moving);
}

// Each map load builds a static scene of its own, even of a map entered again with the scenery it had.
TEST_F(PictureTest, AMapEnteredAgainBuildsItsStaticSceneAgain)
{
    BootedGame game{
        fieldDisc({{.script = kLeaderScript + "actor 0 script 1:\n    Wait #30\n    ChangeMap #1 #0\n    End\n"}})};
    ASSERT_OK(game.start(ProgramId::Field));
    FFieldScreen screen(nullptr, gpu().maxTextureSize());
    const FieldProgram& field = *game.runner->fieldProgram();
    // Held, so that a freed scene's address cannot come back as the next map's.
    std::map<s32, std::set<std::shared_ptr<const FFieldStaticScene>>> scenesOfLoad;
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_OK(game.runFrames(1));
        screen.AfterCoreFrame(*game.kernel, field, frame == 0, nullptr);
        if (const auto picture =
                std::static_pointer_cast<const FFieldScreenPicture>(screen.MakePicture(*game.kernel, field, 1)))
            scenesOfLoad[field.scene().mapStamp].insert(picture->Scenery);
    }
    ASSERT_GE(scenesOfLoad.size(), 2u) << "the map is not entered again";
    std::set<std::shared_ptr<const FFieldStaticScene>> scenes;
    for (const auto& [load, ofLoad] : scenesOfLoad) {
        EXPECT_EQ(ofLoad.size(), 1u) << "load " << load;
        scenes.insert(ofLoad.begin(), ofLoad.end());
    }
    EXPECT_EQ(scenes.size(), scenesOfLoad.size());
}

// A sprite actor's shadow is drawn once, as the frame's own quad on its transform keyed 7: the static scene holds
// no round shadow beside it, on a map of the leader alone, on one whose actor 0 is a box, or on one with an actor
// more.
TEST_F(PictureTest, EachShadowIsDrawnOnceAsTheFramesOwnQuad)
{
    const auto leaveFor = [](int map) {
        return concat("actor 0 script 1:\n    Wait #30\n    ChangeMap #", map, " #0\n    End\n");
    };
    const auto boxForActor0 = [](FieldArchive& archive) {
        const sample::Surface surface{};
        archive.section(MapSection::Models) =
            sample::writeMdlModelList({sample::MeshBuilder().box({0, -8, 0}, {8, 0, 8}, surface, surface).model()});
        archive.actorDefinitions[0].flags = {SlotFlag::Present};
    };
    BootedGame game{
        fieldDisc({{.script = kLeaderScript + leaveFor(2)},
                   {.script = kLeaderScript + leaveFor(3), .number = 2, .edit = boxForActor0},
                   {.script = kLeaderScript + "actor 2 script 0:\n    End\n", .number = 3, .edit = boxForActor0}})};
    ASSERT_OK(game.start(ProgramId::Field));
    FFieldScreen screen(nullptr, gpu().maxTextureSize());
    const FieldProgram& field = *game.runner->fieldProgram();
    // The soft disc at (640, 256), subtracted, with its palette at (256, 243).
    const TextureFlags shadowTexture =
        encodeTextureFlags(decodeTexturePageExtended(0x005A), decodeClutWordExtended(0x3CD0));
    std::set<s32> maps;
    int shown = 0;
    for (int frame = 0; frame < 400; ++frame) {
        ASSERT_OK(game.runFrames(1));
        screen.AfterCoreFrame(*game.kernel, field, frame == 0, nullptr);
        const auto picture =
            std::static_pointer_cast<const FFieldScreenPicture>(screen.MakePicture(*game.kernel, field, 1));
        const FieldFrameRecord* record = field.currentFrameRecord();
        if (!picture || !record->showsField)
            continue;
        ++shown;
        maps.insert(field.runner().state.map.mapNumber12);
        const auto shadowKeys = std::ranges::count_if(record->transforms, [](const FrameTransform& transform) {
            return transform.key % FrameTransform::kKeysPerActor == FrameTransform::kShadowKey;
        });
        const auto shadowQuads =
            std::ranges::count(picture->DrawList.DynamicPolygons, shadowTexture, &FFieldPolygon::Texture);
        ASSERT_GT(shadowKeys, 0);
        ASSERT_EQ(shadowQuads, shadowKeys) << "frame " << frame;
        ASSERT_EQ(std::ranges::count(picture->Scenery->Polygons, shadowTexture, &FFieldPolygon::Texture), 0);
        ASSERT_EQ(picture->Scenery->ModelPolygonCount(), 0);
        ASSERT_TRUE(picture->DrawList.SceneMatches);
    }
    EXPECT_EQ(maps, (std::set<s32>{1, 2, 3}));
    EXPECT_GT(shown, 200);
}

// A script that copies the held picture elsewhere in VRAM shows it there, in the VRAM texture that the field's
// pictures sample.
TEST_F(PictureTest, AScriptsCopyOfTheHeldPictureShowsItInVram)
{
    BootedGame game{
        fieldDisc({{.script = kLeaderScript + "actor 0 script 1:\n    Wait #10\n"
                                              "    VramCopyOrClear #704 #256 #64 #32 #512 #300\n    End\n"}})};
    ASSERT_OK(game.start(ProgramId::Field));
    FFieldScreen screen(nullptr, gpu().maxTextureSize());
    const FieldProgram& field = *game.runner->fieldProgram();
    const auto before = std::make_shared<PlainPicture>();
    const auto next = [&](int frame) {
        ASSERT_OK(game.runFrames(1));
        screen.AfterCoreFrame(*game.kernel, field, frame == 0, before);
    };
    const auto copied = [&] { return field.currentFrameRecord() && !field.currentFrameRecord()->vramAreas.empty(); };
    for (int frame = 0; frame < 60 && !copied(); ++frame)
        next(frame);
    ASSERT_EQ(field.currentFrameRecord()->vramAreas.size(), 1u);
    const auto picture =
        std::static_pointer_cast<const FFieldScreenPicture>(screen.MakePicture(*game.kernel, field, 1));
    render(*picture, kGameScreenSize);
    const FVramMirror& mirror = *picture->Mirror;
    EXPECT_EQ(mirror.GpuDrawnAreas, std::vector{VramRect::of(512, 300, 64, 32)});
    const auto wordAt = [&](int x, int y) { return mirror.VramTexture().read<u16>()[y * 1024 + x]; };
    constexpr u16 kLit = 15 | 19 << 5 | 24 << 10;
    EXPECT_EQ(wordAt(512, 300), kLit);
    EXPECT_EQ(wordAt(575, 331), kLit);
}

// Where the field draws its picture into VRAM, the core's VRAM holds what its own copy brought, here semi-transparent
// texels: a quad that samples the area shows the picture's opaque texels as they are, blending none of them.
TEST_F(PictureTest, AQuadOverACopiedPictureShowsItsTexelsAsTheyWereDrawn)
{
    BootedGame game{
        fieldDisc({{.script = kLeaderScript + "actor 0 script 1:\n    Wait #10\n"
                                              "    VramCopyOrClear #704 #256 #64 #32 #512 #300\n    End\n"}})};
    ASSERT_OK(game.start(ProgramId::Field));
    FFieldScreen screen(nullptr, gpu().maxTextureSize());
    FieldProgram& field = *game.runner->fieldProgram();
    const auto before = std::make_shared<PlainPicture>();
    auto& vram = const_cast<FieldSceneState&>(field.scene()).vram;
    vram.writeImage({.rect = VramRect::of(704, 256, 64, 32), .pixels = std::vector<u16>(64 * 32, 0x8000 | 31)});
    for (int frame = 0; frame < 60 && !(field.currentFrameRecord() && !field.currentFrameRecord()->vramAreas.empty());
         ++frame) {
        ASSERT_OK(game.runFrames(1));
        screen.AfterCoreFrame(*game.kernel, field, frame == 0, before);
    }
    ASSERT_EQ(vram.pixel(512, 300), 0x8000 | 31);
    auto& record = const_cast<FieldFrameRecord&>(*field.currentFrameRecord());
    ScreenQuad quad = ScreenQuad::fromCoords(0, 0, 64, 32, {.page = {.x = 512, .y = 256, .depth = TexelDepth::Bits15}},
                                             0, 44, {128, 128, 128});
    quad.semiTransparent = SemiTransparency::ByTexel;
    record.screenQuads.push_back(quad);
    const platform::Image image = render(*screen.MakePicture(*game.kernel, field, 1), kGameScreenSize);
    // The lit picture's word, 15 | 19 << 5 | 24 << 10.
    EXPECT_THAT(pixelAt(image, 10, 10), isNear({123, 156, 198, 255}));
}

TEST_F(PictureTest, TheFieldsPromptsShowThePlayersOwnButtons)
{
    struct Keys : PromptGlyphSource {
        ButtonGlyph glyphFor(u8) const override { return {ButtonIconStyle::KeyboardAndMouse, "E", "E"}; }
        s32 generation() const override { return 1; }
    } keys;
    BootedGame game{fieldDisc({{.script = kLeaderScript + "actor 0 script 0:\n    Message msg0 1\n    End\n",
                                .messages = {"Press {Cross} to go on."}}})};
    ASSERT_OK(game.start(ProgramId::Field));
    FFieldScreen own(nullptr, gpu().maxTextureSize(), &keys), console(nullptr, gpu().maxTextureSize());
    for (int frame = 0; frame < 90; ++frame) {
        ASSERT_OK(game.runFrames(1));
        own.AfterCoreFrame(*game.kernel, *game.runner->fieldProgram(), frame == 0, nullptr);
        console.AfterCoreFrame(*game.kernel, *game.runner->fieldProgram(), frame == 0, nullptr);
    }
    const auto withKeys = std::static_pointer_cast<const FFieldScreenPicture>(
        own.MakePicture(*game.kernel, *game.runner->fieldProgram(), 1));
    const auto asTheConsole = std::static_pointer_cast<const FFieldScreenPicture>(
        console.MakePicture(*game.kernel, *game.runner->fieldProgram(), 1));
    ASSERT_FALSE(game.runner->fieldProgram()->currentFrameRecord()->textSprites.empty()) << "no window shows the mark";
    ASSERT_NE(withKeys->GlyphMirror, nullptr);
    EXPECT_EQ(asTheConsole->GlyphMirror, nullptr);
    const auto showsGlyph = [](const ScreenQuad& quad) {
        return quad.texture && quad.texture->source == QuadTextureSource::GlyphBank;
    };
    EXPECT_TRUE(std::ranges::any_of(withKeys->Quads, showsGlyph));
    EXPECT_NE(render(*withKeys, kGameScreenSize).rgba, render(*asTheConsole, kGameScreenSize).rgba);
}

} // namespace
} // namespace corvath::test
