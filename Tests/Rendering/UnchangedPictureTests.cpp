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
#include "Screens/ProgramPictures.h"
#include "Support/HeldPrograms.h"
#include "Support/Results.h"
#include "base/PlainFiles.h"
#include "base/Sha1.h"
#include "kernel/settings/PlayerSettings.h"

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
    {"square/defaults", "d2585b61f209b931096d2e6f88f31950758df899"},
    {"square/no-anti-aliasing", "2d131465044505a484d265c66070caa7d13d9624"},
    {"square/supersampling", "8c278b3df1024a4738dc47053a58d36f28e346c3"},
    {"square/painters-order", "f8bda9f2de0fb72bb04da1d473a052abcb91795f"},
    {"square/per-pixel", "084780990c75dd8ed24d5a1a7faf3dafc5003f4b"},
    {"square/crisp-and-upscaled", "6be21db1cd672c8d95c7b2a374de86cfc617f50c"},
    {"square/bilinear", "caa5f73d6da7beba71b32bd86073c39206974499"},
    {"square/upscaled-no-anti-aliasing", "90b7456c36830c5c7efd497dfaa307d1e8e55fa2"},
    {"square/wide", "9de10f02ce36ffff5b0e9a6309d6557cf1963839"},
    {"square/wide-painters-order", "1fffb836d7539ceb0190c7a1849e3b0272aa81fb"},
    {"menu/defaults", "f16fe3e0b2cffe91b92207224db8a66dfcd0f906"},
    {"menu/no-anti-aliasing", "f16fe3e0b2cffe91b92207224db8a66dfcd0f906"},
    {"menu/supersampling", "f16fe3e0b2cffe91b92207224db8a66dfcd0f906"},
    {"menu/painters-order", "f16fe3e0b2cffe91b92207224db8a66dfcd0f906"},
    {"menu/per-pixel", "f16fe3e0b2cffe91b92207224db8a66dfcd0f906"},
    {"menu/crisp-and-upscaled", "f16fe3e0b2cffe91b92207224db8a66dfcd0f906"},
    {"menu/bilinear", "f16fe3e0b2cffe91b92207224db8a66dfcd0f906"},
    {"menu/upscaled-no-anti-aliasing", "f16fe3e0b2cffe91b92207224db8a66dfcd0f906"},
    {"menu/wide", "176594e887e56069063b435a6f1d6f90d168dd2a"},
    {"menu/wide-painters-order", "176594e887e56069063b435a6f1d6f90d168dd2a"},
    {"world-map/defaults", "be3456c523425c9985b7ac5ccb3ffce7a0796225"},
    {"world-map/no-anti-aliasing", "d6ec76d1ae37cef1706dda7ff069249c61fc1b26"},
    {"world-map/supersampling", "fd9bfbd73cf92982ecbc0b9377d797cafaaf845a"},
    {"world-map/painters-order", "f08f542e810829c4feea82a1b26346863cba7d37"},
    {"world-map/per-pixel", "aa88d8c23607f26a4c49509de5ecf728cd3ac563"},
    {"world-map/crisp-and-upscaled", "9f3ec19b42825aec15425d3b1b72519fbbdc4112"},
    {"world-map/bilinear", "14fd5d510e4f79ddb9cd03a27d94041aee72cafc"},
    {"world-map/upscaled-no-anti-aliasing", "a9f03fc379744ca05f4503257467bf8a6ee22cc6"},
    {"world-map/wide", "988bb05644999dcd1d0fefd07a2fd899017365ee"},
    {"world-map/wide-painters-order", "c7e5d2663c912c8a3457a6617afcf5d70d6e9ac7"},
    {"battle/defaults", "83e7dfb153cbd7d6117b8c47a279c0fbe042c60c"},
    {"battle/no-anti-aliasing", "d0a52e215f3622387e953c51a04e8b5bccb8ff5c"},
    {"battle/supersampling", "d5201f872333c0621739a1068b9055697a60a40f"},
    {"battle/painters-order", "688109dcf92194335c6f491374cb80a2c2502eaf"},
    {"battle/per-pixel", "83e7dfb153cbd7d6117b8c47a279c0fbe042c60c"},
    {"battle/crisp-and-upscaled", "5f04a3ac2328e3670ed4ccc2041e2477453c964d"},
    {"battle/bilinear", "6f49729962e253bae99551e4ac745af9c6edb282"},
    {"battle/upscaled-no-anti-aliasing", "d0a52e215f3622387e953c51a04e8b5bccb8ff5c"},
    {"battle/wide", "ebdc7b54304e555929f5d501b6c318c3668ed76d"},
    {"battle/wide-painters-order", "e0ef4a58a7391383cfc75bb8f6dd677e70d008bc"},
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
                                           HeldProgramPicture{HeldMoment::Arena, "arena"}),
                         [](const auto& info) {
                             std::string name(info.param.name);
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace corvath::test
