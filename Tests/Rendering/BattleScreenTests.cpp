#include "Formats/ArctangentMaker.h"
#include "Pictures.h"
#include "Platform/Image/ImageFile.h"
#include "Rendering/Battle/BattleScreen.h"
#include "Rendering/CachedPictures.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "Support/TestFiles.h"
#include "base/PlainFiles.h"
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHudBridge.h"
#include "battlehud/resources/HudResources.h"
#include "graphics/glyphs/GlyphButtons.h"
#include "graphics/glyphs/PromptGlyphSource.h"
#include "graphics/sheet/SpriteSheet.h"
#include "graphics/vram/Vram.h"
#include "kernel/settings/PictureSettings.h"

namespace corvath::test {
namespace {

using platform::Image, platform::Size, testing::FloatEq;

constexpr Size kPicture{320, 224};
constexpr u32 kRed = 0x0000FF, kGreen = 0x00FF00;

/// A battle seen from the origin, 100 units to a pixel, centred on the screen, past its opening.
struct BattleOnScreen {
    BattleOnScreen()
    {
        frame.view = kIdentityMatrix;
        frame.projectionDistance = 100;
        frame.screenOffset = {160, 112};
        frame.frameNumber = 1;
        settings.sorting = FieldSorting::PaintersOrder;
        view = {.Ready = true, .Frame = &frame, .Vram = &vram};
    }

    /// A triangle around the screen's centre, drawn as one of the frame's markers' triangles.
    /// Its corners lie `reach` pixels up, down and to the sides.
    BattleDrawEntry triangle(s32 depth, u32 colour, s16 reach = 100)
    {
        BattleDrawTriangle& added = frame.triangles.emplace_back();
        added.transform = kIdentityMatrix;
        added.transform.t = {0, 0, depth};
        const auto units = static_cast<s16>(reach * depth / 100);
        added.vertices = {{{static_cast<s16>(-units), static_cast<s16>(-units), 0},
                           {units, static_cast<s16>(-units), 0},
                           {0, units, 0}}};
        added.colours = {colour, colour, colour};
        return {BattleDrawKind::Triangle, static_cast<s32>(frame.triangles.size() - 1), depth};
    }

    /// The HUD's ring with its circle: a textured quad that carries the button it pictures.
    void showRingsCircle(const SpriteSheet& sheet)
    {
        GpuPrimitive circle;
        circle.command = 0x2D;
        setQuadVertices(circle, 150, 100, 16, 16);
        circle.textureTag = 0x40;
        frame.hud.primitives = {circle};
        frame.order = {{BattleDrawKind::Hud, 0, kHudDepth}};
        view.HudSheet = &sheet;
    }

    FScreenPicturePtr picture(FBattleScreen& screen, bool started = false, float fraction = 1)
    {
        screen.AfterCoreFrame(settings, view, started, lastPicture);
        return screen.MakePicture(settings, view, fraction);
    }

    BattleFrameData frame;
    Vram vram;
    FieldSettings settings;
    FBattleProgramView view;
    FScreenPicturePtr lastPicture = std::make_shared<PlainPicture>();
};

struct BattleScreenTest : PictureTest {
    void SetUp() override
    {
        PictureTest::SetUp();
        made = std::make_unique<FBattleScreen>(nullptr, 4096);
    }
    void TearDown() override
    {
        made.reset();
        PictureTest::TearDown();
    }

    std::unique_ptr<FBattleScreen> made;
    BattleOnScreen battle;
};

TEST_F(BattleScreenTest, TheFrameIsDrawnFarthestFirstWithTiesInReverseAndTheFlashOverTheBack)
{
    const std::vector<BattleDrawEntry> unsorted{battle.triangle(100, kGreen),
                                                battle.triangle(300, kRed, 200),
                                                {BattleDrawKind::Fade, 0, kFadeDepth},
                                                {BattleDrawKind::Hud, 0, kHudDepth}};
    sortDrawOrder(unsorted, battle.frame.order);
    battle.frame.fade = {.kind = 1, .colour = {200, 0, 0}, .shown = true};
    battle.settings.battleFlashes = BattleFlashes::Softer;
    const Image image = render(*battle.picture(*made, true), kPicture);
    // The nearer green over the red, and a quarter of the flash added to both and to the black around them.
    EXPECT_THAT(pixelAt(image, 160, 112), isNear({50, 255, 0, 255}));
    EXPECT_THAT(pixelAt(image, 160, 5), isNear({255, 0, 0, 255}));
    EXPECT_THAT(pixelAt(image, 2, 220), isNear({50, 0, 0, 255}));

    // Entries of equal depth are drawn in the reverse of the order they were added in.
    const std::vector<BattleDrawEntry> ties{battle.triangle(100, kRed), battle.triangle(100, kGreen)};
    sortDrawOrder(ties, battle.frame.order);
    battle.frame.frameNumber = 2;
    EXPECT_THAT(pixelAt(render(*battle.picture(*made), kPicture), 160, 112), isNear({255, 0, 0, 255}));
}

TEST_F(BattleScreenTest, TheHudsButtonPicturesShowThePlayersOwnControls)
{
    struct Keys : PromptGlyphSource {
        ButtonGlyph glyphFor(u8) const override { return {ButtonIconStyle::KeyboardAndMouse, "Q", "Q"}; }
        s32 generation() const override { return 1; }
    } keys;
    const SpriteSheet sheet;
    battle.showRingsCircle(sheet);

    FBattleScreen own(nullptr, 4096, &keys);
    const auto withKeys = std::static_pointer_cast<const FBattleScenePicture>(battle.picture(own, true));
    const auto asTheConsole = std::static_pointer_cast<const FBattleScenePicture>(battle.picture(*made, true));
    ASSERT_NE(withKeys->GlyphMirror, nullptr);
    EXPECT_EQ(asTheConsole->GlyphMirror, nullptr);
    ASSERT_EQ(withKeys->Layers.ScreenQuads.size(), 1u);
    EXPECT_EQ(withKeys->Layers.ScreenQuads[0].texture->source, QuadTextureSource::GlyphBank);
    EXPECT_NE(asTheConsole->Layers.ScreenQuads[0].texture->source, QuadTextureSource::GlyphBank);
}

TEST_F(BattleScreenTest, OnAReleaseWithJapaneseCommandsThePromptsPictureTheOtherFaceButton)
{
    struct Keys : PromptGlyphSource {
        ButtonGlyph glyphFor(u8 padBit) const override
        {
            asked.push_back(padBit);
            return {ButtonIconStyle::KeyboardAndMouse, "Q", "Q"};
        }
        s32 generation() const override { return 1; }
        mutable std::vector<u8> asked;
    } keys;
    const SpriteSheet sheet;
    battle.showRingsCircle(sheet);

    FBattleScreen usa(nullptr, 4096, &keys);
    battle.picture(usa, true);
    FBattleScreen japanese(nullptr, 4096, &keys);
    japanese.SetGlyphStyle(1);
    battle.picture(japanese, true);
    // Confirm and cancel trade places between Circle and Cross; the key shown is the one of the other.
    ASSERT_EQ(keys.asked.size(), 2u);
    const std::string_view first = consoleButtonName(keys.asked[0]), second = consoleButtonName(keys.asked[1]);
    EXPECT_THAT(first, testing::AnyOf("Circle", "Cross"));
    EXPECT_EQ(second, first == "Circle" ? "Cross" : "Circle");
}

TEST_F(BattleScreenTest, TheStageWidensWithAWideWindow)
{
    StageDrawItem band{.corners = {{{0, 0}, {320, 0}, {0, 224}, {320, 224}}}};
    band.colours.fill({0, 0, 255});
    battle.frame.stageDraw.items = {band};
    battle.frame.order = {{BattleDrawKind::Stage, 0, kStageDepth}, battle.triangle(100, kRed)};
    const Image image = render(*battle.picture(*made, true), {398, 224});
    EXPECT_THAT(pixelAt(image, 1, 112), isNear({0, 0, 255, 255}));
    EXPECT_THAT(pixelAt(image, 396, 112), isNear({0, 0, 255, 255}));
    EXPECT_THAT(pixelAt(image, 199, 112), isNear({255, 0, 0, 255}));
}

TEST_F(BattleScreenTest, TheOpeningWaveRunsUntilItsCountPasses333AndItsProgressIsCapped)
{
    battle.view.OpeningCount = 2;
    const auto wave = [&](float fraction) {
        return std::dynamic_pointer_cast<const FBattleWavePicture>(battle.picture(*made, false, fraction));
    };
    battle.picture(*made, true);
    ASSERT_TRUE(wave(0));
    EXPECT_THAT(wave(0)->Progress, FloatEq(0));
    battle.view.OpeningCount = 100;
    EXPECT_THAT(wave(0.5f)->Progress, FloatEq(49.25f));
    EXPECT_FALSE(wave(0.5f)->bLate);
    battle.view.OpeningCount = 330;
    EXPECT_THAT(wave(0)->Progress, FloatEq(164));
    battle.view.OpeningCount = 332;
    EXPECT_TRUE(wave(0)->bLate);
    battle.view.OpeningCount = 334;
    EXPECT_TRUE(std::dynamic_pointer_cast<const FBattleScenePicture>(battle.picture(*made)));
    // A battle that is ready only once its count has passed never shows the wave.
    EXPECT_TRUE(std::dynamic_pointer_cast<const FBattleScenePicture>(battle.picture(*made, true)));
}

TEST_F(BattleScreenTest, ABattleLeftInItsOpeningLeavesTheNextOneItsOwnWave)
{
    battle.view.OpeningCount = 100;
    battle.picture(*made, true);
    const auto first = std::dynamic_pointer_cast<const FBattleWavePicture>(battle.picture(*made));
    ASSERT_TRUE(first);
    first->WaveState->Elapsed = 49;
    const std::shared_ptr<FBattleWaveState> left = first->WaveState;

    battle.view.OpeningCount = 10;
    const auto next = std::dynamic_pointer_cast<const FBattleWavePicture>(battle.picture(*made, true));
    ASSERT_TRUE(next);
    EXPECT_NE(next->WaveState, left);
    EXPECT_THAT(next->WaveState->Elapsed, FloatEq(0));
    EXPECT_NE(next->Cover, first->Cover);
}

TEST_F(BattleScreenTest, ThePictureOfTheStartIsShatteredFromTheLastOne)
{
    ScreenShatter shatter;
    u32 seed = 1;
    shatter.start(seed, sample::makeArctangentTable());
    battle.view.Shatter = &shatter;
    battle.view.StartEffectsOver = false;
    const auto picture = std::dynamic_pointer_cast<const FBattleStartPicture>(battle.picture(*made, true));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Geometry.Vertices.size(), 3u * 1400u);
    // Before its pieces move the picture is whole, and as bright as their colour of 255 makes it: 120 * 255 / 128.
    EXPECT_THAT(pixelAt(render(*picture, kPicture), 100, 100), isNear({239, 255, 255, 255}, 2));
    // Its pieces reach past the console's picture, across a wide window.
    auto wide = std::make_shared<PlainPicture>();
    wide->covers = {-60, 0, 440, 224};
    battle.lastPicture = wide;
    const FScreenPicturePtr widened = battle.picture(*made, true);
    EXPECT_THAT(pixelAt(render(*widened, {398, 224}), 2, 112), isNear({239, 255, 255, 255}, 2));
}

TEST_F(BattleScreenTest, TheStartsDarkeningWaveShowsTheBrightnessOfItsLastStep)
{
    // The session steps buffer 1 first: 128 - 3 there, 128 still on buffer 0.
    BattleScreenWave wave;
    wave.reset(WaveKind::Darken);
    wave.step(1);
    battle.view.StartWave = &wave;
    battle.view.StartEffectsOver = false;
    const auto picture = std::dynamic_pointer_cast<const FBattleStartPicture>(battle.picture(*made, true));
    ASSERT_TRUE(picture);
    ASSERT_FALSE(picture->Geometry.Shades.empty());
    EXPECT_THAT(picture->Geometry.Shades, testing::Each(FloatEq(125.0f / 128)));
    EXPECT_EQ(picture->Geometry.Mode, FieldPictureMode::Add);
}

// Each corner of a HUD window meets its two edges along the frame: across each join, the pixels on the corner's side
// are those on the edge's side. The edges are strips centred on the window's sides, the corners lie inside it, so
// this holds only where the sample's strips draw their lines where the corners do.
TEST_F(BattleScreenTest, TheSamplesHudWindowCornersMeetTheirEdges)
{
    const sample::OpenedDisc disc = openSampleDisc();
    Result<HudResources> resources = loadHudResources(disc.image, disc.index, disc.executable);
    ASSERT_OK(resources);
    BattleKernel kernel;
    kernel.input.inputMode = static_cast<u8>(HudMode::Full);
    for (u8 s = 0; s < 3; ++s)
        kernel.places[s].id = kernel.party.characters[s] = s;
    BattleHudBridge bridge(*resources, nullptr, HudOptions{48, 64, 120, 1, 1, 0}, nullptr, nullptr);
    bridge.open(kernel, battle.vram);
    // The second of the fixed places: 232 x 88 at (40, 120).
    bridge.runCommand(50, 1, 0);
    bridge.update(battle.frame.hud, 0);
    ASSERT_EQ(bridge.faultCode(), 0);
    battle.frame.order = {{BattleDrawKind::Hud, 0, kHudDepth}};
    const Image image = render(*battle.picture(*made, true), kPicture);

    constexpr int x = 40, y = 120, right = x + 232, bottom = y + 88;
    // Each join: the corner's and the edge's rows or columns beside it, which way the frame crosses it, and the
    // frame's outer line, with three pixels on either side.
    struct Join {
        const char* name;
        int corner, edge;
        bool across;
        int line;
    };
    const Join joins[] = {
        {"top-left and top", x + 7, x + 8, false, y},
        {"top and top-right", right - 8, right - 9, false, y},
        {"bottom-left and bottom", x + 7, x + 8, false, bottom - 1},
        {"bottom and bottom-right", right - 8, right - 9, false, bottom - 1},
        {"top-left and left", y + 7, y + 8, true, x},
        {"left and bottom-left", bottom - 8, bottom - 9, true, x},
        {"top-right and right", y + 7, y + 8, true, right - 1},
        {"right and bottom-right", bottom - 8, bottom - 9, true, right - 1},
    };
    for (const Join& join : joins) {
        const auto at = [&](int along, int k) {
            return join.across ? pixelAt(image, k, along) : pixelAt(image, along, k);
        };
        EXPECT_NE(at(join.edge, join.line), kBlackPixel) << join.name;
        for (int k = join.line - 3; k <= join.line + 3; ++k)
            EXPECT_EQ(at(join.corner, k), at(join.edge, k)) << join.name << ", pixel " << k - join.line;
    }
}

/// A texture of 16 x 16 4-bit texels at (64, 0), red through its palette at (0, 480).
void writeRedTexture(Vram& vram)
{
    VramImage palette{.rect = {0, 480, 16, 1}, .pixels = std::vector<u16>(16, 0x0421)};
    palette.pixels[1] = 0x001F;
    vram.writeImage(palette);
    vram.writeImage({.rect = {64, 0, 4, 16}, .pixels = std::vector<u16>(64, 0x1111)});
}

/// Twice the texture's size: its left half in one colour, its right half in another.
Bytes twoColourPicture(const Rgba& left, const Rgba& right)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            rgba.insert(rgba.end(), (x < 16 ? left : right).begin(), (x < 16 ? left : right).end());
    return *platform::encodePng({32, 32}, rgba);
}

TEST_F(BattleScreenTest, TexturePacksReplaceAndCaptureTheBattlesTextures)
{
    writeRedTexture(battle.vram);
    const TextureRef texture = makeTextureRef(encodeTextureFlags({64, 0, TexelDepth::Bits4}, {0, 480}), 0, 0, 15, 15);
    battle.frame.objects = {{}};
    BattleDrawQuad& quad = battle.frame.quads.emplace_back();
    quad.transform = kIdentityMatrix;
    quad.transform.t = {0, 0, 100};
    quad.corners = {{{-80, -80, 0}, {80, -80, 0}, {-80, 80, 0}, {80, 80, 0}}};
    quad.right = quad.bottom = 16;
    quad.texture = encodeTexturePage({64, 0, TexelDepth::Bits4}) | u32{encodeClutWord({0, 480})} << 16;
    quad.colour = 0x2C808080;
    battle.frame.order = {{BattleDrawKind::Quad, 0, 0}};

    EXPECT_THAT(pixelAt(render(*battle.picture(*made, true), kPicture), 155, 112), isNear({255, 0, 0, 255}));

    TemporaryFolder folder;
    const Rgba left{200, 40, 90, 255}, right{10, 200, 30, 255};
    folder.write(formatHexKey(battle.vram.textureKey(texture)) + ".png", twoColourPicture(left, right));
    // The HUD's sheet names what it draws, drawn or not.
    battle.vram.writeImage({.rect = {128, 0, 4, 16}, .pixels = std::vector<u16>(64, 0x2222)});
    const TextureRef sheet[] = {
        makeTextureRef(encodeTextureFlags({128, 0, TexelDepth::Bits4}, {0, 480}), 0, 0, 15, 15)};
    battle.view.HudTextureUses = sheet;
    FTexturePacks packs;
    packs.Configure({folder.path(), true, true, 255});
    packs.WaitForTexturePackIndex();
    FBattleScreen screen(&packs, gpu().maxTextureSize());
    battle.picture(screen, true);
    packs.WaitForTexturePackLoads(-1);
    battle.frame.frameNumber = 2;
    const Image replaced = render(*battle.picture(screen), kPicture);
    EXPECT_EQ(pixelAt(replaced, 155, 112), left);
    EXPECT_EQ(pixelAt(replaced, 165, 112), right);

    packs.WaitForTextureCaptureWrites();
    for (const TextureRef& use : {texture, sheet[0]}) {
        const auto captured =
            readFileIfPresent(folder / "original/captured" / (formatHexKey(battle.vram.textureKey(use)) + ".png"));
        EXPECT_TRUE(captured.ok() && *captured);
    }
}

struct BattleWavePass : PictureTest {
    /// The wave over `source`, or over nothing, into a black picture.
    Image draw(const platform::Texture* source, float progress, bool late = false)
    {
        return draw(state, source, progress, late);
    }
    Image draw(FBattleWaveState& wave, const platform::Texture* source, float progress, bool late = false)
    {
        platform::Texture target({"Target", kPicture});
        gpu().clear(target, {0, 1, 0, 1});
        AddBattleScreenWavePasses(wave, gpu(), source, progress, late, target, platform::Rect::covering(kPicture));
        return target.readImage();
    }

    const platform::Texture* source() { return cover.Draw(gpu(), {platform::Rect::covering(kPicture)}); }

    FBattleWaveState state;
    FCoverPicture cover{std::make_shared<PlainPicture>()};
};

TEST_F(BattleWavePass, AtFirstItShowsThePictureWholeAndLateOnlyBlack)
{
    EXPECT_THAT(pixelAt(draw(source(), 0), 160, 112), isNear(PlainPicture::kPixel, 3));
    EXPECT_THAT(pixelAt(draw(source(), 0, true), 160, 112), isNear(kBlackPixel));
    FBattleWaveState sourceless;
    EXPECT_THAT(pixelAt(draw(sourceless, nullptr, 3.5f), 160, 112), isNear(kBlackPixel));
    EXPECT_EQ(sourceless.Wave.steps, 4);
}

TEST_F(BattleWavePass, EveryWholeStepIsDrawnOnceAndProgressNeverGoesBack)
{
    draw(source(), 5.5f);
    EXPECT_EQ(state.StepsDrawn, 5);
    EXPECT_EQ(state.Wave.steps, 6);
    draw(source(), 3);
    EXPECT_THAT(state.Elapsed, FloatEq(5.5f));
    EXPECT_EQ(state.StepsDrawn, 5);
    // A target of another size remakes the trails and plays the wave again up to where it was.
    platform::Texture wide({"Wide", {398, 224}});
    AddBattleScreenWavePasses(state, gpu(), source(), 5.5f, false, wide, platform::Rect::covering({398, 224}));
    EXPECT_EQ(state.StepsDrawn, 5);
    EXPECT_EQ(state.Wave.steps, 6);
}

} // namespace
} // namespace corvath::test
