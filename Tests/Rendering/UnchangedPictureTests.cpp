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
    {"square/defaults", "4b927b44004cc81f8cbccbcd7abcab8afc871e06"},
    {"square/no-anti-aliasing", "a8fead4708a106d3dc88250730b45640fdcaef4a"},
    {"square/supersampling", "8ef46b16802e272010e1e476df0f64004c616d74"},
    {"square/painters-order", "a49504493467b864fd6fb294fce7ba74ce0ec08d"},
    {"square/per-pixel", "9abb7cc3daee6598149d21dd12f7ed6b3e51ee29"},
    {"square/crisp-and-upscaled", "360200ab3b78c877a76d80fb7cff28ce3d727d6e"},
    {"square/bilinear", "71e3fff27edb8b84da26731b86c733cc090f3073"},
    {"square/upscaled-no-anti-aliasing", "8eda86fde865fc17a22927554642bd6b2781710d"},
    {"square/wide", "83f740348ca9adad92ba7949cd06402d989736b3"},
    {"square/wide-painters-order", "2195136071ad01a32e3b6cb6b0145c5118f04420"},
    {"menu/defaults", "4f8a7da59a119d46f6077d9976c0015d371841db"},
    {"menu/no-anti-aliasing", "6bfd91579eab464771a0404f0ea51de63dacbcb1"},
    {"menu/supersampling", "b3ba67c0132c191d1172fb76e6b7506409234aba"},
    {"menu/painters-order", "503d27f70310d3f843b107e27de4894143a6abca"},
    {"menu/per-pixel", "4f8a7da59a119d46f6077d9976c0015d371841db"},
    {"menu/crisp-and-upscaled", "4c5a5da2341febff5a85fe09cc63e5846ba29e77"},
    {"menu/bilinear", "ca2da5bcdba03a5ff14e3f7336e25ca3c3527d76"},
    {"menu/upscaled-no-anti-aliasing", "6bfd91579eab464771a0404f0ea51de63dacbcb1"},
    {"menu/wide", "fef5164ed721917fc2692741f270a065c0f6ea95"},
    {"menu/wide-painters-order", "8e38796187f172ba2710ed976652a889c47fad29"},
    {"world-map/defaults", "e098be02ec4a13a630f27acd96fd57cbdf48c8bf"},
    {"world-map/no-anti-aliasing", "bc9d6eeee99c65d4cb1e036396404d22d73766ae"},
    {"world-map/supersampling", "af1aa28da5904227f1026508325f727315237402"},
    {"world-map/painters-order", "cf4429a9b3179657030426c4d70886b30b82134f"},
    {"world-map/per-pixel", "859cfcc0dfc2885a0244e14e52237e7f838913a9"},
    {"world-map/crisp-and-upscaled", "a24cbacabb6e19ab2ea8925aa471f7c93617ef2b"},
    {"world-map/bilinear", "c9e56c60e66cea461914152aef3105f240a483f1"},
    {"world-map/upscaled-no-anti-aliasing", "17234ff116743bc798a5f0cd779a220372a8674d"},
    {"world-map/wide", "747c5147084259ec8ece9412fc89d65230acd693"},
    {"world-map/wide-painters-order", "a8cdffe4905ca56578415b606513108d1659288f"},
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
    {"battle/defaults", "273fc750f087886d8e904852b205747e0a1887f9"},
    {"battle/no-anti-aliasing", "4ceeeaeb9ae332cdf06dc0a08f2756654ffb406d"},
    {"battle/supersampling", "834e715ec3c7add238811e9552a20365da7fd86f"},
    {"battle/painters-order", "41c1cad11204e0ef90b709aa2513b34388d5ff77"},
    {"battle/per-pixel", "273fc750f087886d8e904852b205747e0a1887f9"},
    {"battle/crisp-and-upscaled", "1fd33bba9bbf38177ddcf7ecd25368aa4173ed4e"},
    {"battle/bilinear", "c2f93af6b2076d365c97205ad413a1da52134a4c"},
    {"battle/upscaled-no-anti-aliasing", "4ceeeaeb9ae332cdf06dc0a08f2756654ffb406d"},
    {"battle/wide", "a7628acaf123211356c8e28af5a11590809d8ebd"},
    {"battle/wide-painters-order", "f3f06802906124b4f71f720d3350b7a5b335e66a"},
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
