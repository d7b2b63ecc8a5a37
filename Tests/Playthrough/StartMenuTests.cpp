// The game's start screen in the whole program, played with the keyboard, and its New Game+ question and page with
// each device: the boot's first map opens it with its load-game instruction and goes on by what the player did there,
// and a cleared save in the player's folder brings the New Game+ question, the load screen and the New Game+ page to
// its new-game command.
#include "Game/Maps.h"
#include "Game/MenuSample.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/OptionsDriver.h"
#include "Playthrough/Harness/Playthrough.h"
#include "Playthrough/Harness/StartScreen.h"
#include "field/party/StoredPlace.h"
#include "field/state/ScriptVariables.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/Kernel.h"
#include "kernel/state/NewGame.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuProgramFactory.h"
#include "menufiles/MenuFiles.h"
#include "saves/data/SaveDataBuild.h"
#include "saves/folder/SaveFolder.h"
#include "text/tables/KernelNameTables.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

constexpr u8 kCarriedItem = 60;

struct StartScreen {
    explicit StartScreen(std::string_view settings = {},
                         PlaythroughOptions options = {.discs = {1}, .windowSize = {640, 480}})
        : game(std::move(options))
    {
        game.writeSettings(settings);
        game.start();
        EXPECT_TRUE(game.runUntil([&] { return game.onStartList(); })) << "the start screen does not open";
    }

    MainMenu* menu()
    {
        auto& factory = dynamic_cast<MenuProgramFactory&>(*game.kernel().menuFactory);
        return factory.currentHost ? dynamic_cast<MainMenu*>(&factory.currentHost->module()) : nullptr;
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
        cleared.applyStoryRestart();
        cleared.startKind = StartKind::Cleared;
        std::ranges::fill(cleared.inventoryItems(InventoryKind::Items), kNoItem);
        std::ranges::fill(cleared.inventoryCounts(InventoryKind::Items), 0);
        cleared.inventoryItems(InventoryKind::Items)[0] = item;
        cleared.inventoryCounts(InventoryKind::Items)[0] = kCarriedItem;
        const SaveData save = saveDataFromGameState(cleared, {0, 0}, kernel.textAssets.nameTables, 0x16, std::nullopt);
        EXPECT_FALSE(kernel.saveStore->saveToSlot(0, save).failed());
        return item;
    }
    /// Whether the list's labels are among what the Menu drew last.
    bool labelsDrawn()
    {
        const std::vector<GpuPrimitive>& drawn = menu()->frameOutput.primitives;
        const auto samePlace = [](const GpuPrimitive& a, const GpuPrimitive& b) {
            return a.texturePage == b.texturePage && std::ranges::equal(a.vertices, b.vertices, [](auto& p, auto& q) {
                       return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v;
                   });
        };
        return std::ranges::any_of(menu()->commandLabels.labels, [&](const GpuPrimitive& label) {
            return std::ranges::any_of(drawn, [&](const GpuPrimitive& p) { return samePlace(p, label); });
        });
    }
    /// Whether the command page's entries show the sheet's frame, wherever they stand.
    bool pageShows(int frame)
    {
        std::vector<GpuPrimitive> wanted;
        menu()->menuFiles->sheet.drawFrame(frame, 0, 0, 4096, wanted);
        const auto sameTexels = [](const GpuPrimitive& a, const GpuPrimitive& b) {
            return a.texturePage == b.texturePage && std::ranges::equal(a.vertices, b.vertices, [](auto& p, auto& q) {
                       return p.u == q.u && p.v == q.v;
                   });
        };
        return !wanted.empty() && std::ranges::all_of(wanted, [&](const GpuPrimitive& part) {
            return std::ranges::any_of(menu()->pageLabels.labels,
                                       [&](const GpuPrimitive& p) { return sameTexels(p, part); });
        });
    }
    void press(platform::Key key)
    {
        game.tap(key);
        game.runFrames(8);
    }

    Playthrough game;
    u8 newGameCount = 0;
};

TEST(StartMenu, ItsQuitEntryComesFirstAndEndsTheProgram)
{
    StartScreen start;
    ASSERT_EQ(start.menu()->startEntries().size(), 4u);
    // The list opens on loading; below it are the settings and then the entry that quits.
    start.press(platform::keys::Down);
    start.press(platform::keys::Down);
    EXPECT_EQ(start.menu()->listCursor, 3);
    start.game.press(platform::keys::Enter);
    int frames = 0;
    while (start.game.runFrame() && frames < 60)
        ++frames;
    EXPECT_LT(frames, 60) << "the program goes on";
}

TEST(StartMenu, ANewGamePlusIsAskedForAndChosenOnItsPage)
{
    StartScreen start;
    const u8 item = start.saveClearedGame();
    ASSERT_TRUE(start.onStartList());
    EXPECT_TRUE(start.labelsDrawn());
    // The list opens on loading; up goes to the new game.
    start.press(platform::keys::Up);
    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.twoChoiceShown != 0; })) << "no New Game+ question";
    start.game.runSeconds(0.5);
    start.game.savePicture("start-new-game-plus-question");
    EXPECT_FALSE(start.labelsDrawn());

    // Cancel leaves the game as it was, on the start list.
    const u32 money = start.game.kernel().gameState.money();
    start.press(kCancel);
    ASSERT_TRUE(start.onStartList());
    EXPECT_TRUE(start.labelsDrawn());
    EXPECT_EQ(start.game.kernel().gameState.money(), money);

    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.twoChoiceShown != 0; }));
    start.press(platform::keys::Enter);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.cardListsShown != 0 && m.savesPanelState != 0; }))
        << "no load screen";
    start.game.runSeconds(0.5);
    start.game.savePicture("start-new-game-plus-load");
    EXPECT_FALSE(start.labelsDrawn());
    // The hand stands on the third entry, lit, which loads here as the fourth does, and both say so.
    using namespace sample::menu_sample;
    EXPECT_EQ(start.menu()->selection, 2);
    EXPECT_TRUE(start.pageShows(kThirdEntryLoads + kHighlightStep));
    EXPECT_TRUE(start.pageShows(kSavesLabels + 3));
    EXPECT_FALSE(start.pageShows(kSavesLabels + 2));
    EXPECT_FALSE(start.pageShows(kSavesLabels + 2 + kHighlightStep));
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
    EXPECT_FALSE(start.labelsDrawn());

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

class StartMenuByDevice : public testing::TestWithParam<InputDevice> {
protected:
    /// The system's events bring the virtual pad; nothing here reads a picture.
    static inline const PlaythroughOptions kDevices{.discs = {1}, .window = false, .systemEvents = true};

    // Pads on the developer's desk stay out of it.
    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
};

// Cancel brings the start list back with the game as it was, "No" a plain new game, and "Yes", through the load
// screen, the New Game+ page whose Items carry over.
TEST_P(StartMenuByDevice, TheNewGamePlusQuestionAndPageTakeTheDevice)
{
    using enum OptionsKey;
    const auto asked = [](MainMenu& m) { return m.twoChoiceShown != 0; };
    const auto toTheQuestion = [&](StartScreen& start, OptionsDriver& device) {
        // The list opens on loading; up goes to the new game.
        device.press(Up);
        device.press(Confirm);
        return start.waitFor(asked);
    };
    {
        StartScreen start(OptionsDriver::kMouseBindings, kDevices);
        start.saveClearedGame();
        OptionsDriver device(start.game, GetParam());
        ASSERT_TRUE(start.onStartList());
        ASSERT_TRUE(toTheQuestion(start, device)) << "no New Game+ question";
        const u32 money = start.game.kernel().gameState.money();
        device.press(Cancel);
        ASSERT_TRUE(start.onStartList()) << "cancel does not bring the start list back";
        EXPECT_EQ(start.game.kernel().gameState.money(), money);

        device.press(Confirm);
        ASSERT_TRUE(start.waitFor(asked));
        device.press(Left);
        device.press(Confirm);
        ASSERT_TRUE(start.game.runUntil([&] { return start.menu() == nullptr; }, 10)) << "no plain new game";
        EXPECT_NE(start.game.kernel().gameState.startKind, StartKind::NewGamePlus);
    }
    StartScreen start(OptionsDriver::kMouseBindings, kDevices);
    const u8 item = start.saveClearedGame();
    OptionsDriver device(start.game, GetParam());
    ASSERT_TRUE(start.onStartList());
    ASSERT_TRUE(toTheQuestion(start, device));
    device.press(Confirm);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.cardListsShown != 0 && m.savesPanelState != 0; }))
        << "no load screen";
    start.game.runSeconds(0.5);
    // Its third entry loads; the first block holds the cleared save; the question's left answer is yes.
    device.press(Confirm);
    start.game.runSeconds(0.5);
    device.press(Confirm);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.messageShown != 0; }));
    device.press(Left);
    device.press(Confirm);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.messageShown != 0; }));
    device.press(Confirm);
    ASSERT_TRUE(start.waitFor([](MainMenu& m) { return m.optionsLayer.on && m.windowShown[3]; }))
        << "no New Game+ page";
    start.game.runSeconds(0.5);
    // "Items" is the third choice; "Start" the last row.
    device.press(Down, 2);
    device.press(Right);
    device.press(Down, 6);
    device.press(Confirm);
    ASSERT_TRUE(start.game.runUntil([&] { return start.menu() == nullptr; }, 10)) << "the Menu does not leave";
    const GameState& game = start.game.kernel().gameState;
    EXPECT_EQ(game.startKind, StartKind::NewGamePlus);
    const ByteSpan items = game.inventoryItems(InventoryKind::Items);
    const auto at = std::ranges::find(items, item);
    ASSERT_NE(at, items.end());
    EXPECT_EQ(game.inventoryCounts(InventoryKind::Items)[static_cast<size_t>(at - items.begin())],
              std::min(start.newGameCount + kCarriedItem, 99));
}

INSTANTIATE_TEST_SUITE_P(Devices, StartMenuByDevice,
                         testing::Values(InputDevice::Keyboard, InputDevice::Pad, InputDevice::Mouse),
                         [](const testing::TestParamInfo<InputDevice>& info) { return nameOf(info.param); });

TEST(StartMenu, WithoutAClearedSaveTheNewGameStartsAtOnceWithTheClockAsSet)
{
    for (const bool fromZero : {false, true}) {
        SCOPED_TRACE(fromZero);
        StartScreen start(fromZero ? "fix.new_game_clock_from_zero = true\n"
                                   : "fix.new_game_clock_from_zero = false\n");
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

// The start screen loads a save from the folder: the field goes on in the map where it was made.
TEST(StartMenu, ASaveMadeInTheCottageLoadsFromTheStartScreenAndGoesOnThere)
{
    Playthrough game{{.discs = {1}, .window = false}};
    game.start();
    ASSERT_TRUE(game.startNewGame());
    ASSERT_TRUE(walkTo(game, -60, 60));
    ASSERT_TRUE(walkInto(game, platform::keys::Up, sample::kCottageMap));
    game.runSeconds(1.5);
    Kernel& kernel = game.kernel();
    GameState made = kernel.gameState;
    const SaveData save = saveDataFromGameState(made, {0, 0}, kernel.textAssets.nameTables, 0x16, std::nullopt);
    ASSERT_FALSE(kernel.saveStore->saveToSlot(0, save).failed());
    const u32 money = made.money();

    game.quit();
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); })) << "the start screen does not open";
    ASSERT_TRUE(loadTheFirstSaveFromTheStartList(game));
    const auto inTheCottage = [&] {
        FieldProgram* field = game.runner().fieldProgram();
        return field && field->runner().state.map.mapNumber12 == sample::kCottageMap;
    };
    ASSERT_TRUE(game.runUntil(inTheCottage, 10)) << "the loaded game does not go on in the cottage";
    EXPECT_EQ(game.kernel().gameState.money(), money);
}

// An earlier square let the hero stand and save in front of the cottage's door, where its threshold now reaches (from
// z 300). Loaded there, he stays on the square until he walks: up, into the door, he goes in; down, away from it, he
// stays out.
TEST(StartMenu, ASaveMadeInTheCottageDoorsThresholdLoadsOnTheSquareUntilTheHeroWalksIn)
{
    using platform::keys::Down;
    using platform::keys::Up;
    for (const auto& [toward, map] : {std::pair{Up, sample::kCottageMap}, {Down, sample::kSquareMap}}) {
        SCOPED_TRACE(map);
        Playthrough game{{.discs = {1}, .window = false}};
        game.start();
        ASSERT_TRUE(game.startNewGame());
        ASSERT_TRUE(walkTo(game, -60, 60));
        ASSERT_TRUE(walkTo(game, -60, 280, 4));
        game.runSeconds(1);
        Kernel& kernel = game.kernel();
        GameState made = kernel.gameState;
        ScriptVariables variables;
        loadFieldVariables(variables, made);
        variables[FieldVariable::LeaderZ] = 320;
        storeFieldVariables(variables, made);
        const SaveData save = saveDataFromGameState(made, {0, 0}, kernel.textAssets.nameTables, 0x16, std::nullopt);
        ASSERT_FALSE(kernel.saveStore->saveToSlot(0, save).failed());

        game.quit();
        game.start();
        ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); })) << "the start screen does not open";
        ASSERT_TRUE(loadTheFirstSaveFromTheStartList(game));
        const auto onMap = [&](s32 number) {
            FieldProgram* field = game.runner().fieldProgram();
            return field && field->runner().state.map.mapNumber12 == number;
        };
        ASSERT_TRUE(game.runUntil([&] { return onMap(sample::kSquareMap); }, 10));
        game.runSeconds(5);
        ASSERT_TRUE(onMap(sample::kSquareMap)) << "he is taken in where he was set down";
        EXPECT_EQ(leaderOf(game).z(), 320);
        game.hold(toward, 0.6);
        game.runSeconds(2);
        EXPECT_TRUE(onMap(map));
    }
}

// The map under the start screen shows only the dark: from the boot to the list, and as the list closes for the
// opening again, no member of the party stands in view and the compass is not drawn.
TEST(StartMenu, TheMapUnderItShowsNeitherTheLeaderNorTheCompass)
{
    Playthrough game{{.discs = {1}, .window = false}};
    game.start();
    int looked = 0;
    const auto nothingShows = [&] {
        FieldProgram* field = game.runner().fieldProgram();
        if (!field || field->runner().state.map.mapNumber12 != sample::kStartMap)
            return true;
        const FieldState& state = field->runner().state;
        ++looked;
        for (const u8 actor : state.party.partySlots)
            if (actor != kNoActor && !state.actorSlots.at(actor).status.has(SlotFlag::Hidden))
                return false;
        return !state.vramRequests.compassShown;
    };
    ASSERT_TRUE(game.runUntil([&] { return !nothingShows() || game.onStartList(); }))
        << "the start screen does not open";
    ASSERT_TRUE(nothingShows()) << "the party or the compass shows under the start screen";
    ASSERT_TRUE(game.runUntil([&] { return !nothingShows() || game.runner().programId() == ProgramId::Movie; }, 20));
    EXPECT_TRUE(nothingShows()) << "the party or the compass shows as the start screen closes";
    EXPECT_GT(looked, 100);
}

// Left alone on disc 1 the start screen ends after 601 frames, and the map plays the opening movie again, after which
// the start screen comes back. No chapter card comes up on the way, to be carried over the movie and the map's next
// arrival. On disc 2 it waits for the player.
TEST(StartMenu, LeftIdleOnDisc1ItPlaysTheOpeningAgain)
{
    {
        Playthrough game{{.discs = {1}, .window = false}};
        game.start();
        const auto cardUp = [&] { return !game.kernel().chapterCardText().empty(); };
        ASSERT_TRUE(game.runUntil([&] { return cardUp() || game.onStartList(); })) << "the start screen does not open";
        game.runSeconds(9.5);
        EXPECT_TRUE(game.onStartList()) << "the start screen ends before its 601 frames";
        ASSERT_TRUE(game.runUntil([&] { return cardUp() || game.runner().programId() == ProgramId::Movie; }, 10))
            << "the opening does not play again";
        ASSERT_FALSE(cardUp()) << "a chapter card comes up as the start screen closes";
        EXPECT_EQ(game.kernel().request.movieNumber, ProgramRequest(0).movieNumber);
        ASSERT_TRUE(game.runUntil([&] { return cardUp() || game.onStartList(); }, 60))
            << "the start screen does not come back";
        EXPECT_FALSE(cardUp()) << "a chapter card comes up over the map's second arrival";
    }
    Playthrough game{{.discs = {2}, .window = false}};
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); })) << "disc 2 opens no start screen";
    game.runSeconds(15);
    EXPECT_TRUE(game.onStartList()) << "disc 2's start screen ends by itself";
}

// The player who comes back to the start screen as its opening plays again skips the opening with a press of Cross, and
// the start screen is there again within a second; a press of a key that skips nothing leaves the opening playing.
TEST(StartMenu, APressDuringTheOpeningThatTheIdleScreenPlaysSkipsItBackToTheScreen)
{
    Playthrough game{{.discs = {1}, .window = false}};
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.onStartList(); })) << "the start screen does not open";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie, 15)) << "the opening does not play again";
    game.runSeconds(0.5);
    game.tap(platform::keys::Down);
    game.runSeconds(0.5);
    ASSERT_EQ(game.runner().programId(), ProgramId::Movie) << "a direction skips the opening";
    game.tap(platform::keys::Enter);
    EXPECT_TRUE(game.runUntil([&] { return game.onStartList(); }, 1.5)) << "Cross does not skip the opening";
}

} // namespace
} // namespace corvath::test
