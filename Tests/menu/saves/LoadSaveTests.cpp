#include "Formats/MessageWriter.h"
#include "Support/Mutation.h"
#include "base/ByteReader.h"
#include "kernel/state/GameState.h"
#include "menu/base/TestModule.h"
#include "menu/saves/LoadSave.h"
#include "saves/data/SaveDataBuild.h"
#include "text/tables/KernelNameTables.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using test::ModuleParts;
using test::TestModule;

constexpr u8 kLeadByte = 0xFE;
constexpr size_t kDiscByteInSave = 3660 + (6612 - 5704);

struct LoadRig {
    LoadRig()
    {
        parts.services.text.nameTables = &names;
        // Part tables of zero entries, which every gear of a test game is built of.
        GearPartTables& tables = parts.files.gearParts;
        tables.firstTable.resize(24 * 256);
        tables.secondTable.resize(20 * 256);
        tables.thirdTable.resize(16 * 256);
        tables.fourthTable.resize(28 * 256);
        parts.services.postNotice = [this](std::string title, std::string text) {
            notices.emplace_back(std::move(title), std::move(text));
        };
    }

    /// A game of its own, saved as the save screen writes it.
    Bytes saveOf(GameState game, u16 disc = 0)
    {
        for (u32 k = 0; k < kCharacterCount; ++k)
            game.character(k).gear = kNoGear;
        const SaveData save = saveDataFromGameState(game, {3, disc}, names, kLeadByte, std::nullopt);
        return Bytes(save.bytes.begin(), save.bytes.end());
    }

    bool load(ByteSpan bytes)
    {
        TestModule module(parts.services);
        return loadSaveIntoGame(module, bytes);
    }

    KernelNameTables names = *parseKernelNameTables(sample::writeNameTables({}, {0x16, 0x41, 0x42}));
    ModuleParts parts;
    std::vector<std::pair<std::string, std::string>> notices;
};

GameState expansionGame()
{
    GameState game;
    game.frameCounter = 777;
    game.setMoney(4321);
    game.expansionMode = ExpansionMode::Expansion;
    game.expansionName = "Tides";
    return game;
}

TEST(LoadSave, PutsTheSaveInPlaceOfTheGame)
{
    LoadRig rig;
    rig.parts.game.setMoney(5);
    rig.parts.services.expansionChangesAnything = [](std::string_view name) { return name == "Tides"; };
    ASSERT_TRUE(rig.load(rig.saveOf(expansionGame())));
    EXPECT_EQ(rig.parts.game.money(), 4321u);
    EXPECT_EQ(rig.parts.game.frameCounter, 777u);
    EXPECT_EQ(rig.parts.game.expansionName, "Tides");
    EXPECT_TRUE(rig.notices.empty());
}

TEST(LoadSave, AMissingExpansionLoadsInTheOriginalDiscWithANotice)
{
    LoadRig rig;
    rig.parts.services.expansionChangesAnything = [](std::string_view) { return false; };
    ASSERT_TRUE(rig.load(rig.saveOf(expansionGame())));
    ASSERT_EQ(rig.notices.size(), 1u);
    EXPECT_EQ(rig.notices[0].first, "Expansion missing: original Disc 2.");
    EXPECT_EQ(rig.notices[0].second, "the save's Disc 2 expansion, Mods/Tides, is not there or is turned off: it goes "
                                     "on in the original Disc 2 where the expansion rejoins it");
    EXPECT_EQ(rig.parts.game.money(), 4321u);

    // A save of the console game names no expansion and brings no notice, whatever the answer.
    GameState plain;
    plain.setMoney(9);
    ASSERT_TRUE(rig.load(rig.saveOf(plain)));
    EXPECT_EQ(rig.parts.game.expansionName, "");
    EXPECT_EQ(rig.notices.size(), 1u);

    // With nobody to ask, every expansion is at hand.
    rig.parts.services.expansionChangesAnything = {};
    ASSERT_TRUE(rig.load(rig.saveOf(expansionGame())));
    EXPECT_EQ(rig.notices.size(), 1u);
}

TEST(LoadSave, RefusesDamagedSavesAndDiscsPastTheSecond)
{
    LoadRig rig;
    GameState current = expansionGame();
    current.expansionName = "Current";
    rig.parts.game = current;
    const auto unchanged = [&] {
        EXPECT_TRUE(std::ranges::equal(rig.parts.game.block(), current.block()));
        EXPECT_EQ(rig.parts.game.expansionName, "Current");
    };

    Bytes damaged = rig.saveOf(GameState{});
    damaged[100] ^= 1;
    EXPECT_FALSE(rig.load(damaged));
    EXPECT_FALSE(rig.load(ByteSpan(damaged).first(7935)));
    unchanged();

    // The disc byte is written as the save builder is told; a third disc the game cannot ask for.
    const Bytes secondDisc = rig.saveOf(GameState{}, 1);
    EXPECT_EQ(secondDisc[kDiscByteInSave], 1);
    const Bytes thirdDisc = rig.saveOf(GameState{}, 2);
    EXPECT_FALSE(rig.load(thirdDisc));
    unchanged();
    EXPECT_TRUE(rig.load(secondDisc));
    EXPECT_EQ(rig.parts.game.byte6612(), 1);
}

// Gear 0 is fitted with part 1 of the fourth table: a word 6 of 840, or 7 in 120ths, and a part of type 6 that gives
// its pilot 0x0400 once he has 0x1800. Every gear of the rig names character 0 as its pilot, so each later gear's
// recount masks 0x0400 off him again unless his own gear is counted last. The running game's gear 0 may take 1 before
// a penalty, the saved one 3: (7 - 1) / 2 = 3 and (7 - 3) / 2 = 2.
TEST(LoadSave, TheLoadFixesTakeTheSavedToleranceAndThePilotsOwnGear)
{
    constexpr u32 kPart = 1;
    constexpr u16 kGearAttacksBefore = 0x1800;
    constexpr u16 kGearAttacksWithPart = 0x1C00;
    struct Case {
        LoadFixes fixes;
        u8 penalty;
        u16 gearAttacks;
    };
    const Case cases[] = {
        {{false, false}, 3, kGearAttacksBefore},
        {{true, false}, 2, kGearAttacksBefore},
        // The pilot's own gear is counted again once its saved tolerance is in place.
        {{false, true}, 2, kGearAttacksWithPart},
        {{true, true}, 2, kGearAttacksWithPart},
    };

    LoadRig rig;
    Bytes& fourth = rig.parts.files.gearParts.fourthTable;
    const size_t part = 28 * kPart;
    fourth[part + 6] = 840 & 0xFF;
    fourth[part + 7] = 840 >> 8;
    fourth[part + 21] = 6;

    GameState saved;
    for (u32 k = 0; k < kCharacterCount; ++k)
        saved.character(k).gear = kNoGear;
    saved.character(0).gear = 0;
    saved.gear(0).fourthParts = {kPart, 0, 0};
    saved.gear(0).tolerance = 3;
    saved.sideRecord(0).learned(Learned::GearAttacks) = kGearAttacksBefore;
    const SaveData save = saveDataFromGameState(saved, {3, 0}, rig.names, kLeadByte, std::nullopt);
    const Bytes bytes(save.bytes.begin(), save.bytes.end());

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixes.penaltyFromSavedTolerance << c.fixes.daravuvadsFromGearInUse);
        rig.parts.game = GameState{};
        rig.parts.game.gear(0).tolerance = 1;
        rig.parts.services.loadFixes = c.fixes;
        ASSERT_TRUE(rig.load(bytes));
        const GearRecord& gear = rig.parts.game.gear(0);
        EXPECT_EQ(gear.totalOfWord6, 840);
        EXPECT_EQ(gear.tolerance, 3);
        EXPECT_EQ(gear.penalty, c.penalty);
        EXPECT_EQ(rig.parts.game.sideRecord(0).learned(Learned::GearAttacks), c.gearAttacks);
    }
}

TEST(LoadSave, DamagedSavesResealedLoadOrLeaveTheGameAlone)
{
    LoadRig rig;
    rig.parts.services.expansionChangesAnything = [](std::string_view) { return false; };
    const Bytes sound = rig.saveOf(expansionGame());
    const GameState before = rig.parts.game;
    test::forEachMutation(sound, [&](const Bytes& mutated) {
        Bytes resealed = mutated;
        if (resealed.size() == kSaveDataSize) {
            SaveData save;
            std::ranges::copy(resealed, save.bytes.begin());
            resealed.back() = sealSaveData(save).bytes.back();
        }
        rig.parts.game = before;
        if (rig.load(resealed))
            return true;
        EXPECT_TRUE(std::ranges::equal(rig.parts.game.block(), before.block()));
        return false;
    });
}

} // namespace
} // namespace corvath
