// The start list's new-game command in the whole program, played with the keyboard: the field opens the game's start
// screen as its load-game instruction does, and a cleared save in the player's folder brings the New Game+ question,
// the load screen and the New Game+ page.
#include "Playthrough/Harness/Playthrough.h"
#include "field/program/FieldProgram.h"
#include "kernel/Kernel.h"
#include "kernel/state/NewGame.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuProgramFactory.h"
#include "saves/data/SaveDataBuild.h"
#include "saves/folder/SaveFolder.h"
#include "text/tables/KernelNameTables.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

constexpr u8 kCarriedItem = 60;
const platform::Key kCancel{"Escape"};

struct StartScreen {
    explicit StartScreen(std::string_view settings = {})
    {
        game.writeSettings(settings);
        game.start();
        EXPECT_TRUE(game.runUntilProgram(ProgramId::Field));
        game.runSeconds(3);
    }

    MainMenu* menu()
    {
        auto& factory = dynamic_cast<MenuProgramFactory&>(*game.kernel().menuFactory);
        return factory.currentHost ? dynamic_cast<MainMenu*>(&factory.currentHost->module()) : nullptr;
    }
    /// As the field's load-game instruction asks for the start screen.
    void openStartScreen()
    {
        FieldMenuState& request = dynamic_cast<FieldProgram&>(*game.runner().program()).runner().state.menu;
        request.menuRequest = RequestedMenu::LoadGame;
        ++request.menuPending;
    }
    bool waitFor(const std::function<bool(MainMenu&)>& done, double seconds = 10)
    {
        return game.runUntil([&] { return menu() && done(*menu()); }, seconds);
    }
    bool onStartList()
    {
        return waitFor([](MainMenu& m) { return !m.commandListHidden && m.lastDrawnCursor == m.listCursor; });
    }
    /// A cleared game of the running one, carrying sixty of the new game's first item, in the first slot.
    u8 saveClearedGame()
    {
        Kernel& kernel = game.kernel();
        const GameState fresh =
            readNewGameState(*kernel.firstDisc().image, *kernel.firstDisc().fileIndex, kernel.textAssets.nameTables)
                .value();
        const u8 item = fresh.inventoryItems(InventoryKind::Items)[0];
        newGameCount = fresh.inventoryCounts(InventoryKind::Items)[0];
        GameState cleared = kernel.gameState;
        cleared.markCleared();
        cleared.startKind = StartKind::Cleared;
        std::ranges::fill(cleared.inventoryItems(InventoryKind::Items), kNoItem);
        std::ranges::fill(cleared.inventoryCounts(InventoryKind::Items), 0);
        cleared.inventoryItems(InventoryKind::Items)[0] = item;
        cleared.inventoryCounts(InventoryKind::Items)[0] = kCarriedItem;
        const SaveData save = saveDataFromGameState(cleared, {0, 0}, kernel.textAssets.nameTables, 0x16, std::nullopt);
        EXPECT_FALSE(kernel.saveStore->saveToSlot(0, save).failed());
        return item;
    }
    void press(platform::Key key)
    {
        game.tap(key);
        game.runFrames(8);
    }

    Playthrough game{{.discs = {1}, .windowSize = {640, 480}}};
    u8 newGameCount = 0;
};

TEST(StartMenu, ANewGamePlusIsAskedForAndChosenOnItsPage)
{
    StartScreen start;
    const u8 item = start.saveClearedGame();
    start.openStartScreen();
    ASSERT_TRUE(start.onStartList()) << "the start screen does not open";
    // The list opens on loading; up goes to the new game.
    start.press(platform::keys::Up);
    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.twoChoiceShown != 0; })) << "no New Game+ question";
    start.game.runSeconds(0.5);
    start.game.savePicture("start-new-game-plus-question");

    // Cancel leaves the game as it was, on the start list.
    const u32 money = start.game.kernel().gameState.money();
    start.press(kCancel);
    ASSERT_TRUE(start.onStartList());
    EXPECT_EQ(start.game.kernel().gameState.money(), money);

    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.twoChoiceShown != 0; }));
    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.cardListsShown != 0 && m.savesPanelState != 0; }))
        << "no load screen";
    start.game.runSeconds(0.5);
    // Its third entry loads; the first block holds the cleared save; the question's left answer is yes.
    start.press(platform::keys::Enter);
    start.game.runSeconds(0.5);
    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.messageShown != 0; }));
    start.press(platform::keys::Left);
    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.messageShown != 0; }));
    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.optionsLayer.on && m.windowShown[3]; }))
        << "no New Game+ page";
    start.game.runSeconds(0.5);
    // "Items" is the third choice.
    start.press(platform::keys::Down);
    start.press(platform::keys::Down);
    start.press(platform::keys::Right);
    start.game.runSeconds(0.3);
    start.game.savePicture("start-new-game-plus-page");

    for (int k = 0; k < 6; ++k)
        start.press(platform::keys::Down);
    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.game.runUntil([&] { return start.menu() == nullptr; }, 10)) << "the Menu does not leave";
    const GameState& game = start.game.kernel().gameState;
    EXPECT_EQ(game.startKind, StartKind::NewGamePlus);
    const ByteSpan items = game.inventoryItems(InventoryKind::Items);
    const auto at = std::ranges::find(items, item);
    ASSERT_NE(at, items.end());
    EXPECT_EQ(game.inventoryCounts(InventoryKind::Items)[static_cast<size_t>(at - items.begin())],
              std::min(start.newGameCount + kCarriedItem, 99));
}

TEST(StartMenu, WithoutAClearedSaveTheNewGameStartsAtOnceWithTheClockAsSet)
{
    for (const bool fromZero : {false, true}) {
        SCOPED_TRACE(fromZero);
        StartScreen start(fromZero ? "fix.new_game_clock_from_zero = true\n"
                                   : "fix.new_game_clock_from_zero = false\n");
        start.openStartScreen();
        ASSERT_TRUE(start.onStartList());
        const u32 clock = start.game.kernel().gameState.frameCounter;
        ASSERT_GT(clock, 0u);
        start.press(platform::keys::Up);
        start.press(platform::keys::Enter);
        ASSERT_TRUE(start.game.runUntil([&] { return start.menu() == nullptr; }, 10)) << "the Menu does not leave";
        EXPECT_FALSE(start.menu());
        const u32 after = start.game.kernel().gameState.frameCounter;
        if (fromZero)
            EXPECT_LT(after, 60u);
        else
            EXPECT_GE(after, clock);
    }
}

} // namespace
} // namespace corvath::test
