// The Options' saves manager played with the three kinds of input: one walk, once for each of the keyboard, a pad and
// the mouse, exports a card, picks a card image in the folder browser and copies its saves into the first free card;
// another mixes the three in one walk.
#include "PlatformSupport/VirtualPad.h"
#include "Playthrough/Harness/OptionsDriver.h"
#include "Playthrough/Harness/Playthrough.h"
#include "kernel/Kernel.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuHost.h"
#include "menu/program/MenuProgramFactory.h"
#include "saves/card/CardTransfer.h"
#include "saves/card/MemoryCard.h"
#include "saves/folder/SaveFolder.h"

#include <algorithm>
#include <filesystem>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using namespace platform::keys;

constexpr int kHeldFrames = 10;

/// A save of the game made in slot `slot`, in a card block behind the 256 bytes of its card title.
CardSave cardSaveIn(u8 slot)
{
    Bytes block(256 + 7936);
    block[0] = 'S';
    block[1] = 'C';
    block[256 + 35] = slot;
    u8 sum = 0;
    for (size_t i = 256; i + 1 < block.size(); ++i)
        sum = static_cast<u8>(sum + block[i]);
    block.back() = sum;
    return {"BASLUS-08152" + std::to_string(slot), std::move(block)};
}

class SavesManager : public testing::Test {
protected:
    SavesManager()
    {
        // The mouse's buttons stand for Confirm and for Down.
        game.writeSettings("controls.cross = E Enter Gamepad_FaceButton_Bottom LeftMouseButton\n"
                           "controls.down = S Down Gamepad_DPad_Down Gamepad_LeftStick_Down RightMouseButton\n");
        game.start();
    }

    MainMenu* mainMenu()
    {
        MenuHost* host = dynamic_cast<MenuProgramFactory&>(*game.kernel().menuFactory).currentHost;
        return host ? dynamic_cast<MainMenu*>(&host->module()) : nullptr;
    }
    bool menuShows(const std::function<bool(const MainMenu&)>& ready)
    {
        return game.runUntil([&] { return mainMenu() && ready(*mainMenu()); }, 10);
    }
    static bool commandListUp(const MainMenu& menu)
    {
        return menu.commandRunning == 0 && menu.shown[main_shown::kCommandLabels] &&
               menu.lastDrawnCursor == menu.listCursor;
    }
    bool optionsUp()
    {
        return menuShows([](const MainMenu& menu) {
            return menu.optionsLayer.on && menu.windowShown[3] && menu.transitionState == TransitionState::Idle;
        });
    }
    void key(const char* name) { game.tap(*platform::findKey(name)); }
    void click(platform::Key button)
    {
        game.send(platform::MouseButtonEvent{button, true});
        game.runFrames(kHeldFrames);
        game.send(platform::MouseButtonEvent{button, false});
        game.runFrames(kHeldFrames);
    }
    void press(VirtualPad& pad, VirtualPad::Button button)
    {
        pad.set(button, true);
        game.runFrames(kHeldFrames);
        pad.set(button, false);
        game.runFrames(kHeldFrames);
    }
    const SaveFolder& saves() { return *game.game().SaveStore.Saves; }

    // Pads on the developer's desk stay out of it.
    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
    Playthrough game{{.discs = {1}, .window = false, .systemEvents = true}};
};

TEST_F(SavesManager, TheKeyboardExportsAPadPicksACardImageAndTheMouseCopiesItsSaves)
{
    const fs::path cards = game.home / "Memory cards";
    game.home.write("Memory cards/emulator.mcr", *writeMemoryCardImage({cardSaveIn(2), cardSaveIn(9)}));
    saves().setImportFolder(cards.native());
    ASSERT_TRUE(game.startNewGame());
    game.runSeconds(1.5);

    // The field's Menu button, round the command list to the Options, and back over Modding to the saves manager.
    key("F");
    ASSERT_TRUE(menuShows([](const MainMenu& menu) { return commandListUp(menu); })) << "the Menu does not open";
    game.runSeconds(0.5);
    key("S");
    key("S");
    ASSERT_TRUE(menuShows([](const MainMenu& menu) { return commandListUp(menu) && menu.listCursor == 7; }));
    key("E");
    ASSERT_TRUE(optionsUp());
    game.runSeconds(0.5);
    key("Tab");
    key("Tab");
    key("S");
    key("E");
    const fs::path image = saves().path() / "Cards/Card 1.mcr";
    ASSERT_TRUE(fs::exists(image)) << "the export of card 1";
    EXPECT_EQ(fs::file_size(image), 131072u);

    VirtualPad pad("Xbox Wireless Controller");
    game.runFrames(kHeldFrames);
    press(pad, VirtualPad::Button::DPadUp);
    press(pad, VirtualPad::Button::Bottom);
    // The folder remembered lists its way up and the image.
    press(pad, VirtualPad::Button::DPadDown);
    press(pad, VirtualPad::Button::Bottom);
    EXPECT_FALSE(*saves().readSlotFile(2)) << "nothing copied before Confirm on Copy";

    click(RightMouseButton);
    click(LeftMouseButton);
    EXPECT_TRUE(*saves().readSlotFile(2)) << "No.03 of card 1";
    EXPECT_TRUE(*saves().readSlotFile(9)) << "No.10 of card 1";

    // Cancel goes back through the browser and the list, then closes the Options and the Menu.
    for (int k = 0; k < 3; ++k)
        key("Q");
    ASSERT_TRUE(menuShows([](const MainMenu& menu) { return commandListUp(menu); })) << "the Options do not close";
    game.runSeconds(0.5);
    key("Q");
    EXPECT_TRUE(game.runUntil([&] { return !mainMenu(); }, 10)) << "the Menu does not close";
}

/// The saves manager stands after Display, Sound, Camera, Fixes and Controls.
constexpr int kPagesToSaves = 5;

class SavesManagerByDevice : public testing::TestWithParam<InputDevice> {
protected:
    SavesManagerByDevice()
    {
        if (GetParam() == InputDevice::Mouse)
            game.writeSettings(OptionsDriver::kMouseBindings);
        game.start();
    }

    const SaveFolder& saves() { return *game.game().SaveStore.Saves; }

    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
    Playthrough game{{.discs = {1}, .window = false, .systemEvents = true}};
};

// Card 1 already holds a save in No.03, so the image's No.03 and No.10 go to card 2, the first card where both are
// free.
TEST_P(SavesManagerByDevice, ExportsACardAndImportsAnImageFromTheBrowserIntoTheFirstFreeCard)
{
    const Bytes cardImage = *writeMemoryCardImage({cardSaveIn(2), cardSaveIn(9)});
    game.home.write("Memory cards/Emulator/emulator.mcr", cardImage);
    saves().setImportFolder((game.home / "Memory cards").native());
    const std::vector<SaveData> imported = *savesFromCardImage(cardImage);
    ASSERT_EQ(imported.size(), 2u);
    ASSERT_FALSE(saves().writeSlotFile(2, imported[0].bytes).failed());
    const auto slotHolds = [&](u32 slot, const SaveData& save) {
        const std::optional<Bytes> file = *saves().readSlotFile(slot);
        return file && std::ranges::equal(*file, save.bytes);
    };
    ASSERT_TRUE(game.startNewGame());
    game.runSeconds(1.5);

    OptionsDriver options(game, GetParam());
    ASSERT_TRUE(options.openOptions());
    options.press(OptionsKey::NextPage, kPagesToSaves);

    // Down to "Export card", whose Confirm writes card 1 as a raw image.
    options.press(OptionsKey::Down);
    options.press(OptionsKey::Confirm);
    const fs::path image = saves().path() / "Cards/Card 1.mcr";
    ASSERT_TRUE(fs::exists(image)) << "the export of card 1";
    EXPECT_EQ(fs::file_size(image), 131072u);
    EXPECT_EQ(savesFromCardImage(readBytes(image))->size(), 1u) << "card 1's one save";

    // Up to "Import saves": the browser opens on the folder remembered, where the entry under the way up is the
    // folder "Emulator", and in that folder the one under the way up is the image.
    options.press(OptionsKey::Up);
    options.press(OptionsKey::Confirm);
    for (int k = 0; k < 2; ++k) {
        options.press(OptionsKey::Down);
        options.press(OptionsKey::Confirm);
    }
    EXPECT_EQ(saves().importFolder(), (game.home / "Memory cards/Emulator").native()) << "the image's folder";
    EXPECT_FALSE(*saves().readSlotFile(17)) << "nothing copied before Confirm on Copy";

    // The import page: down from "Into" to "Copy 2 saves".
    options.press(OptionsKey::Down);
    options.press(OptionsKey::Confirm);
    EXPECT_TRUE(slotHolds(17, imported[0])) << "No.03 of card 2";
    EXPECT_TRUE(slotHolds(24, imported[1])) << "No.10 of card 2";
    EXPECT_FALSE(*saves().readSlotFile(9)) << "card 1 left as it was";

    ASSERT_TRUE(options.closeOptionsAndMenu());
}

INSTANTIATE_TEST_SUITE_P(, SavesManagerByDevice,
                         testing::Values(InputDevice::Keyboard, InputDevice::Pad, InputDevice::Mouse),
                         [](const auto& device) { return nameOf(device.param); });

} // namespace
} // namespace corvath::test
