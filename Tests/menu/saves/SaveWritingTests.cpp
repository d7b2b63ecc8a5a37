/*
 * Writes a small running game into save slots, then inspects the files at fixed offsets or loads
 * them back. Every test goes through WriteRig, whose services carry the save folder, the disc
 * number and the expansion's way back; tests change these between writes to change what lands in
 * the file. A load replaces the same game that was written, so tests keep a copy of it and alter
 * the running one first.
 */
#include "Formats/MessageWriter.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/ByteReader.h"
#include "kernel/state/GameState.h"
#include "kernel/state/StateBlock.h"
#include "mapmods/documents/WayBackDocument.h"
#include "menu/base/TestModule.h"
#include "menu/saves/LoadSave.h"
#include "menu/saves/SaveWriting.h"
#include "saves/folder/SaveFolder.h"
#include "text/tables/KernelNameTables.h"

#include <gtest/gtest.h>

#include <numeric>

namespace corvath {
namespace {

namespace fs = std::filesystem;
using test::ModuleParts;
using test::TemporaryFolder;
using test::TestModule;

// The services point at names and folder inside this object, so a rig has to stay where it was
// built; a copy would still point into the first one.
struct WriteRig {
    WriteRig()
    {
        parts.services.text.nameTables = &names;
        parts.services.saveStore = &folder;
        parts.services.discNumber = 1;
        // Each table gets 256 zeroed entries, of 24, 20, 16 and 28 bytes, so that the gear recount
        // of a load has parts to look up.
        GearPartTables& tables = parts.files.gearParts;
        tables.firstTable.resize(24 * 256);
        tables.secondTable.resize(20 * 256);
        tables.thirdTable.resize(16 * 256);
        tables.fourthTable.resize(28 * 256);
        GameState& game = parts.game;
        for (u32 k = 0; k < kCharacterCount; ++k)
            game.character(k).gear = kNoGear;
        game.setParty({0, 3, kNoCharacter});
        // Bits 0 and 3, the same two characters as in the party.
        game.setJoinedCharacters(0b1001);
        game.setAvailableCharacters(0b1001);
        game.character(3).stat(CharacterStat::Hp) = 250;
        game.setMoney(98765);
        // One hour and two minutes at 60 frames a second.
        game.frameCounter = 216000 + 3600 * 2;
        game.setVariable(kStoryVariable, 12);
    }

    Outcome write(u32 slot, bool forNextDisc = false)
    {
        TestModule module(parts.services);
        return writeSaveIntoSlot(module, slot, forNextDisc);
    }

    bool load(ByteSpan bytes)
    {
        TestModule module(parts.services);
        return loadSaveIntoGame(module, bytes);
    }

    KernelNameTables names = *parseKernelNameTables(sample::writeNameTables({}, {0x16, 0x41, 0x42}));
    // Declared before folder, which is built from its path; members are made in the order they are
    // declared.
    TemporaryFolder temporary;
    SaveFolder folder{temporary.path()};
    ModuleParts parts;
};

// Adds up everything but the last byte, which holds the seal, and keeps the low eight bits: 0xFF +
// 0x02 gives 0x01. The bytes must not be empty.
u8 sumOfBytes(const Bytes& bytes)
{
    return static_cast<u8>(std::accumulate(bytes.begin(), bytes.end() - 1, 0u));
}

TEST(SaveWriting, SlotOneHundredNineteenIsTheLastOfCardEight)
{
    WriteRig rig;
    ASSERT_OK(rig.write(119));
    // 119 = 7 * 15 + 14, and both names count from 1: card 8, save 15. Byte 35 keeps the 14.
    const Bytes file = test::readBytes(rig.temporary / "Card8/No15.sav");
    ASSERT_EQ(file.size(), 7936u);
    EXPECT_EQ(file.back(), sumOfBytes(file));
    EXPECT_EQ(file[35], 14);
    EXPECT_EQ(test::readText(rig.temporary / "LastSaved.txt"), "120");

    // Loading it back from a game that has moved on gives the state that was saved, byte for byte.
    const GameState saved = rig.parts.game;
    rig.parts.game.setMoney(1);
    rig.parts.game.frameCounter = 5;
    ASSERT_TRUE(rig.load(file));
    EXPECT_TRUE(std::ranges::equal(rig.parts.game.block(), saved.block()));
    EXPECT_EQ(rig.parts.game.frameCounter, saved.frameCounter);
}

TEST(SaveWriting, AClearedSaveCarriesItsOwnBlockAndReloadsExactly)
{
    WriteRig rig;
    rig.parts.game.startKind = StartKind::Cleared;
    rig.parts.game.setParty({1, 0, 3});
    rig.parts.game.setJoinedCharacters(0b1011);
    rig.parts.game.setAvailableCharacters(0b1011);
    ASSERT_OK(rig.write(4));
    const Bytes file = test::readBytes(rig.temporary / "Card1/No05.sav");
    EXPECT_EQ(asText(ByteSpan(file).subspan(7004, 4)), "CRVH");
    EXPECT_EQ(file[7930], 1);

    const GameState saved = rig.parts.game;
    // A blank game makes sure that the start kind and the third party member can only come from
    // the file.
    rig.parts.game = GameState{};
    ASSERT_TRUE(rig.load(file));
    EXPECT_TRUE(std::ranges::equal(rig.parts.game.block(), saved.block()));
    EXPECT_EQ(rig.parts.game.startKind, StartKind::Cleared);
}

TEST(SaveWriting, AnExpansionsSaveCarriesTheStoryWhereTheDiscsOwnTakesItUp)
{
    // The save holds the state block's tail from byte 3660, and the story variable is the first of
    // the variables there.
    constexpr size_t kStoryByte = 3660 + offsetof(StateBlockTail, variables);
    // Story 12 lies between 10 and 20, so the file gets the row's 7.
    const std::vector<WayBackRow> rows = {{10, 20, StartPoint{1, 0, 7}}};
    WriteRig rig;
    rig.parts.game.expansionMode = ExpansionMode::Expansion;
    rig.parts.game.expansionName = "Lamplight";
    rig.parts.services.expansionWayBack = &rows;
    ASSERT_OK(rig.write(0));
    EXPECT_EQ(loadAt<u16>(test::readBytes(rig.temporary / "Card1/No01.sav"), kStoryByte), 7);

    // Without rows the story is written as it is. Finding 12 here also shows that the first write
    // put its 7 in the file alone and not in the running game.
    rig.parts.services.expansionWayBack = nullptr;
    ASSERT_OK(rig.write(1));
    EXPECT_EQ(loadAt<u16>(test::readBytes(rig.temporary / "Card1/No02.sav"), kStoryByte), 12);
}

TEST(SaveWriting, RecordsTheDiscToResumeOn)
{
    // The tail begins at state byte 5704, so state byte 6612 lands at 3660 + 908 = 4568.
    constexpr size_t kDiscByte = 3660 + (6612 - 5704);
    WriteRig rig;
    rig.parts.services.discNumber = 2;
    ASSERT_OK(rig.write(0));
    // The byte counts discs from 0, so disc 2 is stored as 1. A save made for the next disc on
    // disc 1 stores the same 1.
    EXPECT_EQ(test::readBytes(rig.temporary / "Card1/No01.sav")[kDiscByte], 1);
    rig.parts.services.discNumber = 1;
    ASSERT_OK(rig.write(0));
    EXPECT_EQ(test::readBytes(rig.temporary / "Card1/No01.sav")[kDiscByte], 0);
    ASSERT_OK(rig.write(0, true));
    EXPECT_EQ(test::readBytes(rig.temporary / "Card1/No01.sav")[kDiscByte], 1);

    rig.parts.services.saveStore = nullptr;
    EXPECT_EQ(rig.write(0).error(), "the game has no save folder");
    // Slot 120 is one past the end, and the message counts from 1. A new rig is used because this
    // one has just lost its folder.
    EXPECT_EQ(WriteRig().write(120).error(), "slot 121 is past the save folder's last");
}

TEST(SaveWriting, AFailedWriteSaysWhyAndThatTheEarlierSaveIsKept)
{
    WriteRig rig;
    ASSERT_OK(rig.write(1));
    const Bytes earlier = test::readBytes(rig.temporary / "Card1/No02.sav");
    // Something that is no file, and cannot be taken away, stands at the name the save is written under first.
    std::filesystem::create_directories(rig.temporary / "Card1/No02.sav.new/inside");
    // With other money a write that went through would change the file, so equal bytes below prove
    // that the earlier save was kept.
    rig.parts.game.setMoney(1);
    const fs::path save = rig.temporary / "Card1/No02.sav";
    EXPECT_EQ(rig.write(1).error(),
              concat("the file ", save, ".new cannot be written: File exists; the earlier ", save, " is kept"));
    EXPECT_EQ(test::readBytes(save), earlier);
}

} // namespace
} // namespace corvath
