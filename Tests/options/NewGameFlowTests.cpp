// The start list's new-game command on a Menu with a save folder of its own and a disc that holds only the new-game
// file: a plain new game, and a New Game+ from a cleared save through the question, the load screen and the page.
#include "Formats/DiscBuilder.h"
#include "Formats/MessageWriter.h"
#include "HubFixture.h"
#include "Support/TestFiles.h"
#include "base/ByteWriter.h"
#include "disc/files/GameDirectories.h"
#include "kernel/state/GameState.h"
#include "kernel/state/NewGame.h"
#include "menu/main/MenuRig.h"
#include "options/start/NewGameFlow.h"
#include "saves/data/SaveData.h"
#include "saves/data/SaveDataBuild.h"
#include "saves/folder/SaveFolder.h"
#include "text/tables/KernelNameTables.h"

#include <gmock/gmock.h>

#include <functional>

namespace corvath::test {
namespace {

constexpr PadButton kConfirm = PadButton::Cross;
constexpr PadButton kCancel = PadButton::Circle;
constexpr u8 kHoneyCake = 7;
constexpr u32 kNewGameMoney = 500;
constexpr size_t kSystemBlockMark = 7004;

/// The disc's new game: fifty honey cakes in the third item entry, and nothing else to speak of.
Bytes newGameFile()
{
    GameState game;
    std::ranges::fill(game.inventoryItems(InventoryKind::Items), kNoItem);
    game.inventoryItems(InventoryKind::Items)[2] = kHoneyCake;
    game.inventoryCounts(InventoryKind::Items)[2] = 50;
    game.setMoney(kNewGameMoney);
    const auto block = game.block();
    return Bytes(block.begin(), block.end());
}

sample::OpenedDisc discWithNewGame(bool withFile = true)
{
    sample::DiscBuilder disc(1);
    if (withFile)
        disc.addFile(kMenuDirectory, kNewGameFile, newGameFile());
    return disc.open();
}

/// A start screen's Menu with the Options, a save folder and the disc.
struct StartRig {
    explicit StartRig(bool newGameOnDisc = true) : disc(discWithNewGame(newGameOnDisc)), rig({.mode = 2})
    {
        ModuleParts& parts = rig.parts;
        parts.services.text.nameTables = &names;
        parts.services.saveStore = &folder;
        parts.services.disc = &disc.image;
        parts.services.fileIndex = &disc.index;
        parts.services.portHost = &host;
        parts.services.startNewGameFlow = startNewGameFlow;
        GearPartTables& gearParts = parts.files.gearParts;
        gearParts.firstTable.resize(24 * 256);
        gearParts.secondTable.resize(20 * 256);
        gearParts.thirdTable.resize(16 * 256);
        gearParts.fourthTable.resize(28 * 256);
        for (u32 k = 0; k < kCharacterCount; ++k)
            parts.game.character(k).gear = kNoGear;
        auto& positions = parts.files.mainTables.savePositionEntry;
        for (u32 p = 0; p < 30; ++p)
            storeAt<s32>(positions.bytes, 4 * p, static_cast<s32>(16 * (p / 15) + p % 15));
        parts.game.frameCounter = 4321;
        parts.game.setMoney(12);
        // The start list's outcome and the header word, which saves do not hold.
        parts.game.entryMode = EntryMode::AtStart;
        parts.game.headerWord = 0x5A3C;
        rig.menu = std::make_unique<MainMenu>(parts.services, MenuRequest{.mode = 2});
        rig.menu->windowsOn = 1;
        rig.menu->prepare();
    }

    MainMenu& menu() { return *rig.menu; }

    /// A cleared game with sixty honey cakes and 9,000 in money, saved into `slot` as the game saves one.
    void saveClearedGame(u32 slot, StartKind kind = StartKind::Cleared)
    {
        GameState cleared = rig.parts.game;
        std::ranges::fill(cleared.inventoryItems(InventoryKind::Items), kNoItem);
        cleared.inventoryItems(InventoryKind::Items)[0] = kHoneyCake;
        cleared.inventoryCounts(InventoryKind::Items)[0] = 60;
        cleared.setMoney(9000);
        cleared.frameCounter = 777;
        cleared.startKind = kind;
        const SaveData save =
            saveDataFromGameState(cleared, {static_cast<u8>(slot % 15), 0}, names, 0x16, std::nullopt);
        ASSERT_FALSE(folder.writeSlotFile(slot, save.bytes).failed());
    }

    bool runUntil(const std::function<bool()>& done, s32 limit = 900)
    {
        for (s32 frame = 0; frame < limit && !rig.top.done(); ++frame) {
            if (done())
                return true;
            rig.frame();
        }
        return done();
    }
    bool asking()
    {
        return runUntil([&] { return menu().twoChoiceShown != 0; });
    }
    bool onLoadScreen()
    {
        return runUntil([&] { return menu().cardListsShown != 0 && menu().savesPanelState != 0; });
    }
    bool onNewGamePlusPage()
    {
        return runUntil([&] { return menu().optionsLayer.on && menu().windowShown[3]; });
    }
    bool waitForMessage(bool shown)
    {
        return runUntil([&] { return (menu().messageShown != 0) == shown; });
    }
    /// On the load screen: its third entry, the first block, and yes to the question.
    bool loadFirstSave()
    {
        rig.act(kConfirm);
        if (!runUntil([&] { return menu().shown[main_shown::kCursorLists] != 0 && menu().savesPanelState == 2; }))
            return false;
        rig.act(kConfirm);
        if (!waitForMessage(true))
            return false;
        rig.act(PadButton::Left);
        rig.act(kConfirm);
        if (!waitForMessage(false) || !waitForMessage(true))
            return false;
        rig.act(kConfirm);
        return true;
    }
    void startFlow()
    {
        rig.run(startNewGameFlow(menu(), result));
        rig.frame();
    }

    sample::OpenedDisc disc;
    TemporaryFolder temporary;
    SaveFolder folder{temporary.path()};
    KernelNameTables names = *parseKernelNameTables(sample::writeNameTables({}, {0x16, 0x41, 0x42}));
    RecordingPortHost host;
    MenuRig rig;
    u8 result = 9;
};

TEST(NewGameFlow, OnlyAClearedSaveThatReadsOffersANewGamePlus)
{
    {
        StartRig start;
        EXPECT_FALSE(findClearSave(nullptr));
        EXPECT_FALSE(findClearSave(&start.folder));
        start.saveClearedGame(3, StartKind::Ordinary);
        start.saveClearedGame(4, StartKind::NewGamePlus);
        EXPECT_FALSE(findClearSave(&start.folder));
        // A cleared save whose checksum no longer holds is passed over.
        start.saveClearedGame(5);
        Bytes damaged = *start.folder.readSlotFile(5).value();
        damaged[100] ^= 1;
        ASSERT_FALSE(start.folder.writeSlotFile(5, damaged).failed());
        EXPECT_FALSE(findClearSave(&start.folder));

        start.startFlow();
        EXPECT_TRUE(start.rig.top.done()) << "no question without a clear save";
        EXPECT_EQ(start.result, static_cast<u8>(NewGameFlowResult::PlainNewGame));
        EXPECT_EQ(start.menu().twoChoiceShown, 0);
    }
    StartRig start;
    start.saveClearedGame(119);
    // The game marks its own block in a cleared save.
    const Bytes bytes = *start.folder.readSlotFile(119).value();
    EXPECT_EQ(std::string(bytes.begin() + kSystemBlockMark, bytes.begin() + kSystemBlockMark + 4), "CRVH");
    EXPECT_TRUE(findClearSave(&start.folder));
}

TEST(NewGameFlow, TheQuestionAnswersANewGameOrGoesBack)
{
    for (const bool no : {true, false}) {
        SCOPED_TRACE(no);
        StartRig start;
        start.saveClearedGame(0);
        start.startFlow();
        ASSERT_TRUE(start.asking());
        if (no) {
            start.rig.act(PadButton::Left);
            start.rig.act(kConfirm);
        } else {
            start.rig.act(kCancel);
        }
        EXPECT_TRUE(start.runUntil([&] { return start.rig.top.done(); }));
        EXPECT_EQ(start.result, static_cast<u8>(no ? NewGameFlowResult::PlainNewGame : NewGameFlowResult::Cancelled));
        EXPECT_EQ(start.menu().services.gameState->money(), 12u);
    }
}

TEST(NewGameFlow, LeavingTheLoadScreenAsksAgainAndLeavingThePageRestoresTheGame)
{
    StartRig start;
    start.saveClearedGame(0);
    const GameState before = *start.menu().services.gameState;
    start.startFlow();
    ASSERT_TRUE(start.asking());
    start.rig.act(kConfirm);
    ASSERT_TRUE(start.onLoadScreen());
    start.rig.act(kCancel);
    ASSERT_TRUE(start.asking()) << "the question comes again";

    start.rig.act(kConfirm);
    ASSERT_TRUE(start.onLoadScreen());
    ASSERT_TRUE(start.loadFirstSave());
    ASSERT_TRUE(start.onNewGamePlusPage());
    EXPECT_EQ(start.menu().services.gameState->money(), 9000u) << "the clear save is loaded for the page";
    EXPECT_EQ(start.menu().saveLoaded, 1);

    start.rig.act(kCancel);
    ASSERT_TRUE(start.onLoadScreen()) << "the load screen opens again";
    EXPECT_FALSE(start.menu().optionsLayer.on);
    EXPECT_EQ(start.menu().saveLoaded, 0);
    const GameState& after = *start.menu().services.gameState;
    EXPECT_TRUE(std::ranges::equal(after.block(), before.block()));
    EXPECT_EQ(after.frameCounter, before.frameCounter);
    EXPECT_FALSE(start.rig.top.done());
}

struct PageOutcome {
    GameState game;
    u8 result = 0;
};

/// Loads the clear save, moves on the page as `moves` say and starts from the last row.
PageOutcome playThePage(bool clockFromZero, const std::vector<PadButton>& moves)
{
    StartRig start;
    start.rig.parts.services.shopFixes.newGameClockFromZero = clockFromZero;
    start.rig.menu->services.shopFixes.newGameClockFromZero = clockFromZero;
    start.saveClearedGame(0);
    start.startFlow();
    EXPECT_TRUE(start.asking());
    start.rig.act(kConfirm);
    EXPECT_TRUE(start.onLoadScreen());
    EXPECT_TRUE(start.loadFirstSave());
    EXPECT_TRUE(start.onNewGamePlusPage());
    for (const PadButton move : moves)
        start.rig.act(move);
    for (s32 k = 0; k < 9; ++k)
        start.rig.act(PadButton::Down);
    start.rig.act(kConfirm);
    EXPECT_TRUE(start.runUntil([&] { return start.rig.top.done(); }));
    return {*start.menu().services.gameState, start.result};
}

TEST(NewGameFlow, ANewGamePlusCarriesTheChosenPartsIntoTheDiscsNewGame)
{
    // Up at the top stays; down to "Items" and on.
    const PageOutcome items = playThePage(false, {PadButton::Up, PadButton::Down, PadButton::Down, PadButton::Right});
    EXPECT_EQ(items.result, static_cast<u8>(NewGameFlowResult::NewGamePlus));
    const GameState& game = items.game;
    // Sixty carried onto the new game's fifty make one stack of 99.
    EXPECT_EQ(game.inventoryItems(InventoryKind::Items)[2], kHoneyCake);
    EXPECT_EQ(game.inventoryCounts(InventoryKind::Items)[2], 99);
    EXPECT_EQ(game.money(), kNewGameMoney) << "money was not chosen";
    EXPECT_EQ(game.startKind, StartKind::NewGamePlus);
    EXPECT_EQ(game.entryMode, EntryMode::Ordinary) << "a New Game+ starts as a new game";
    EXPECT_EQ(game.headerWord, 0x5A3C);
    EXPECT_EQ(game.frameCounter, 777u) << "the clear save's clock goes on";

    const PageOutcome money = playThePage(true, {PadButton::Left});
    EXPECT_EQ(money.game.money(), 9000u);
    EXPECT_EQ(money.game.inventoryCounts(InventoryKind::Items)[2], 50);
    EXPECT_EQ(money.game.frameCounter, 0u);
}

TEST(NewGameFlow, TheNewGamePlusPageIsOnePageOfEightRowsThatScrollsWithItsCursorAndDoesNotWrap)
{
    StartRig start;
    start.saveClearedGame(0);
    start.startFlow();
    ASSERT_TRUE(start.asking());
    start.rig.act(kConfirm);
    ASSERT_TRUE(start.onLoadScreen());
    ASSERT_TRUE(start.loadFirstSave());
    ASSERT_TRUE(start.onNewGamePlusPage());
    const OptionsQuadLayer& layer = start.menu().optionsLayer;
    EXPECT_TRUE(layer.arrows[0].empty() && layer.arrows[1].empty()) << "a single page has no page arrows";
    // Seven of the eight rows show; the hand's height says on which of the seven lines it stands.
    const auto handY = [&] { return start.menu().listCursors[0].quad.vertices[0].y; };
    // The windows spin in, and the hand with them, before it stands still.
    for (s32 k = 0; k < 60; ++k)
        start.rig.frame();
    const s32 firstLine = handY();
    const auto handLine = [&] { return (handY() - firstLine) / 16; };
    const auto press = [&](PadButton button, s32 times) {
        for (s32 k = 0; k < times; ++k)
            start.rig.step(button);
    };
    press(PadButton::Down, 10);
    // Rows 1 to 7 show, the last of them "Start".
    EXPECT_EQ(layer.rows[6].shown, 1);
    EXPECT_EQ(handLine(), 6);
    // Up a row at a time to row 1 keeps the list where it is; up to row 0, and past it, brings the first row back.
    press(PadButton::Up, 1);
    EXPECT_EQ(handLine(), 5);
    press(PadButton::Up, 5);
    EXPECT_EQ(handLine(), 0);
    press(PadButton::Up, 3);
    EXPECT_EQ(handLine(), 0);
    press(PadButton::Down, 6);
    EXPECT_EQ(handLine(), 6);
    start.rig.act(kCancel);
    ASSERT_TRUE(start.onLoadScreen());
}

/// Command 9 of the start list, as the dispatcher runs it.
struct CommandRun {
    GameState game;
    bool stays = true;
    bool failed = false;
    std::string error;
    u8 pendingBattle = 0;
};

CommandRun runCommandNine(bool clockFromZero, bool newGameOnDisc = true)
{
    StartRig start(newGameOnDisc);
    start.menu().services.shopFixes.newGameClockFromZero = clockFromZero;
    start.rig.programRequest.chainedBattle = 3;
    start.menu().listCursor = 2;
    CommandRun run;
    start.rig.run(start.menu().runMenuCommand(7, run.stays));
    start.runUntil([&] { return start.rig.top.done() || start.menu().failed; });
    run.game = *start.menu().services.gameState;
    run.failed = start.menu().failed != 0;
    run.error = start.menu().errorText;
    run.pendingBattle = start.rig.programRequest.chainedBattle;
    return run;
}

TEST(NewGameCommand, StartsTheDiscsNewGameWithTheClockAsTheSettingSays)
{
    const CommandRun kept = runCommandNine(false);
    ASSERT_FALSE(kept.failed) << kept.error;
    EXPECT_FALSE(kept.stays) << "the Menu leaves for the new game";
    EXPECT_EQ(kept.game.money(), kNewGameMoney);
    EXPECT_EQ(kept.game.frameCounter, 4321u);
    EXPECT_EQ(kept.game.entryMode, EntryMode::AtStart) << "a plain new game keeps the start outcome";
    EXPECT_EQ(kept.game.headerWord, 0x5A3C);
    EXPECT_EQ(kept.pendingBattle, 0);

    const CommandRun zero = runCommandNine(true);
    EXPECT_EQ(zero.game.money(), kNewGameMoney);
    EXPECT_EQ(zero.game.frameCounter, 0u);

    const CommandRun missing = runCommandNine(false, false);
    EXPECT_TRUE(missing.failed);
    EXPECT_EQ(missing.error, "the disc lacks the new-game file");
    EXPECT_EQ(missing.game.money(), 12u);
}

} // namespace
} // namespace corvath::test
