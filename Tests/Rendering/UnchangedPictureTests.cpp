// Each program's picture of one fixed moment of the sample game, drawn at every setting that takes another way through
// the drawing, and pinned by the SHA-1 of its pixels. The digests were taken from the pictures that the drawing made
// when they were recorded: they keep a change to how a picture is drawn from changing what it shows, pixel for pixel,
// and say nothing of whether that picture is right.
//
// With CORVATH_RECORD_PICTURES=1 the test prints the digests that the pictures have now, to be pasted over the table
// below once a change to the picture is meant. With CORVATH_SHOTS naming a folder, every picture that differs is kept
// there for a person to look at.
#include "Pictures.h"
#include "Platform/Image/ImageFile.h"
#include "Rendering/WorldMap/WorldMapPicture.h"
#include "Screens/ProgramPictures.h"
#include "Support/HeldPrograms.h"
#include "Support/Results.h"
#include "base/PlainFiles.h"
#include "base/Sha1.h"
#include "fieldprogram/FieldProgram.h"
#include "graphics/glyphs/PromptGlyphSource.h"
#include "kernel/pad/ButtonGlyph.h"
#include "kernel/runner/ProgramRunner.h"
#include "kernel/settings/PlayerSettings.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>

namespace corvath::test {
namespace {

using platform::Image, platform::Size;

constexpr Size kWindow{960, 672};
/// Wider than the console's picture at its height, so that the scenes widen.
constexpr Size kWideWindow{1344, 672};

/// A way through the drawing: the settings that take it, and the window it draws into.
struct DrawingCase {
    std::string_view name;
    std::function<void(FieldSettings&)> change;
    Size window = kWindow;
};

const std::vector<DrawingCase>& drawingCases()
{
    using enum TextureFilter;
    static const std::vector<DrawingCase> cases{
        {"defaults", [](FieldSettings&) {}},
        {"no-anti-aliasing", [](FieldSettings& s) { s.antiAliasing = AntiAliasing::None; }},
        {"supersampling", [](FieldSettings& s) { s.antiAliasing = AntiAliasing::Supersampling; }},
        {"painters-order", [](FieldSettings& s) { s.sorting = FieldSorting::PaintersOrder; }},
        {"per-pixel", [](FieldSettings& s) { s.sorting = FieldSorting::PerPixel; }},
        {"crisp-and-upscaled", [](FieldSettings& s) { s.sceneryFilter = Crisp, s.spriteFilter = Upscaled; }},
        {"bilinear", [](FieldSettings& s) { s.sceneryFilter = s.spriteFilter = Bilinear; }},
        {"upscaled-no-anti-aliasing",
         [](FieldSettings& s) { s.sceneryFilter = Upscaled, s.antiAliasing = AntiAliasing::None; }},
        {"wide", [](FieldSettings&) {}, kWideWindow},
        {"wide-painters-order", [](FieldSettings& s) { s.sorting = FieldSorting::PaintersOrder; }, kWideWindow},
    };
    return cases;
}

/// Program, then case, as `recorded` names them.
const std::map<std::string, std::string, std::less<>> kRecorded{
    {"square/defaults", "146a35a515a270309d962683a8d95a6958a38997"},
    {"square/no-anti-aliasing", "c1c5617f40e2acf202c158e5d59bd0225b20dc2c"},
    {"square/supersampling", "839c78f6234dd4a52443d594547913eb9f441787"},
    {"square/painters-order", "ca2f50671b93e16fa4acc075ab5816a4efa09da2"},
    {"square/per-pixel", "a4b841c768226a0fa53e859ee78cd68c53cab8bf"},
    {"square/crisp-and-upscaled", "c90b7a10d67ef206c8b40279798500a4ddcb4123"},
    {"square/bilinear", "e0ab9232333243da0aee1715e14deeaa4fd475e6"},
    {"square/upscaled-no-anti-aliasing", "0268dd0ae1a8221db2984ef1ecbdcf91aa767530"},
    {"square/wide", "5e581293bf88e67f839dcb6460cb643d24fc5927"},
    {"square/wide-painters-order", "45926390b5b673b2ffad09c51e4584c3974be516"},
    {"menu/defaults", "4d763e7409148bcf2952dc95fbaea0f62c198781"},
    {"menu/no-anti-aliasing", "146aa75a46aedd2b5d9044a543cbb901245f80d0"},
    {"menu/supersampling", "137ecf34318beb987edd4169255389a8238d3ac4"},
    {"menu/painters-order", "a6e1f4dcc197a2f0b4c9e7a69711f458097595f1"},
    {"menu/per-pixel", "4d763e7409148bcf2952dc95fbaea0f62c198781"},
    {"menu/crisp-and-upscaled", "52c00124f59bb805077027b64bf7e9482d22831a"},
    {"menu/bilinear", "ee84653736979ad46d7559b87d9b38b110db6be2"},
    {"menu/upscaled-no-anti-aliasing", "146aa75a46aedd2b5d9044a543cbb901245f80d0"},
    {"menu/wide", "2599d57e88104b632f0d876e8faf68ddac631fba"},
    {"menu/wide-painters-order", "1213409ecb4a980b5b0a42c8d840fd5375224a83"},
    {"world-map/defaults", "64b215446fc058f997f057e37a3eeb7f7723ec3b"},
    {"world-map/no-anti-aliasing", "749e91a47d0202236a29762fd827c5623c7f2269"},
    {"world-map/supersampling", "669dd3d4cbff1503e30b498cfcfa34b2f228c5d9"},
    {"world-map/painters-order", "44409c34c710a29304ccc5f08f4c89fc96d91488"},
    {"world-map/per-pixel", "64b215446fc058f997f057e37a3eeb7f7723ec3b"},
    {"world-map/crisp-and-upscaled", "44463d0147293472f1bb069b4884dff3fa98f832"},
    {"world-map/bilinear", "0d68727bc33612401742827ac18724cb24546862"},
    {"world-map/upscaled-no-anti-aliasing", "c97efc8b43d746bfca606f8f49cefb0391d92d8e"},
    {"world-map/wide", "f2a13ddfa4047a09a19420c4a83238eee7cd86e6"},
    {"world-map/wide-painters-order", "4fd1e49c49b881b0bd4318fd3fe4166146c4960b"},
    {"world-map-menu/defaults", "8e97be19eb035f8c1cc6ff25fdfcdb8ac8f1d444"},
    {"world-map-menu/no-anti-aliasing", "e83c1162d1b48543b26da7850f380409bcf9e556"},
    {"world-map-menu/supersampling", "a9e34447b73e40c0322116ef304ea9ebc5e12c8e"},
    {"world-map-menu/painters-order", "8e97be19eb035f8c1cc6ff25fdfcdb8ac8f1d444"},
    {"world-map-menu/per-pixel", "8e97be19eb035f8c1cc6ff25fdfcdb8ac8f1d444"},
    {"world-map-menu/crisp-and-upscaled", "583ab1581062ba63566877a53757e075bf60b704"},
    {"world-map-menu/bilinear", "65fc67f4788dc8f52cedac639ee6538839317ed9"},
    {"world-map-menu/upscaled-no-anti-aliasing", "c78e72a07b8ef7f0d57971a14baf94c9acd1db23"},
    {"world-map-menu/wide", "9367ae5c6c41820992c4f4f5650e1375b0aca141"},
    {"world-map-menu/wide-painters-order", "9367ae5c6c41820992c4f4f5650e1375b0aca141"},
    {"battle/defaults", "d29003cadbc55e0aaeb22675c243122cdc68689b"},
    {"battle/no-anti-aliasing", "e76616263dc22564e16a614d35d0b20d02192701"},
    {"battle/supersampling", "2e5c3f297683875085af7d14d1701fc8e7dfa779"},
    {"battle/painters-order", "d29003cadbc55e0aaeb22675c243122cdc68689b"},
    {"battle/per-pixel", "d29003cadbc55e0aaeb22675c243122cdc68689b"},
    {"battle/crisp-and-upscaled", "85ee3e72187dae52038fb1a5a082808e29d60fed"},
    {"battle/bilinear", "048e52756fe867935bf70b9ee48fd33587df56e0"},
    {"battle/upscaled-no-anti-aliasing", "e76616263dc22564e16a614d35d0b20d02192701"},
    {"battle/wide", "69905faa4d15887d8f32407fe18e1cf2089ea022"},
    {"battle/wide-painters-order", "69905faa4d15887d8f32407fe18e1cf2089ea022"},
    {"arena/defaults", "16c825878e2521ef0e7c136d963199e08299f6cd"},
    {"arena/no-anti-aliasing", "6820d3b3161aa005ce376315ac095351780dc8de"},
    {"arena/supersampling", "103a007d7f0f0e9bbb46b37ce0cfe2d601bbb413"},
    {"arena/painters-order", "d316ecab41d26e77d454d1185f9bc759e946deaa"},
    {"arena/per-pixel", "85fd5b56ba48490abb7d1c8ba469156e00342358"},
    {"arena/crisp-and-upscaled", "967dd9bd14cf49e9b3cfbb80a49d6712dc918b4a"},
    {"arena/bilinear", "f032f1b76dab71c210399404640acc5a01ab361d"},
    {"arena/upscaled-no-anti-aliasing", "b8e3967ae723573323cf06231578c713681337c2"},
    {"arena/wide", "15c6463396fcfceb7932b8fe2e838d4145eb27ba"},
    {"arena/wide-painters-order", "e9e1841f58d5343292b58e14ff9b566781d63ed5"},
};

/// The sample game held at one moment, with the application's picture producers following it.
struct HeldGame : PictureTest {
    HeldProgram held;
    std::optional<FProgramPictures> pictures;

    void TearDown() override
    {
        pictures.reset();
        PictureTest::TearDown();
    }

    /// Holds the moment, and lets the producers take the program's frame there and the next one.
    void hold(HeldMoment moment)
    {
        ASSERT_OK(held.reach(moment));
        BootedGame& game = held.game();
        pictures.emplace(nullptr, gpu().maxTextureSize(), nullptr);
        pictures->FollowPrograms(*game.kernel, *game.runner, true, held.menu());
        ASSERT_OK(held.runFrame());
        pictures->FollowPrograms(*game.kernel, *game.runner, false, held.menu());
    }

    /// Draws the picture of every case, and compares each with its recorded digest.
    void expectUnchanged(std::string_view program)
    {
        Kernel& kernel = *held.game().kernel;
        const PlayerSettings original = kernel.settings();
        const bool recording = std::getenv("CORVATH_RECORD_PICTURES") != nullptr;
        for (const DrawingCase& each : drawingCases()) {
            PlayerSettings settings = original;
            each.change(settings.field);
            kernel.applySettings(settings);
            const FScreenPicturePtr picture = pictures->MakePicture(kernel, *held.game().runner, 0.5f, nullptr);
            ASSERT_TRUE(picture) << each.name;
            const Image image = render(*picture, each.window);
            const std::string key = std::string(program) + "/" + std::string(each.name);
            const std::string digest = sha1Hex(sha1(ByteSpan(image.rgba)));
            if (recording)
                std::cout << "    {\"" << key << "\", \"" << digest << "\"},\n";
            const auto recorded = kRecorded.find(key);
            const bool same = recorded != kRecorded.end() && recorded->second == digest;
            EXPECT_TRUE(same || recording)
                << key << " has changed: its digest is " << digest << " (CORVATH_RECORD_PICTURES=1 prints them all)";
            if (!same)
                keep(image, key);
        }
        kernel.applySettings(original);
    }

    static void keep(const Image& image, std::string name)
    {
        const char* folder = std::getenv("CORVATH_SHOTS");
        if (!folder)
            return;
        std::ranges::replace(name, '/', '-');
        const auto png = platform::encodePng(image.size, image.rgba);
        ASSERT_TRUE(png);
        EXPECT_OK(writeFileAtomically(std::filesystem::path(folder) / (name + ".png"), *png));
    }
};

/// The Menu over the square or over the island, with the program under it as the producers keep it.
struct HeldMenu : HeldGame {
    platform::Image draw(FProgramPictures& from)
    {
        const FScreenPicturePtr picture = from.MakePicture(*held.game().kernel, *held.game().runner, 0.5f, nullptr);
        return render(*picture, kWindow);
    }

    /// With the pixel shader's runs that it took.
    std::pair<platform::Image, u64> countedDraw()
    {
        gpu().startCounting(true);
        platform::Image image = draw(*pictures);
        const u64 fragments = gpu().counts().fragments;
        gpu().startCounting(false);
        return {std::move(image), fragments};
    }
};

/// A program that the Menu opens over, and the VRAM its picture is drawn from.
struct MenuOver {
    HeldMoment moment;
    std::string_view name;
    std::function<Vram&(BootedGame&)> vramOf;
};

struct HeldMenuOver : HeldMenu, ::testing::WithParamInterface<MenuOver> {};

TEST_P(HeldMenuOver, IsDrawnOnceAndShownAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(hold(GetParam().moment));
    const auto [first, drawingIt] = countedDraw();
    const auto [second, showingIt] = countedDraw();
    EXPECT_EQ(second.rgba, first.rgba);
    // The program's scene alone shades more than the window's 645,120 pixels, and so does the Menu's darkening over
    // all of them, which is kept with it.
    EXPECT_LT(showingIt + 645'120, drawingIt);
    EXPECT_LT(showingIt, 645'120u);
}

TEST_P(HeldMenuOver, IsDrawnAgainWhenItsVramChanges)
{
    ASSERT_NO_FATAL_FAILURE(hold(GetParam().moment));
    const platform::Image before = draw(*pictures);
    BootedGame& game = held.game();
    // Every texture of the program turns one colour, as if an upload had gone over them all.
    GetParam().vramOf(game).writeImage({.rect = {0, 0, 1024, 512}, .pixels = std::vector<u16>(1024 * 512, 0x03E0)});
    pictures->FollowPrograms(*game.kernel, *game.runner, false, held.menu());
    const platform::Image after = draw(*pictures);
    EXPECT_NE(after.rgba, before.rgba);

    FProgramPictures fresh(nullptr, gpu().maxTextureSize(), nullptr);
    fresh.FollowPrograms(*game.kernel, *game.runner, true, held.menu());
    EXPECT_EQ(draw(fresh).rgba, after.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, HeldMenuOver,
    ::testing::Values(MenuOver{HeldMoment::Menu, "Field",
                               [](BootedGame& game) -> Vram& {
                                   return const_cast<FieldSceneState&>(game.runner->fieldProgram()->scene()).vram;
                               }},
                      MenuOver{HeldMoment::WorldMapMenu, "WorldMap",
                               [](BootedGame& game) -> Vram& {
                                   return const_cast<WorldMapDrawing&>(*game.runner->worldMapProgram()->drawing()).vram;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

/// Under its Menu the world map is drawn as the frame records hold it, once for each picture: the Menu's subtractive
/// grey of 0x80 darkens it once, and a window's fill of grey 0x68 is laid over that at half.
TEST_F(HeldMenu, TheWorldMapShowsThroughAWindowDarkenedOnceByTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(hold(HeldMoment::WorldMapMenu));
    const platform::Image image = draw(*pictures);
    const WorldMapProgram& program = *held.game().runner->worldMapProgram();
    const FieldSettings& settings = held.game().kernel->settings().field;
    FWorldMapPicture alone(nullptr, gpu().maxTextureSize());
    alone.AfterCoreFrame(settings, program, true, nullptr);
    const platform::Image beneath = render(*alone.MakePicture(settings, program, 1), kWindow);
    constexpr int kDarkening = 0x80, kFill = 0x68, kNear = 2;
    const int scale = kWindow.width / 320;
    int brighterThanTheFill = 0;
    // The money box's inner part left of its figures.
    for (int y = 180 * scale; y < 192 * scale; y += 3)
        for (int x = 216 * scale; x < 262 * scale; x += 3) {
            const size_t at = static_cast<size_t>((y * image.size.width + x) * 4);
            for (size_t channel = 0; channel < 3; ++channel) {
                const int under = std::max(beneath.rgba[at + channel] - kDarkening, 0);
                ASSERT_NEAR(image.rgba[at + channel], (under + kFill) / 2, kNear) << "at " << x << ", " << y;
                brighterThanTheFill += under > 2 * kNear;
            }
        }
    EXPECT_GT(brighterThanTheFill, 0) << "nothing beneath the box is bright enough to show through it";
}

/// Prompts show the player's bindings in one style, which changes as the player takes up another device.
struct StyledGlyphs final : PromptGlyphSource {
    ControlSettings controls;
    ButtonIconStyle style = ButtonIconStyle::Xbox;
    s32 changes = 0;

    ButtonGlyph glyphFor(u8 padBit) const override { return buttonGlyph(padBit, controls, style); }
    s32 generation() const override { return changes; }
};

TEST_F(HeldMenu, TheFieldUnderTheMenuShowsTheButtonsOfTheDeviceInHand)
{
    ASSERT_NO_FATAL_FAILURE(hold(HeldMoment::Menu));
    BootedGame& game = held.game();
    // A line of the field's that stays up under the Menu, with the mark of the cross button at its start, which the
    // keyboard shows as its key.
    auto& record = const_cast<FieldFrameRecord&>(*game.runner->fieldProgram()->currentFrameRecord());
    const QuadTexture text{.page = {.x = 832, .y = 256, .depth = TexelDepth::Bits4}, .clut = {.x = 0, .y = 480}};
    record.screenQuads.push_back(ScreenQuad::fromCoords(8, 200, 48, 16, text, 0, 0, {128, 128, 128}));
    record.textSprites.push_back({.quad = u32(record.screenQuads.size() - 1), .markWidth = 16, .glyphNumber = 6});

    StyledGlyphs glyphs;
    glyphs.controls = game.kernel->settings().controls;
    const auto follow = [&](FProgramPictures& pictures) {
        pictures.FollowPrograms(*game.kernel, *game.runner, true, held.menu());
        return draw(pictures);
    };
    FProgramPictures shown(nullptr, gpu().maxTextureSize(), &glyphs);
    const platform::Image before = follow(shown);
    glyphs.style = ButtonIconStyle::KeyboardAndMouse;
    ++glyphs.changes;
    const platform::Image after = draw(shown);
    EXPECT_GT(differingPixels(after, before), 0u);
    FProgramPictures fresh(nullptr, gpu().maxTextureSize(), &glyphs);
    EXPECT_EQ(differingPixels(follow(fresh), after), 0u);
}

struct HeldProgramPicture {
    HeldMoment moment;
    std::string_view name;
};

struct UnchangedPicture : HeldGame, ::testing::WithParamInterface<HeldProgramPicture> {};

TEST_P(UnchangedPicture, IsDrawnAsItWasAtEverySetting)
{
    ASSERT_NO_FATAL_FAILURE(hold(GetParam().moment));
    expectUnchanged(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Programs, UnchangedPicture,
                         ::testing::Values(HeldProgramPicture{HeldMoment::Square, "square"},
                                           HeldProgramPicture{HeldMoment::Menu, "menu"},
                                           HeldProgramPicture{HeldMoment::WorldMap, "world-map"},
                                           HeldProgramPicture{HeldMoment::Battle, "battle"},
                                           HeldProgramPicture{HeldMoment::Arena, "arena"},
                                           HeldProgramPicture{HeldMoment::WorldMapMenu, "world-map-menu"}),
                         [](const auto& info) {
                             std::string name(info.param.name);
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace corvath::test
