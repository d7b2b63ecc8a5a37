// The saves page on a folder of real files: writing, loading, copying and deleting through its questions, and the
// save prompts of modes 6 and 16 that reach it.
#include "Formats/MessageWriter.h"
#include "Support/Mutation.h"
#include "Support/TestFiles.h"
#include "base/ByteWriter.h"
#include "kernel/state/GameState.h"
#include "menu/main/MenuRig.h"
#include "menu/saves/LoadSave.h"
#include "menufiles/MenuFiles.h"
#include "saves/data/SaveData.h"
#include "saves/data/SaveDataBuild.h"
#include "saves/folder/SaveFolder.h"
#include "text/TextFixtures.h"
#include "text/font/GlyphDrawing.h"
#include "text/tables/KernelNameTables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ranges>
#include <set>

namespace corvath::test {
namespace {

constexpr PadButton kConfirm = PadButton::Cross;
constexpr PadButton kCancel = PadButton::Circle;
constexpr u8 kDone = 92;
constexpr u16 kDoneCue = 52;

/// A main Menu with a save folder of its own and the tables that the saves screens read: position p of the grid
/// shows block p mod 15 of card p / 15.
struct SavesRig {
    explicit SavesRig(MenuRequest request = {.mode = 0, .parameter = 1}) : rig(request)
    {
        rig.parts.services.text.nameTables = &names;
        rig.parts.services.saveStore = &folder;
        rig.parts.services.logWarning = [this](std::string line) { warnings.push_back(std::move(line)); };
        GearPartTables& parts = rig.parts.files.gearParts;
        parts.firstTable.resize(24 * 256);
        parts.secondTable.resize(20 * 256);
        parts.thirdTable.resize(16 * 256);
        parts.fourthTable.resize(28 * 256);
        for (u32 k = 0; k < kCharacterCount; ++k)
            rig.parts.game.character(k).gear = kNoGear;
        auto& positions = rig.parts.files.mainTables.savePositionEntry;
        for (u32 p = 0; p < 30; ++p)
            storeAt<s32>(positions.bytes, 4 * p, static_cast<s32>(16 * (p / 15) + p % 15));
        rig.menu = std::make_unique<MainMenu>(rig.parts.services, request);
        rig.menu->windowsOn = 1;
        rig.menu->prepare();
    }

    MainMenu& menu() { return *rig.menu; }

    /// Writes the running game into folder slot `slot`, as another session would have; `disc` is the disc index.
    void saveGameTo(u32 slot, u32 money, u16 disc = 0)
    {
        rig.parts.game.setMoney(money);
        const SaveData save =
            saveDataFromGameState(rig.parts.game, {static_cast<u8>(slot % 15), disc}, names, 0x16, std::nullopt);
        ASSERT_FALSE(folder.writeSlotFile(slot, save.bytes).failed());
    }

    bool runUntil(const std::function<bool()>& done, s32 limit = 600)
    {
        for (s32 frame = 0; frame < limit && !rig.top.done(); ++frame) {
            if (done())
                return true;
            rig.frame();
        }
        return done();
    }

    /// Waits for the message window, then answers: yes is the left answer.
    bool answer(bool yes)
    {
        if (!runUntil([&] { return menu().messageShown != 0; }))
            return false;
        if (yes)
            rig.act(PadButton::Left);
        rig.act(kConfirm);
        return runUntil([&] { return menu().messageShown == 0; });
    }

    /// A timed notice, ended by a press.
    bool dismiss() { return answer(false); }

    /// Opens the page and waits until its cards are up.
    bool openPage(u8 kind, u8 stay, u8& result)
    {
        // The last page's frame goes back to the arena before the next one is taken, and the dispatcher's clean-up
        // clears the last page's grid.
        rig.top = MenuScreen();
        menu().clearSavesScreen();
        rig.run(menu().startSavesPage(kind, stay, result));
        return runUntil([&] { return menu().cardListsShown != 0 && menu().savesPanelState != 0; });
    }

    /// Until an action's block choice has begun.
    bool choosingBlock()
    {
        return runUntil([&] { return menu().shown[main_shown::kCursorLists] != 0 && menu().savesPanelState == 2; });
    }

    /// From the field Menu's list: Load, the first block, Yes, and the notice of the load dismissed.
    bool loadFromTheMenusList()
    {
        rig.run(menu().start());
        menu().listCursor = 1;
        if (!runUntil([&] { return menu().lastDrawnCursor == 1; }))
            return false;
        rig.act(kConfirm);
        if (!runUntil([&] { return menu().cardListsShown != 0; }))
            return false;
        rig.act(kConfirm);
        if (!choosingBlock())
            return false;
        rig.act(kConfirm);
        return answer(true) && dismiss();
    }

    bool cuePlayed(u16 cue) const { return std::ranges::count(rig.parts.sound.cues, cue) != 0; }

    TemporaryFolder temporary;
    SaveFolder folder{temporary.path()};
    std::vector<std::string> warnings;
    KernelNameTables names = *parseKernelNameTables(sample::writeNameTables({}, {0x16, 0x41, 0x42}));
    MenuRig rig;
};

TEST(SavesPage, WritesANewSaveIntoTheCardsFirstFreeSlotWhereverItsBlockLies)
{
    SavesRig saves;
    saves.saveGameTo(0, 10);
    saves.saveGameTo(1, 20);
    saves.rig.parts.game.setMoney(777);
    u8 result = 9;
    ASSERT_TRUE(saves.openPage(0, 0, result));
    // The page opens on its third entry, which writes in a field Menu opened with a parameter.
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.choosingBlock());
    // Down the first column to its end, then across to the far column of the left card.
    for (const PadButton move : {PadButton::Down, PadButton::Down, PadButton::Right, PadButton::Right})
        saves.rig.act(move);
    EXPECT_EQ(saves.menu().savesCursor, 8);
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.answer(true));
    ASSERT_TRUE(saves.dismiss());
    EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));

    EXPECT_EQ(result, 1) << "a finished action ends the field Menu's page";
    EXPECT_EQ(saves.menu().saveWritten, 1);
    EXPECT_TRUE(saves.cuePlayed(kDoneCue));
    const Bytes written = readBytes(saves.temporary / "Card1/No03.sav");
    ASSERT_EQ(written.size(), kSaveDataSize);
    EXPECT_EQ(readText(saves.temporary / "LastSaved.txt"), "3");
    EXPECT_EQ(checkSaveData(written).failed(), false);
}

TEST(SavesPage, AWriteThatFailsLogsTheSystemsReasonAndKeepsTheEarlierSave)
{
    SavesRig saves;
    saves.saveGameTo(0, 10);
    const std::filesystem::path save = saves.temporary / "Card1/No01.sav";
    const Bytes earlier = readBytes(save);
    std::filesystem::create_directories(concat(save, ".new/inside"));
    u8 result = 9;
    ASSERT_TRUE(saves.openPage(0, 0, result));
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.choosingBlock());
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.answer(true));
    ASSERT_TRUE(saves.dismiss());

    EXPECT_EQ(saves.menu().saveWritten, 0);
    EXPECT_EQ(saves.warnings,
              std::vector<std::string>{concat("The Menu's save could not be written: the file ", save,
                                              ".new cannot be written: File exists; the earlier ", save, " is kept")});
    EXPECT_EQ(readBytes(save), earlier);
}

TEST(SavesPage, TheThirdEntryLoadsInAFieldMenuWithoutAParameter)
{
    SavesRig saves({.mode = 0, .parameter = 0});
    saves.saveGameTo(5, 4321);
    saves.rig.parts.game.setMoney(1);
    u8 result = 9;
    ASSERT_TRUE(saves.openPage(0, 0, result));
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.choosingBlock());
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.answer(true));
    ASSERT_TRUE(saves.dismiss());
    EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
    EXPECT_EQ(saves.menu().saveLoaded, 1);
    EXPECT_EQ(saves.rig.parts.game.money(), 4321u);
    EXPECT_EQ(result, 1);
}

TEST(SavesPage, CopiesKeepTheSlotOnTheOtherCardAndAreRefusedWhenItIsTaken)
{
    SavesRig saves;
    saves.saveGameTo(3, 50);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        saves.rig.parts.sound.cues.clear();
        u8 result = 9;
        ASSERT_TRUE(saves.openPage(0, 0, result));
        saves.rig.act(PadButton::Down);
        saves.rig.act(kConfirm);
        ASSERT_TRUE(saves.choosingBlock());
        saves.rig.act(kConfirm);
        ASSERT_TRUE(saves.answer(true));
        ASSERT_TRUE(saves.dismiss());
        EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
        // The first copy writes slot 3 of the right card; the second finds it taken and writes nothing.
        EXPECT_EQ(saves.cuePlayed(kDoneCue), attempt == 0);
        EXPECT_EQ(readBytes(saves.temporary / "Card2/No04.sav"), readBytes(saves.temporary / "Card1/No04.sav"));
    }
}

TEST(SavesPage, DeletesOnlyAfterBothQuestionsAreAnsweredYes)
{
    SavesRig saves;
    saves.saveGameTo(2, 50);
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second);
        u8 result = 9;
        ASSERT_TRUE(saves.openPage(0, 0, result));
        saves.rig.act(PadButton::Down);
        saves.rig.act(PadButton::Down);
        saves.rig.act(kConfirm);
        ASSERT_TRUE(saves.choosingBlock());
        saves.rig.act(kConfirm);
        ASSERT_TRUE(saves.answer(true));
        ASSERT_TRUE(saves.answer(second));
        if (second) {
            ASSERT_TRUE(saves.dismiss());
        }
        EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
        EXPECT_EQ(std::filesystem::exists(saves.temporary / "Card1/No03.sav"), !second);
    }
}

TEST(SavesPage, OnTheStartScreenStaysOpenUntilALoadOrACancel)
{
    SavesRig saves({.mode = main_mode::kStartScreen});
    saves.saveGameTo(0, 300);
    saves.menu().loadStartKindOneOnly = 1;
    u8 result = 9;
    ASSERT_TRUE(saves.openPage(1, 0, result));
    EXPECT_EQ(saves.menu().shown[main_shown::kPageLabels], 1);
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.choosingBlock());
    // The row of commands goes while an action runs, off the question's window, and comes back after it.
    EXPECT_EQ(saves.menu().shown[main_shown::kPageLabels], 0);
    // Only a cleared game's save may be loaded here: the ordinary one is refused with a cue, and the cursor stays.
    saves.rig.act(kConfirm);
    EXPECT_TRUE(saves.cuePlayed(menu_cue::kRefused));
    EXPECT_EQ(saves.menu().messageShown, 0);
    saves.menu().loadStartKindOneOnly = 0;
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.answer(false));
    // Declined: back to the blocks; cancel goes back to the page, and cancel there ends it with 0.
    saves.rig.act(kCancel);
    saves.rig.frame();
    EXPECT_FALSE(saves.rig.top.done());
    EXPECT_EQ(saves.menu().shown[main_shown::kPageLabels], 1);
    saves.rig.act(kCancel);
    EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }, 10));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(saves.menu().saveLoaded, 0);
}

// The start of a game loads a cleared game through the saves page, and only such a save; the list cursor is kept.
TEST(SavesPage, TheStartOfAGameLoadsOnlyAClearedGame)
{
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared);
        SavesRig saves({.mode = main_mode::kStartScreen});
        saves.rig.parts.game.startKind = cleared ? StartKind::Cleared : StartKind::Ordinary;
        saves.saveGameTo(0, 300);
        saves.menu().listCursor = 2;
        u8 loaded = 9;
        saves.rig.run(saves.menu().runStartScreenLoad(loaded));
        ASSERT_TRUE(saves.runUntil([&] { return saves.menu().cardListsShown != 0; }));
        // The page opens on its third entry, which loads on the start screen.
        saves.rig.act(kConfirm);
        ASSERT_TRUE(saves.choosingBlock());
        saves.rig.act(kConfirm);
        if (cleared) {
            ASSERT_TRUE(saves.answer(true));
            ASSERT_TRUE(saves.dismiss());
        } else {
            EXPECT_TRUE(saves.cuePlayed(menu_cue::kRefused));
            saves.rig.act(kCancel);
            saves.rig.act(kCancel);
        }
        EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
        EXPECT_EQ(loaded, cleared ? 1 : 0);
        EXPECT_EQ(saves.menu().loadStartKindOneOnly, 0);
        EXPECT_EQ(saves.menu().listCursor, 2);
    }
}

TEST(SavesPage, WithNoSaveThereIsNothingToDeleteOrLoad)
{
    SavesRig saves;
    u8 result = 9;
    ASSERT_TRUE(saves.openPage(0, 0, result));
    saves.rig.act(PadButton::Up);
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.dismiss());
    EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
    EXPECT_EQ(result, 1);
}

// The saves page clears the soft reset while it is open: the combination that restarts the console anywhere else in
// the Menu draws an ordinary frame here.
TEST(SavesPage, TheResetCombinationDoesNotRestartWhileThePageIsOpen)
{
    SavesRig saves;
    u8 result = 9;
    ASSERT_TRUE(saves.openPage(0, 0, result));
    EXPECT_EQ(saves.menu().resetAllowed, 0);
    const u32 framesBefore = saves.menu().frameOutput.frameNumber;
    saves.rig.parts.press({PadButton::L1, PadButton::R1, PadButton::Select, PadButton::Start});
    saves.menu().finishFrame();
    EXPECT_EQ(saves.menu().restartAsked, 0);
    EXPECT_EQ(saves.menu().frameOutput.frameNumber, framesBefore + 1);
}

// The cursor starts on the block of the last saved slot when its card is shown: a card's blocks list its saves in
// slot order, so slots 2 and 7 are blocks 0 and 1.
TEST(SavesPage, TheCursorStartsOnTheLastSavedSlotsBlock)
{
    SavesRig saves;
    for (const u32 slot : {2u, 17u, 22u, 50u})
        saves.saveGameTo(slot, 1);
    struct Case {
        u32 lastSaved;
        s32 cardPage;
        s32 cursor;
    };
    const Case cases[] = {
        {7, 0, 1},  {22, 0, 16}, {22, 2, 0},
        {47, 0, 0}, {47, 2, 15}, {52, 2, 17}, // each case saves its slot: 47 and 50 come before 52 on card 3
        {2, 6, 0},
    };
    for (const Case& c : cases) {
        const SaveData save = saveDataFromGameState(saves.rig.parts.game, {static_cast<u8>(c.lastSaved % 15), 0},
                                                    saves.names, 0x16, std::nullopt);
        ASSERT_FALSE(saves.folder.saveToSlot(c.lastSaved, save).failed());
        saves.menu().cardPage = c.cardPage;
        saves.menu().savesCursor = 9;
        saves.menu().detailedPosition = 9;
        saves.menu().preselectLastSaved();
        EXPECT_EQ(saves.menu().savesCursor, c.cursor) << c.lastSaved << " on page " << c.cardPage;
        EXPECT_EQ(saves.menu().detailedPosition, 255);
    }
}

// The icons step every 15 frames through six pictures; the highlight's grey climbs by 4 to 128 and falls to 0.
TEST(SavesPage, TheGridsIconsAndHighlightPulseOnTheirOwnClocks)
{
    SavesRig saves;
    MainMenu& menu = saves.menu();
    menu.savesPanelState = 0;
    menu.blinkLevel = 4;
    menu.blinkFalling = 0;
    std::vector<s32> levels;
    std::vector<s32> steps;
    for (s32 frame = 0; frame < 180; ++frame) {
        menu.drawSavesGrid();
        levels.push_back(menu.blinkLevel);
        steps.push_back(menu.iconStep);
    }
    EXPECT_EQ(levels[0], 8);
    EXPECT_EQ(levels[30], 128);
    EXPECT_EQ(levels[31], 124);
    EXPECT_EQ(levels[62], 0);
    EXPECT_EQ(levels[63], 4);
    EXPECT_EQ(levels[64], 8);
    EXPECT_EQ(*std::ranges::max_element(levels), 128);
    EXPECT_EQ(steps[13], 0);
    EXPECT_EQ(steps[14], 1);
    EXPECT_EQ(steps[14 + 15 * 4], 5);
    EXPECT_EQ(steps[14 + 15 * 5], 0);
    EXPECT_EQ(steps[14 + 15 * 6], 1);
}

/// The glyph places of the header's title image, of its two lines of sixteen, in which any pixel is inked, read back
/// from VRAM.
std::vector<s32> titleInkedPlaces(const MainMenu& menu)
{
    std::vector<s32> places;
    for (s32 place = 0; place < 32; ++place) {
        const s32 x = 320 + 4 * (place % 16);
        const s32 y = 224 + 2 + 16 * (place / 16);
        bool inked = false;
        for (s32 row = 0; row < 13 && !inked; ++row)
            for (s32 unit = 0; unit < 3 && !inked; ++unit)
                inked = menu.vram.pixel(x + unit, y + row) != 0;
        if (inked)
            places.push_back(place);
    }
    return places;
}

// The card header's Shift-JIS title goes into the title image 16 glyph places a line: place j at x 16 (j mod 16) and
// y 2 + 16 (j / 16) of the image at (320, 224), four pixels to a VRAM unit. Other characters keep their place blank.
TEST(SaveDetails, TheHeadersTitleFillsTwoLinesOfSixteenPlaces)
{
    SavesRig saves;
    MainMenu& menu = saves.menu();
    menu.services.text.font = &test::sampleAssets().font;
    SaveRow& row = menu.cardLists.rows[0];
    row.header.fill(0);
    for (size_t j = 0; j < 17; ++j) {
        row.header[4 + 2 * j] = 0x82; // full-width "A"
        row.header[5 + 2 * j] = 0x60;
    }
    row.header[4 + 2 * 1] = 0x83; // a katakana: its place stays blank
    row.header[5 + 2 * 1] = 0x41;
    row.header[4 + 2 * 17] = 'a'; // one place, drawn blank, then the last glyph
    row.header[4 + 2 * 17 + 1] = 0x82;
    row.header[4 + 2 * 17 + 2] = 0x60;
    menu.showSaveDetails(0);
    ASSERT_TRUE(menu.details.detailsShown);

    std::vector<s32> expected{0};
    for (s32 place = 2; place <= 16; ++place)
        expected.push_back(place);
    expected.push_back(18);
    EXPECT_EQ(titleInkedPlaces(menu), expected);
    for (s32 unit = 0; unit < 64; ++unit) {
        EXPECT_EQ(menu.vram.pixel(320 + unit, 224), 0) << unit;      // the row above the first line
        EXPECT_EQ(menu.vram.pixel(320 + unit, 224 + 15), 0) << unit; // between the lines
    }

    // An empty block clears the image and hides the band.
    menu.showSaveDetails(kEmptyBlock);
    EXPECT_FALSE(menu.details.detailsShown);
    EXPECT_TRUE(titleInkedPlaces(menu).empty());
}

// A save of a cleared or carried-over game has the font's marker after its title (the sample's is a diamond): at place
// 16 while the title's last inked place is below 14, else two places after it, 31 at most.
TEST(SaveDetails, AClearedGamesHeaderTitleEndsInTheMarker)
{
    SavesRig saves;
    MainMenu& menu = saves.menu();
    menu.services.text.font = &test::sampleAssets().font;
    SaveRow& row = menu.cardLists.rows[0];
    struct Case {
        s32 glyphs;
        s32 marker;
    };
    for (const auto [glyphs, marker] : {Case{0, 16}, {14, 16}, {15, 16}, {16, 17}, {30, 31}, {31, 31}, {32, 31}}) {
        row.header.fill(0);
        for (s32 j = 0; j < glyphs; ++j) {
            row.header[static_cast<size_t>(4 + 2 * j)] = 0x82; // full-width "A"
            row.header[static_cast<size_t>(5 + 2 * j)] = 0x60;
        }
        std::vector<s32> expected;
        for (s32 place = 0; place < 32; ++place)
            if (place < glyphs || place == marker)
                expected.push_back(place);
        for (const u8 kind : {u8{1}, u8{4}}) {
            row.startKind = kind;
            menu.showSaveDetails(0);
            EXPECT_EQ(titleInkedPlaces(menu), expected) << glyphs << " glyphs, start kind " << int(kind);
        }
    }
}

// With the place-name renderer the title is the name of the save's place, its 16-bit story value at byte 4,404 of its
// file (0 when the file ends before it), and a cleared game's has the marker's ink beyond it.
TEST(SaveDetails, AClearedGamesPlaceNameEndsInTheMarker)
{
    SavesRig saves;
    MainMenu& menu = saves.menu();
    const MessageFont& font = test::sampleAssets().font;
    menu.services.text.font = &font;
    MenuFiles& files = saves.rig.parts.files;
    files.isKnownMainModule = true;
    files.savePlaceNames = {
        {1, sample::gameText("Lane")}, {3, sample::gameText("Gate")}, {0xFFFF, sample::gameText("Home")}};
    SaveRow& row = menu.cardLists.rows[0];
    row.header.fill(0);
    // The place-name image: 64 units at (320, 240), four pixels to a unit, 13 rows.
    const auto titleInk = [&](u8 startKind, size_t fileSize, u16 place) {
        row.startKind = startKind;
        row.fileBytes.assign(fileSize, 0);
        if (fileSize >= 4406)
            storeAt<u16>(row.fileBytes, 4404, place);
        else
            row.fileBytes.back() = static_cast<u8>(place);
        menu.showSaveDetails(0);
        std::set<std::pair<s32, s32>> inked;
        for (s32 y = 0; y < 13; ++y)
            for (s32 x = 0; x < 256; ++x)
                if ((menu.vram.pixel(320 + x / 4, 240 + y) >> (4 * (x % 4)) & 0xF) != 0)
                    inked.insert({x, y});
        return inked;
    };
    const std::set<std::pair<s32, s32>> home = titleInk(0, 4406, 5);
    const std::set<std::pair<s32, s32>> lane = titleInk(0, 4406, 0);
    ASSERT_FALSE(home.empty());
    ASSERT_NE(home, lane);
    ASSERT_NE(titleInk(0, 4406, 2), lane);
    // A file that ends in the value's first byte.
    EXPECT_EQ(titleInk(0, 4405, 5), lane);

    const std::set<std::pair<s32, s32>> cleared = titleInk(1, 4406, 5);
    const s32 nameEnds = std::ranges::max(home | std::views::keys);
    std::set<std::pair<s32, s32>> beyond;
    for (const auto& pixel : cleared) {
        if (pixel.first <= nameEnds)
            EXPECT_TRUE(home.contains(pixel)) << pixel.first << ", " << pixel.second;
        else
            beyond.insert(pixel);
    }
    EXPECT_TRUE(std::ranges::includes(cleared, home));
    const GlyphRaster marker = rasterizeGlyph(font, *font.markerGlyph());
    const auto markerInk = std::ranges::count_if(marker | std::views::join, [](u8 cell) { return cell != 0; });
    EXPECT_EQ(std::ssize(beyond), markerInk);
}

// The message window's lines are drawn into a double-buffered sprite: whichever frame a notice opens in, its first
// line is there to draw.
TEST(SavesPage, ANoticeShowsItsTextInEitherFrameParity)
{
    for (const u32 parity : {0u, 1u}) {
        SCOPED_TRACE(parity);
        SavesRig saves;
        saves.menu().frameParity = parity;
        saves.menu().drawTextColumn(saves.menu().messageTexts, 3, kDone, 132, 160, {});
        EXPECT_EQ(saves.menu().messageTexts[0].front.command, gpu::kTexturedQuad);
    }
}

// The slot list: frame 23 at (8, 102), frame 50 at (16, 102), then the slot number plus one in two digits below.
TEST(SaveDetails, TheSlotIsItsTwoLabelsAndItsNumberFromOne)
{
    SavesRig saves;
    SaveRow& row = saves.menu().cardLists.rows[0];
    row.header.fill(0);
    row.header[kSaveHeaderSize + 28] = 0;
    row.header[kSaveHeaderSize + 29] = row.header[kSaveHeaderSize + 30] = 255;
    row.header[kSaveHeaderSize + 35] = 11;
    // The frames told apart by their texture's u.
    SpriteSheet& sheet = saves.rig.parts.files.sheet;
    for (const u16 frame : {1, 2, 23, 50})
        sheet.setFrame(frame, {SpritePart{.u = static_cast<u16>(4 * frame), .width = 8, .height = 8}});
    saves.menu().showSaveDetails(0);
    ASSERT_TRUE(saves.menu().details.detailsShown);
    std::vector<GpuPrimitive> expected;
    for (const auto& [frame, x, y] : {std::tuple{23, 8, 102}, {50, 16, 102}, {1, 16, 110}, {2, 24, 110}})
        sheet.drawFrame(frame, x, y, 4096, expected);
    const std::vector<GpuPrimitive>& shown = saves.menu().details.slot;
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t k = 0; k < shown.size(); ++k) {
        EXPECT_EQ(shown[k].vertices[0].x, expected[k].vertices[0].x) << k;
        EXPECT_EQ(shown[k].vertices[0].y, expected[k].vertices[0].y) << k;
        EXPECT_EQ(shown[k].vertices[0].u, expected[k].vertices[0].u) << k;
        EXPECT_EQ(shown[k].vertices[0].v, expected[k].vertices[0].v) << k;
    }
}

// A member's hit points take three digits at their place, and four from 1,000 on, a digit further left.
TEST(SaveDetails, FourDigitHitPointsStartADigitFurtherLeft)
{
    for (const auto& [hp, firstX] : {std::pair{999, 40}, std::pair{1999, 32}}) {
        SCOPED_TRACE(hp);
        SavesRig saves;
        storeAt<s32>(saves.rig.parts.files.mainTables.block151556.bytes, 4 * 10, 40);
        storeAt<s32>(saves.rig.parts.files.mainTables.block151556.bytes, 4 * 11, 50);
        SaveRow& row = saves.menu().cardLists.rows[0];
        row.header.fill(0);
        row.header[kSaveHeaderSize + 28] = 0;
        row.header[kSaveHeaderSize + 29] = row.header[kSaveHeaderSize + 30] = 255;
        storeAt<u16>(row.header, kSaveHeaderSize + 4, static_cast<u16>(hp));
        saves.menu().showSaveDetails(0);
        ASSERT_TRUE(saves.menu().details.detailsShown);
        EXPECT_EQ(saves.menu().details.detailMemberShown, (std::array<u8, 3>{1, 0, 0}));
        const std::vector<GpuPrimitive>& digits = saves.menu().details.columns[0].numbers[1];
        ASSERT_FALSE(digits.empty());
        EXPECT_EQ(digits.front().vertices[0].x, firstX);
        EXPECT_EQ(digits.front().vertices[0].y, 50);
    }
}

// Whatever a save's file holds, its row is built, its icon and band are drawn and its load is refused or taken,
// without reading past what the row holds.
TEST(SavesPage, DamagedSavesAreShownAndLoadedWithoutReadingPastThem)
{
    SavesRig saves;
    saves.saveGameTo(0, 10);
    const Bytes sound = readBytes(saves.temporary / "Card1/No01.sav");
    forEachMutation(sound,
                    [&](const Bytes& mutated) {
                        MainMenu& menu = saves.menu();
                        SaveCardLists& lists = menu.cardLists;
                        lists.rows[0].fileBytes = mutated;
                        buildSaveRow(lists, saves.rig.parts.files, 0, 0);
                        loadRowImages(menu, lists, 0);
                        lists.rows[0].imagesBuilt = true;
                        menu.showSaveDetails(0);
                        menu.savesPanelState = 2;
                        menu.drawSavesGrid();
                        menu.queueSaveDetails();
                        menu.layers.flushInto(menu.frameOutput.primitives);
                        return loadSaveIntoGame(menu, mutated);
                    },
                    {.cases = 120});
}

TEST(SavePrompts, ModeSixteenOffersThePageAgainUntilASaveIsWritten)
{
    SavesRig saves({.mode = main_mode::kSavePrompt});
    saves.rig.parts.files.sheet.setFrame(264, {SpritePart{.u = 77, .width = 8, .height = 8}});
    saves.menu().commandRunning = 1;
    saves.rig.run(saves.menu().runSavePrompt());
    // The question stands with its answer's hand, and no command runs under it.
    ASSERT_TRUE(saves.runUntil([&] { return saves.menu().cornerMarkerShown[3] != 0; }));
    saves.rig.frame();
    EXPECT_EQ(saves.menu().commandRunning, 0);
    const GpuPrimitive& hand = saves.menu().cornerMarkers[3].front();
    ASSERT_EQ(hand.vertices[0].u, 77);
    EXPECT_TRUE(std::ranges::any_of(saves.menu().frameOutput.primitives, [&](const GpuPrimitive& drawn) {
        return drawn.vertices[0].x == hand.vertices[0].x && drawn.vertices[0].y == hand.vertices[0].y &&
               drawn.vertices[0].u == hand.vertices[0].u;
    }));
    ASSERT_TRUE(saves.answer(false));
    // The page opens; cancelling it writes nothing, so question 128 is asked again, and 0 reopens the page.
    ASSERT_TRUE(saves.runUntil([&] { return saves.menu().cardListsShown != 0; }));
    saves.rig.act(kCancel);
    // The page spun out as it ended: the question stands on the screen spun in again, with no hand left of the page.
    ASSERT_TRUE(saves.runUntil([&] { return saves.menu().messageShown != 0; }));
    EXPECT_EQ(saves.menu().transition.depth, MenuModule::kTransitionRestDepth);
    EXPECT_EQ(saves.menu().shown[4], 0);
    ASSERT_TRUE(saves.answer(false));
    ASSERT_TRUE(saves.runUntil([&] { return saves.menu().cardListsShown != 0; }));
    saves.rig.act(kCancel);
    ASSERT_TRUE(saves.answer(true));
    EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
    EXPECT_EQ(saves.menu().saveStaysOpen, 0);
    EXPECT_EQ(saves.menu().shown[main_shown::kCursorLists], 0) << "no hand is left as the Menu closes";
    EXPECT_TRUE(std::filesystem::is_empty(saves.temporary.path()));
}

// Once a save is written, leaving the page ends the prompt without asking again.
TEST(SavePrompts, ModeSixteenEndsOnceASaveIsWritten)
{
    SavesRig saves({.mode = main_mode::kSavePrompt});
    saves.rig.run(saves.menu().runSavePrompt());
    ASSERT_TRUE(saves.answer(false));
    ASSERT_TRUE(saves.runUntil([&] { return saves.menu().cardListsShown != 0; }));
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.choosingBlock());
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.answer(true));
    ASSERT_TRUE(saves.dismiss());
    ASSERT_TRUE(saves.choosingBlock()) << "the page stays for another save";
    saves.rig.act(kCancel);
    EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
    EXPECT_EQ(saves.menu().saveWritten, 1);
    EXPECT_EQ(saves.menu().saveStaysOpen, 0);
    EXPECT_TRUE(std::filesystem::exists(saves.temporary / "Card1/No01.sav"));
}

TEST(SavePrompts, ModeSixSavesForTheSecondDiscAndThenAsksForIt)
{
    SavesRig saves({.mode = main_mode::kDiscChangePrompt});
    saves.rig.run(saves.menu().runDiscChangeSavePrompt());
    ASSERT_TRUE(saves.answer(false));
    ASSERT_TRUE(saves.runUntil([&] { return saves.menu().cardListsShown != 0; }));
    EXPECT_EQ(saves.menu().saveForNextDisc, 1);
    EXPECT_EQ(saves.menu().shown[main_shown::kCursorLists], 0) << "the question's hands go with it";
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.choosingBlock());
    saves.rig.act(kConfirm);
    ASSERT_TRUE(saves.answer(true));
    ASSERT_TRUE(saves.dismiss());
    // The page stays for another save; cancelling it leaves for the disc check, forced, with its message.
    ASSERT_TRUE(saves.choosingBlock());
    saves.rig.act(kCancel);
    saves.rig.act(kCancel);
    ASSERT_TRUE(saves.runUntil([&] { return saves.menu().messageShown != 0; }));
    // Neither the page's command cursor nor its block cursor stays with the disc's message.
    EXPECT_EQ(saves.menu().shown[4], 0);
    EXPECT_EQ(saves.menu().cornerMarkerShown[0], 0);
    saves.rig.act(kConfirm);
    EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
    constexpr size_t kDiscByte = 3660 + (6612 - 5704);
    EXPECT_EQ(readBytes(saves.temporary / "Card1/No01.sav").at(kDiscByte), 1);
    EXPECT_EQ(saves.menu().saveForNextDisc, 0);
    EXPECT_EQ(saves.menu().saveStaysOpen, 0);
    EXPECT_EQ(saves.rig.programRequest.discIndex, 1);
    EXPECT_EQ(saves.menu().services.discNumber, 2u);
}

TEST(SavePrompts, AFieldMenuLoadAsksWhichDisc2WithNoHandLeftButTheQuestionsOwn)
{
    SavesRig saves({.mode = 0, .parameter = 0});
    GameState& game = saves.rig.parts.game;
    game.setVariable(kStoryVariable, 249);
    saves.saveGameTo(0, 10, 1);
    MenuServices& services = saves.menu().services;
    services.discNumber = 2;
    services.expansionEdited = 1;
    services.activeExpansionRow = [] { return ModListEntry{.folderName = "quillmark", .name = "The Quillmark"}; };
    ASSERT_TRUE(saves.loadFromTheMenusList());
    ASSERT_TRUE(saves.runUntil([&] { return saves.menu().twoChoiceShown != 0; }));
    ASSERT_EQ(saves.menu().saveLoaded, 1);
    // The ended list's labels still show through the panel; of the hands only the panel's own, on its right label.
    EXPECT_EQ(saves.menu().shown[3], 1);
    EXPECT_EQ(saves.menu().shown[4], 0) << "the saves page's command cursor";
    EXPECT_EQ(saves.menu().shown[main_shown::kListCursor0], 0);
    EXPECT_EQ(saves.menu().shown[main_shown::kListCursor1], 0);
    EXPECT_EQ(saves.menu().shown[main_shown::kCursorLists], 1);
    EXPECT_EQ(saves.menu().cornerMarkerShown, (std::array<u8, 4>{0, 0, 0, 1}));
    saves.rig.act(kConfirm);
    EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
    EXPECT_EQ(game.expansionMode, ExpansionMode::Expansion);
}

// A save made on Disc 2, loaded while Disc 1 plays, asks for its disc: the question has no hand of its own, and the
// saves page's command cursor is not left pointing at the ended list under it.
TEST(SavePrompts, AFieldMenuLoadAsksForTheSavesDiscWithNoHandLeft)
{
    SavesRig saves({.mode = 0, .parameter = 0});
    saves.saveGameTo(0, 10, 1);
    RecordingDiscs discs;
    saves.menu().services.discSource = &discs;
    saves.menu().services.discNumber = 1;
    ASSERT_TRUE(saves.loadFromTheMenusList());
    ASSERT_TRUE(saves.runUntil([&] { return saves.menu().messageShown != 0; }));
    ASSERT_EQ(saves.menu().saveLoaded, 1);
    EXPECT_THAT(discs.asked, testing::ElementsAre(1u));
    EXPECT_EQ(saves.menu().shown[3], 1) << "the ended list's labels";
    EXPECT_EQ(saves.menu().shown[4], 0) << "the saves page's command cursor";
    EXPECT_EQ(saves.menu().shown[main_shown::kListCursor0], 0);
    EXPECT_EQ(saves.menu().shown[main_shown::kListCursor1], 0);
    discs.answer = true;
    saves.rig.act(kConfirm);
    EXPECT_TRUE(saves.runUntil([&] { return saves.rig.top.done(); }));
    EXPECT_EQ(saves.menu().services.discNumber, 2u);
}

} // namespace
} // namespace corvath::test
