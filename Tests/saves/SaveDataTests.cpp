/*
 * Builds save data from a small prepared GameState, loads it back and checks both directions.
 * Tests take a save apart with saveImageOf, change a value where they need a bad one, and put it
 * together again with saveDataOf. An ordinary game leaves the bytes from 7004 up to the checksum
 * at zero, while a cleared game or one with the expansion keeps extra data there that brings its
 * exact state back. Gear rules written for the tests answer for the gear tables, so a load turns
 * on the names, the gear numbers and the options that a test passes in.
 */
#include "Formats/MessageWriter.h"
#include "Support/Results.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "kernel/state/GameState.h"
#include "kernel/state/StoryRules.h"
#include "saves/card/CardSave.h"
#include "saves/data/RestoreEntries.h"
#include "saves/data/SaveDataBuild.h"
#include "saves/data/SaveDataLoad.h"
#include "saves/data/SaveLayout.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>
#include <map>
#include <numeric>

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Names hold a two-byte character as this byte and then a second one, so the table's 0xFE05 stands
// in a name as 0xFE, 0x05.
constexpr u8 kLeadByte = 0xFE;

/// Glyph index 1 is 'A', 2 is 'B', 3 a two-byte glyph.
KernelNameTables nameTables()
{
    // An entry's position is its glyph index, and 0x16 takes index 0. With four entries, index 4
    // and up and characters such as 0x77 are lacking, which the tests of bad names rely on.
    return *parseKernelNameTables(sample::writeNameTables({}, {0x16, 0x41, 0x42, 0xFE05}));
}

/// Every part check holds, and gear g is piloted by character g.
struct AcceptingGears final : SaveGearRules {
    bool applyFirstTablePart(GameState&, u32) const override { return true; }
    bool applySecondTablePart(GameState&, u32) const override { return true; }
    bool applyThirdTablePart(GameState&, u32 gear) const override { return gear != missingPartGear; }
    bool recomputeForPilot(GameState&, u32) const override { return true; }
    std::optional<u8> pilotOf(u32 gear) const override { return static_cast<u8>(gear); }
    // Loading works through gears 0 to 19, so 99 matches none and the third check passes for all
    // of them. A test sets a real gear number to make just that gear fail.
    u32 missingPartGear = 99;
};

// The common starting point: an ordinary game with no extension data. Tests change what they need
// on their own copy before saving.
GameState namedGame()
{
    GameState game;
    for (u32 i = 0; i < kNameCount; ++i) {
        // Three characters in four bytes: 0x41, then 0xFE 0x05 as one, then 0x42. In the save they
        // become the glyph indices 1, 3 and 2.
        const std::array<u8, 4> name{0x41, 0xFE, 0x05, 0x42};
        std::ranges::copy(name, game.name(i).begin());
    }
    // Character 2 stands first on purpose: the summary lists hit points by party slot, so
    // character 2's 321 must show up at index 0, not 2.
    game.setParty({2, 0, kNoCharacter});
    game.setJoinedCharacters(0b101);
    game.setAvailableCharacters(0b101);
    game.frameCounter = 1234567;
    // Gear 0 is a real gear, so having none needs its own mark. With all characters cleared, a
    // test knows exactly who rides what after its own assignments.
    for (u32 k = 0; k < kCharacterCount; ++k)
        game.character(k).gear = kNoGear;
    game.character(2).stat(CharacterStat::Hp) = 321;
    game.gear(3).hp = 5000;
    // The two bytes differ, so a save with the low and high byte swapped would be noticed.
    game.gear(3).fuel = 0x1234;
    game.extraVariables[15] = 0xBEEF;
    return game;
}

TEST(SaveData, HoldsTheSummaryRecordsAndNamesWhereTheGameLooks)
{
    GameState game = namedGame();
    // The 7 comes back as the summary's slot and the 1 as the disc. No start point is given, so
    // the story value is left as the game has it.
    const SaveData save = saveDataFromGameState(game, {7, 1}, nameTables(), kLeadByte, std::nullopt);
    const SaveImage image = saveImageOf(save);
    EXPECT_EQ(image.summary.frameCounter, 1234567u);
    EXPECT_EQ(image.summary.hp[0], 321);
    EXPECT_EQ(image.summary.shown, (PartySlots{2, 0, 255}));
    EXPECT_EQ(image.summary.slot, 7);
    EXPECT_EQ(image.names[0][0], 1);
    EXPECT_EQ(image.names[0][1], 3);
    EXPECT_EQ(image.names[0][2], 2);
    EXPECT_EQ(image.gears[3].hp, 5000u);
    // Gear g's record lies at 2,460 + 60g; its fuel (gear bytes 56 and 57) at 52 and 53 of it.
    EXPECT_EQ(save.bytes[2460 + 60 * 3 + 52], 0x34);
    EXPECT_EQ(save.bytes[2460 + 60 * 3 + 53], 0x12);
    // The battle words and the disc go into the block, and so into the save's tail.
    EXPECT_EQ(image.blockTail.battleWords[15], 0xBEEF);
    // This looks at the game that was passed in, not at the save: the call takes it by reference
    // and records the disc in it.
    EXPECT_EQ(game.byte6612(), 1);
    // 7004 + 931 = 7935, so this covers everything between the game's own part and the checksum
    // byte. An ordinary game must leave it zero.
    EXPECT_TRUE(std::ranges::all_of(std::span(save.bytes).subspan(7004, 931), [](u8 b) { return b == 0; }));

    u32 sum = 0;
    for (size_t i = 0; i < 7935; ++i)
        sum += save.bytes[i];
    // The last of the 7936 bytes is the sum of the 7935 before it, modulo 256.
    EXPECT_EQ(save.bytes[7935], sum % 256);
    EXPECT_OK(checkSaveData(save.bytes));
}

TEST(SaveData, AClearedGameReloadsExactly)
{
    GameState game = namedGame();
    // Character 1 is what the released game cannot show in this party. The main part of the save
    // therefore differs from the real state, and restore entries must carry the difference.
    game.setParty({0, 1, 2});
    game.setJoinedCharacters(0b111);
    game.setAvailableCharacters(0b111);
    game.startKind = StartKind::Cleared;
    game.partyOrder = {{2, 0, 1}, 3};
    game.characterForms.oneRecoloured = true;
    const SaveData save = saveDataFromGameState(game, {0, 0}, nameTables(), kLeadByte, std::nullopt);
    const SaveImage image = saveImageOf(save);
    EXPECT_EQ(std::string_view(image.extension.tag.data(), 4), "CRVH");
    EXPECT_GT(image.extension.restoreCount, 0);
    // The game as released sees a party without character 1.
    EXPECT_EQ(image.blockTail.party[1], 2);

    GameState base;
    const Result<GameState> loaded = gameStateFromSave(save, base, AcceptingGears{}, nameTables(), {}, true);
    ASSERT_OK(loaded);
    // Compares with the game after the save call, which also wrote the disc and the battle words
    // into its block. The loaded block has them too.
    EXPECT_TRUE(std::ranges::equal(loaded->block(), game.block()));
    EXPECT_EQ(loaded->startKind, StartKind::Cleared);
    EXPECT_EQ(loaded->partyOrder, game.partyOrder);
    EXPECT_EQ(loaded->characterForms, game.characterForms);
    EXPECT_EQ(loaded->frameCounter, game.frameCounter);
    EXPECT_EQ(loaded->extraVariables, game.extraVariables);
}

// An entry costs three bytes, a two-byte offset and a length byte, plus the bytes it restores.
// Joining two differences pays off only when the equal bytes between them cost less than a second
// entry's three.
TEST(SaveData, RestoreEntriesJoinCloseDifferences)
{
    const auto entriesFor = [](std::vector<std::pair<size_t, size_t>> runs) {
        SaveData exact, released;
        for (auto [start, length] : runs)
            std::fill_n(exact.bytes.begin() + start, length, u8{1});
        u8 count = 0;
        const std::optional<Bytes> entries = restoreEntriesBetween(exact, released, count);
        // No result counts as size 0, which is how the last check recognises differences that do
        // not fit.
        return std::pair{count, entries ? entries->size() : 0};
    };
    // Bytes 11 and 12 are equal, so one entry covers 10 to 13 in 3 + 4 = 7 bytes, against 8 for
    // two entries.
    EXPECT_EQ(entriesFor({{10, 1}, {13, 1}}), std::pair(u8{1}, size_t{3 + 4}));
    // With three equal bytes between them, one entry would take 3 + 5 = 8 bytes, no fewer than two
    // separate ones, so they stay apart.
    EXPECT_EQ(entriesFor({{10, 1}, {14, 1}}), std::pair(u8{2}, size_t{2 * 4}));
    // The length is one byte, so a run of 300 is split into 255 and 45.
    EXPECT_EQ(entriesFor({{100, 300}}), std::pair(u8{2}, size_t{3 + 255 + 3 + 45}));
    // Only bytes 7000 to 7003 are restored, since the game's part ends at 7004.
    EXPECT_EQ(entriesFor({{7000, 10}}), std::pair(u8{1}, size_t{3 + 4}));
    // More than 851 bytes do not fit.
    EXPECT_EQ(entriesFor({{0, 900}}).second, 0u);
}

TEST(SaveData, MalformedRestoreEntriesLeaveTheSaveAsWritten)
{
    SaveImage image{};
    std::ranges::copy(std::string_view("CRVH"), image.extension.tag.begin());
    image.extension.startKind = 1;
    image.extension.restoreCount = 1;
    std::span<u8> entry = image.extension.restoreEntries;
    // Offset 7000 with length 5 would reach byte 7004, one too far, so the entry is ignored as a
    // whole. Length 4 ends exactly at the limit and is applied.
    storeAt<u16>(entry, 0, 7000);
    entry[2] = 5; // past the game's part
    EXPECT_EQ(restoreSaveData(saveDataOf(image), true), saveDataOf(image));
    entry[2] = 4;
    entry[3] = 9;
    EXPECT_EQ(restoreSaveData(saveDataOf(image), true).bytes[7000], 9);
    image.extension.startKind = 0; // an ordinary game has nothing to restore
    EXPECT_EQ(restoreSaveData(saveDataOf(image), true), saveDataOf(image));
}

TEST(SaveData, TheExpansionIsKeptOnlyWhenItIsAtHand)
{
    GameState game = namedGame();
    game.expansionMode = ExpansionMode::Expansion;
    game.expansionName = std::string(64, 'x');
    // The start point's 7 goes into the story variable of the saved block, while the game's own
    // value there is still 0. The restore data has to keep that 0.
    SaveData save = saveDataFromGameState(game, {}, nameTables(), kLeadByte, StartPoint{5, 6, 7});
    EXPECT_EQ(expansionNameOfSave(save), game.expansionName);
    EXPECT_EQ(saveImageOf(save).blockTail.variables[kStoryVariable], 7); // the story value as the game resumes it

    Result<GameState> loaded = gameStateFromSave(save, {}, AcceptingGears{}, nameTables(), {}, true);
    EXPECT_EQ(loaded->variable(kStoryVariable), 0);
    EXPECT_EQ(loaded->expansionName, game.expansionName);
    // Without the expansion at hand the load falls back to the second disc, drops the name and
    // keeps the 7 that the plain block holds.
    loaded = gameStateFromSave(save, {}, AcceptingGears{}, nameTables(), {}, false);
    EXPECT_EQ(loaded->expansionMode, ExpansionMode::OriginalDisc2);
    EXPECT_EQ(loaded->expansionName, "");
    EXPECT_EQ(loaded->variable(kStoryVariable), 7);

    SaveImage unnamed = saveImageOf(save);
    unnamed.extension.expansionName = {};
    EXPECT_EQ(expansionNameOfSave(saveDataOf(unnamed)), "Disc 2 examples");
}

TEST(SaveData, ANameEndsBeforeACharacterThatTheGlyphMapLacks)
{
    GameState game = namedGame();
    // 0x77 has no glyph. The name is cut there rather than skipping the character, so the 0x42
    // after it is lost too and only 'A' remains.
    const std::array<u8, 4> name{0x41, 0x77, 0x42, 0};
    std::ranges::copy(name, game.name(0).begin());
    const SaveData save = saveDataFromGameState(game, {}, nameTables(), kLeadByte, std::nullopt);
    EXPECT_EQ(saveImageOf(save).names[0][0], 1);
    EXPECT_EQ(saveImageOf(save).names[0][1], 0);
    const Result<GameState> loaded = gameStateFromSave(save, {}, AcceptingGears{}, nameTables(), {}, true);
    ASSERT_OK(loaded);
    GameState named = *loaded;
    EXPECT_EQ(named.name(0)[0], 0x41);
    EXPECT_EQ(named.name(0)[1], 0);
}

TEST(SaveData, AnyGearByteThatAScriptCanSetLoadsBack)
{
    // 19 is the last real gear, 20 the first number past it and 254 far beyond. None may be
    // refused or changed on the way through.
    for (const u8 gearByte : {u8{19}, u8{20}, u8{254}}) {
        GameState game = namedGame();
        game.character(4).gear = gearByte;
        const SaveData save = saveDataFromGameState(game, {}, nameTables(), kLeadByte, std::nullopt);
        const Result<GameState> loaded =
            gameStateFromSave(save, {}, AcceptingGears{}, nameTables(), {true, true}, true);
        ASSERT_OK(loaded);
        EXPECT_EQ(loaded->character(4).gear, gearByte);
    }
}

TEST(SaveData, WhenAskedEachGearThatItsPilotRidesIsWorkedOutAgain)
{
    // Gear 9's pilot is character 0, gear 3's character 2 and gear 7's character 1; a number past the twenty gears
    // names character 4.
    struct Pilots final : SaveGearRules {
        bool applyFirstTablePart(GameState&, u32) const override { return true; }
        bool applySecondTablePart(GameState&, u32) const override { return true; }
        bool applyThirdTablePart(GameState&, u32) const override { return true; }
        // Notes the order of the calls. The method is const in the interface, hence the mutable
        // list.
        bool recomputeForPilot(GameState&, u32 gear) const override
        {
            worked.push_back(gear);
            return true;
        }
        std::optional<u8> pilotOf(u32 gear) const override
        {
            if (gear >= kGearCount)
                return u8{4};
            const std::map<u32, u8> pilots{{9, 0}, {3, 2}, {7, 1}};
            const auto pilot = pilots.find(gear);
            return pilot != pilots.end() ? std::optional(pilot->second) : std::nullopt;
        }
        mutable std::vector<u32> worked;
    };
    GameState game = namedGame();
    game.character(0).gear = 9;
    game.character(2).gear = 3;
    // Gear 7 belongs to character 1 but character 5 rides it, so it must not be worked out again.
    game.character(5).gear = 7;
    // Character 4 would count as gear 20's pilot, so only a check of the gear number keeps 20 out
    // of the list.
    game.character(4).gear = 20;
    const SaveData save = saveDataFromGameState(game, {}, nameTables(), kLeadByte, std::nullopt);
    std::vector<u32> everyGear(kGearCount);
    std::iota(everyGear.begin(), everyGear.end(), 0u);
    for (const bool asked : {false, true}) {
        Pilots pilots;
        // The second flag asks for the extra pass, and a new Pilots for each round starts with an
        // empty list.
        ASSERT_OK(gameStateFromSave(save, {}, pilots, nameTables(), {false, asked}, true));
        std::vector<u32> expected = everyGear;
        // The extra pass comes after all twenty gears and goes by character number: character 0's
        // gear 9, then character 2's gear 3.
        if (asked)
            expected.insert(expected.end(), {9, 3});
        EXPECT_EQ(pilots.worked, expected) << asked;
    }
}

TEST(SaveData, LoadingRefusesWhatTheGameCannotHold)
{
    GameState game = namedGame();
    SaveData save = saveDataFromGameState(game, {}, nameTables(), kLeadByte, std::nullopt);
    SaveImage badName = saveImageOf(save);
    badName.names[0][0] = 0x8000;
    EXPECT_EQ(gameStateFromSave(saveDataOf(badName), {}, AcceptingGears{}, nameTables(), {}, true).error(),
              "a name uses glyph 32768, which the glyph map lacks");
    AcceptingGears lacking;
    lacking.missingPartGear = 6;
    EXPECT_EQ(gameStateFromSave(save, {}, lacking, nameTables(), {}, true).error(),
              "the save's gear 6 is built of a part the game lacks");
}

TEST(SaveData, CardBlocksAndSlotFilesAreChecked)
{
    GameState game = namedGame();
    const SaveData save = saveDataFromGameState(game, {}, nameTables(), kLeadByte, std::nullopt);
    // A card block is a 256-byte header followed by the 7936 bytes of the save. The letter after
    // the name's digits is accepted, and so is the one byte added past the end.
    CardSave block{"BASLUS-08152T", Bytes(256)};
    block.bytes.insert(block.bytes.end(), save.bytes.begin(), save.bytes.end());
    block.bytes.push_back(1);
    EXPECT_EQ(*readSaveBlock(block), save);
    // Byte 300 is byte 44 of the save. Flipping its lowest bit moves the sum by one, so the
    // checksum no longer matches.
    block.bytes[300] ^= 1;
    EXPECT_EQ(readSaveBlock(block).error(), "the save BASLUS-08152T is damaged: its checksum does not hold");
    EXPECT_EQ(readSaveBlock({"BASLUS-0815", Bytes(8192)}).error(), "the save BASLUS-0815 is not one of this game's");
    // One byte fewer than 256 + 7936 = 8192.
    EXPECT_EQ(readSaveBlock({"BASLUS-08152", Bytes(8191)}).error(), "the save BASLUS-08152 is too short");
    EXPECT_EQ(checkSaveData(Bytes(8192)).error(), "a save's data is 7936 bytes, not 8192");
}

} // namespace
} // namespace corvath
