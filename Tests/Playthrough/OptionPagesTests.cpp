// The Options' pages in the whole application, each driven in turn by the keyboard, a pad and the mouse: a change
// on every page reaches the running game at once, the sub-pages open from their rows and Cancel comes back to them,
// and closing writes the settings, which the next start reads.
#include "Playthrough/Harness/OptionsDriver.h"
#include "base/ByteWriter.h"
#include "kernel/Kernel.h"
#include "kernel/settings/SettingsText.h"
#include "options/fixes/FixesTable.h"

#include <filesystem>
#include <fstream>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using enum OptionsKey;

/// The Display page's rows from the first to "CRT filter", without a window's Fullscreen and Resolution.
constexpr int kDownToCrtFilter = 6;
/// "Glow" is the CRT Filter page's seventh row.
constexpr int kDownToGlow = 6;
/// From "Master" over the Output header to "Sound mode".
constexpr int kDownToSoundMode = 5;
/// Controls and the saves manager, which their own play-throughs drive, stand between Fixes and Modding.
constexpr int kPagesFromFixesToModding = 3;
/// From "Experience" over the Mods header to "Assets".
constexpr int kDownToAssets = 5;
/// "Pack text" is the Export page's third row.
constexpr int kDownToPackText = 2;

int fixesOn(const PlayerSettings& settings)
{
    int on = 0;
    for (const FixRow& fix : fixesTable())
        on += isFixOn(fix, settings) ? 1 : 0;
    return on;
}

/// A pack of one replacement file for every variant, as the Italian translation's ".xpt" is laid out.
Bytes italianPack()
{
    ByteWriter out;
    out.array<u32>(std::array<u32, 4>{1, 1, 0, 0});
    out.write<u16>(383);
    out.write<u32>(32);
    out.write<u32>(1);
    out.write<u32>(63);
    out.fill(2);
    out.write<u8>(42);
    return out.take();
}

class OptionPages : public testing::TestWithParam<InputDevice> {
protected:
    OptionPages()
    {
        // The two content mods whose pages open from the Modding page's rows; their files are never played here.
        game.home.write("Mods/Quillmark/gamefiles/bug_fix1/0100", "a fix");
        game.home.write("Mods/Quillmark/gamefiles/script1/0100", "a script");
        game.home.write("Mods/Italiano/Traduzione.xpt", italianPack());
        if (GetParam() == InputDevice::Mouse)
            game.writeSettings(OptionsDriver::kMouseBindings);
        game.start();
    }

    const PlayerSettings& settings() { return game.kernel().settings(); }

    // Pads on the developer's desk stay out of it.
    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
    Playthrough game{{.discs = {1}, .window = false, .systemEvents = true}};
};

TEST_P(OptionPages, EveryPageTakesTheDeviceAndTheChangesAreWrittenOnClosing)
{
    ASSERT_TRUE(game.startNewGame());
    OptionsDriver options(game, GetParam());
    ASSERT_TRUE(options.openOptions());

    // Display: "CRT filter" to Monitor, and Confirm opens its page, where "Glow" makes it Custom with glow 2.
    options.press(Down, kDownToCrtFilter);
    options.press(Right);
    ASSERT_EQ(settings().display.crtFilter, CrtFilter::Monitor) << "the cursor is not on CRT filter";
    options.press(Confirm);
    options.press(Down, kDownToGlow);
    options.press(Right);
    EXPECT_EQ(settings().display.crtFilter, CrtFilter::Custom);
    EXPECT_EQ(settings().crt, (CrtSettings{9, CrtMask::ApertureGrille, 4, CrtMaskSize::Fine, 10, 0, 2, 0, 0, 0}));
    // Cancel goes back to the "CRT filter" row, which right turns round to Off.
    options.press(Cancel);
    options.press(Right);
    EXPECT_EQ(settings().display.crtFilter, CrtFilter::Off);

    // Sound.
    options.press(NextPage);
    options.press(Down, kDownToSoundMode);
    options.press(Right);
    EXPECT_EQ(settings().sound.output, SoundOutput::WideStereo);

    // Camera: the zoom from 125% to 130%.
    options.press(NextPage);
    options.press(Right);
    EXPECT_FLOAT_EQ(settings().camera.zoom, 1.30f);

    // Fixes: right from the 66 of "Port Enhancements" gives "Original", with none, and right again "Custom", whose
    // page Confirm opens on "Event HP recovery".
    options.press(NextPage);
    ASSERT_EQ(fixesOn(settings()), 66);
    options.press(Right);
    EXPECT_EQ(fixesOn(settings()), 0);
    options.press(Right);
    EXPECT_EQ(fixesOn(settings()), 0) << "Custom changes no fix";
    options.press(Confirm);
    options.press(Right);
    EXPECT_EQ(fixesOn(settings()), 1);
    EXPECT_TRUE(settings().fix.field.recoverPartyHpHealsHp);
    options.press(Cancel);

    // Modding: its Balance rows, then the Export page, Quillmark's page and the Italian translation's page, each
    // opened from its row and left for it again.
    options.press(NextPage, kPagesFromFixesToModding);
    options.press(Right);
    EXPECT_EQ(settings().balance.experience, RewardRate::OneAndAHalf);
    options.press(Down, kDownToAssets);
    options.press(Confirm);
    options.press(Down, kDownToPackText);
    options.press(Right);
    EXPECT_FALSE(settings().assets.packs.text);
    options.press(Cancel);
    options.press(Down);
    options.press(Confirm);
    options.press(Down);
    options.press(Right);
    // "Script" turns from the mod's to the original's; the mod itself stays off.
    EXPECT_FALSE(settings().mods.quillmark.script);
    EXPECT_FALSE(settings().mods.quillmark.enabled);
    options.press(Cancel);
    options.press(Down);
    options.press(Confirm);
    options.press(Down);
    options.press(Right);
    EXPECT_TRUE(settings().mods.italian.japaneseVoices);
    options.press(Cancel);

    // The next page is Display again.
    options.press(NextPage);
    options.press(Down, kDownToCrtFilter);
    options.press(Right);
    EXPECT_EQ(settings().display.crtFilter, CrtFilter::Monitor);

    ASSERT_TRUE(options.closeOptionsAndMenu());
    const PlayerSettings shown = settings();
    game.quit();
    game.start();
    EXPECT_EQ(game.game().Settings.Settings(), shown) << "the next start reads what closing wrote";
}

/// Whether the settings file has been written since the last call.
bool takeSettingsFile(const Playthrough& game)
{
    return fs::remove(game.settingsPath());
}

// A change goes to the settings store at once, which writes it two seconds after the last change as it does for
// any other, the Options open or not; closing them then stores and writes the settings once more, at once.
TEST(OptionPagesSaving, TheStoreWritesAChangeTwoSecondsLaterAndClosingWritesOnce)
{
    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
    Playthrough game{{.discs = {1}, .window = false, .systemEvents = true}};
    game.start();
    ASSERT_TRUE(game.startNewGame());
    OptionsDriver options(game, InputDevice::Keyboard);
    ASSERT_TRUE(options.openOptions());
    takeSettingsFile(game);

    options.press(NextPage, 2);
    options.press(Right);
    game.runSeconds(1.5);
    EXPECT_FALSE(takeSettingsFile(game));
    game.runSeconds(1);
    EXPECT_TRUE(takeSettingsFile(game)) << "the store's own write, two seconds after the change";
    game.runSeconds(3);
    EXPECT_FALSE(takeSettingsFile(game));

    ASSERT_TRUE(options.closeOptionsAndMenu());
    EXPECT_NEAR(parseSettingsText(readText(game.settingsPath())).camera.zoom, 1.30f, 1e-6);
    takeSettingsFile(game);
    game.runSeconds(3);
    EXPECT_FALSE(takeSettingsFile(game)) << "closing wrote the settings more than once";
}

INSTANTIATE_TEST_SUITE_P(, OptionPages, testing::Values(InputDevice::Keyboard, InputDevice::Pad, InputDevice::Mouse),
                         [](const auto& device) { return nameOf(device.param); });

} // namespace
} // namespace corvath::test
