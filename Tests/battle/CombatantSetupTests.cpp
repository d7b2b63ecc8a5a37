/*
 * Builds a battle's fighters in three phases and checks what each leaves in the kernel. In these
 * tests phase 0 fills party members and their attack records, phase 1 gives fighters their places
 * and brings in the scene's enemies, and phase 2 prepares items, turn counters, command words and
 * first targets. The phases share the kernel and run in order, and a fault raised in one stops
 * those after it. SetupFixture supplies the game state, data file, scene and tables they read,
 * with values that reveal which record was used.
 */
#include "Support/Mutation.h"
#include "battle/data/BattleDataFile.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/data/BattleScene.h"
#include "battle/session/CombatantSetup.h"
#include "battle/session/CommandInput.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

#include <cstring>
#include <set>

namespace corvath {
namespace {

using ::testing::ElementsAre;
using testing::KernelFixture;

/// A game whose characters 0 to 10 have joined, a battle data file whose attack records carry their owner's
/// number in their first byte, and a scene of eight enemy kinds.
struct SetupFixture : KernelFixture {
    SetupFixture()
    {
        kernel.links.game = &game;
        kernel.links.tables = &tables;
        game.setJoinedCharacters(0x7FF);
        game.setAvailableCharacters(0x7FF);
        // Hit points are 100 plus the character's number, so a fighter's 105 identifies character
        // 5. Nobody has a gear until a test assigns one.
        for (u32 c = 0; c < kCharacterCount; ++c) {
            CharacterRecord& record = game.character(c);
            record.kind = static_cast<u8>(c);
            record.gear = kNoGear;
            record.stat(CharacterStat::Hp) = static_cast<u16>(100 + c);
            record.stat(CharacterStat::MaxHp) = 200;
            record.agility = 16;
        }
        data.characterAttacks.resize(11 * BattleDataFile::kCharacterRecordsSize);
        for (u32 c = 0; c < 11; ++c)
            data.characterAttacks[c * BattleDataFile::kCharacterRecordsSize] = static_cast<u8>(0xC0 + c);
        // Nineteen gears, 0 to 18, start their records with 0x60 plus their number, which keeps
        // them apart from the characters' 0xC0 and the enemies' 0xEE.
        data.gearAttacks.resize(19 * BattleDataFile::kGearRecordsSize);
        for (u32 g = 0; g < 19; ++g)
            data.gearAttacks[g * BattleDataFile::kGearRecordsSize] = static_cast<u8>(0x60 + g);
        data.enemyAttacks.assign(98 * 36, 0xEE);
        data.items.assign(480, 0x11);
        data.ammunitionElements.assign(48, 0x22);
        scene.bytes.assign(4000, 0);
        for (u32 kind = 0; kind < 8; ++kind) {
            scene.enemies[kind].hp = static_cast<u16>(1000 + kind);
            scene.enemies[kind].agility = 5;
            // Kind k's scripts start at 3000 + 16k. The four words copied there are entry offsets
            // counted from that start, and 0xFFFF marks an entry that is absent.
            scene.scriptOffsets[kind] = static_cast<u16>(3000 + 16 * kind);
            const u16 words[4] = {8, 20, 0xFFFF, 30};
            std::memcpy(&scene.bytes[3000 + 16 * kind], words, sizeof(words));
        }
        // Command j has the mask with bit j alone, so a command word can be read back as its own
        // number.
        for (u32 j = 0; j < 16; ++j)
            tables.commandMasks[j] = static_cast<u16>(1u << j);
        // All enemy slots start empty, and a test fills the ones it needs with enemy().
        kernel.setup.enemyKinds.fill(kNoEnemy);
    }

    void party(PartySlots slots) { game.setParty(slots); }
    void enemy(u32 k, u8 kind, u8 place, u8 flags = 0)
    {
        // `k` counts enemies from 0, while their fighters follow the three party slots: enemy k is
        // combatant 3 + k.
        kernel.setup.enemyKinds[k] = kind;
        kernel.setup.enemyPlaces[k] = place;
        kernel.setup.enemyFlags[k] = flags;
    }
    void phase(u32 n) { setupCombatants(kernel, n, data, scene); }
    void allPhases()
    {
        // The order matters, as later phases read what earlier ones stored. Tests that must change
        // a fighter in between call phase() themselves.
        for (u32 n = 0; n < 3; ++n)
            phase(n);
    }

    GameState game;
    BattleDataFile data{};
    BattleScene scene{};
    BattleProgramTables tables{};
};

TEST(CombatantSetup, MembersWhoHaveLeftAreSkippedAndTheOthersMoveUp)
{
    SetupFixture f;
    // Clears character 3's bit among the available ones while he stays joined. The party {3, 5, 1}
    // then closes up to 5 and 1, with 127 in the slot left over.
    f.game.setAvailableCharacters(0x7FF & ~(1u << 3));
    f.party({3, 5, 1});
    f.phase(0);
    EXPECT_THAT(f.kernel.party.characters, ElementsAre(5, 1, 127));
    EXPECT_EQ(f.kernel.combatants[0].hp, 105);
    EXPECT_EQ(f.kernel.combatants[1].hp, 101);
    EXPECT_EQ(f.kernel.attacks[attackRecordIndex(0, false, 0)].availability & 0xFF, 0xC5) << "his own attacks";
    EXPECT_EQ(f.kernel.attacks[attackRecordIndex(1, false, 0)].availability & 0xFF, 0xC1);
    // The enemy records were filled with 0xEE throughout, so both bytes of the word show it.
    EXPECT_EQ(f.kernel.attacks[attackRecordIndex(kFirstEnemySlot, false, 0)].availability, 0xEEEE);
    EXPECT_EQ(f.kernel.items.table[47][9], 0x11);
    EXPECT_EQ(f.kernel.items.ammunitionElements[0], 0x22);
}

TEST(CombatantSetup, AnEmptyPartyMakesNoRecords)
{
    SetupFixture f;
    f.party({255, 255, 255});
    f.phase(0);
    EXPECT_THAT(f.kernel.party.characters, ElementsAre(127, 127, 127));
    EXPECT_EQ(f.kernel.combatants[0].hp, 0);
    EXPECT_FALSE(f.kernel.failed());
}

TEST(CombatantSetup, AMemberWithoutAGearFightsWithGearZerosFields)
{
    SetupFixture f;
    // Gears 0 and 4 get different values so that the fallback to gear 0 can be told from a gear
    // the member owns.
    f.game.gear(0).maxHp = 777;
    f.game.gear(4).maxHp = 444;
    f.game.character(2).gear = 4;
    f.party({0, 2, 255});
    f.phase(0);
    EXPECT_EQ(f.kernel.combatants[0].gearNumber, kNoGear);
    EXPECT_EQ(f.kernel.combatants[0].gearMaxHp, 777u);
    // His gear attacks come from gear 0 as well: 0x60 + 0. The second member's come from gear 4:
    // 0x60 + 4 = 0x64.
    EXPECT_EQ(f.kernel.attacks[attackRecordIndex(0, true, 0)].availability & 0xFF, 0x60);
    EXPECT_EQ(f.kernel.combatants[1].gearNumber, 4);
    EXPECT_EQ(f.kernel.combatants[1].gearMaxHp, 444u);
    EXPECT_EQ(f.kernel.attacks[attackRecordIndex(1, true, 0)].availability & 0xFF, 0x64);
}

TEST(CombatantSetup, TheSeventhCharacterIsHisOwnGear)
{
    // Gear hit points 50 times his own; the gear's move flags take 0x3C4, and 0x13C4 when bit 5 of his byte 131
    // (0x2000 of the word at 130) is set.
    for (const bool bit : {false, true}) {
        SetupFixture f;
        f.party({7, 255, 255});
        f.phase(0);
        Combatant& seven = f.kernel.combatants[0];
        // Set after phase 0 has filled the fighter and before the stats are derived again, so that
        // the bit is there when the gear's flags are worked out.
        seven.immune2 = bit ? 0x2000 : 0;
        seven.gearImmune = 0;
        deriveMemberStats(f.kernel);
        // Character 7 has 107 of 200 hit points, which gives his gear 5350 of 10000.
        EXPECT_EQ(seven.gearHp, 107u * 50) << bit;
        EXPECT_EQ(seven.gearMaxHp, 200u * 50) << bit;
        EXPECT_EQ(seven.gearImmune, bit ? 0x13C4 : 0x03C4);
    }
}

TEST(CombatantSetup, BadCharactersAndGearsStopTheRules)
{
    {
        SetupFixture f;
        f.kernel.setup.flags = BattleFlag::FixedCompanions;
        // Characters run from 0 to 10, so 11 is the first number past the attack records.
        f.party({11, 255, 255});
        f.phase(0);
        EXPECT_EQ(f.kernel.fault, RulesFault::CharacterOrGearPastTable);
    }
    {
        SetupFixture f;
        // Gears run from 0 to 18, so 19 is the first number past the gear records.
        f.game.character(1).gear = 19;
        f.party({1, 255, 255});
        f.phase(0);
        EXPECT_EQ(f.kernel.fault, RulesFault::CharacterOrGearPastTable);
        f.phase(1);
        EXPECT_EQ(f.kernel.places[0].id, 0) << "no phase runs after a fault";
    }
}

TEST(CombatantSetup, AStandInPlaysTheOthersPerformances)
{
    SetupFixture f;
    f.game.characterForms.nineAsTwo = true;
    // Attack 5 of each: the stand-in's replaces performance 40, the one he stands for plays 90.
    auto mark = [&](u32 character, u32 k, u8 first) {
        // Attack records are 36 bytes long, so attack 5 starts 180 bytes into its character's
        // block. Its first byte is the performance.
        const u32 at = character * BattleDataFile::kCharacterRecordsSize + k * 36;
        f.data.characterAttacks[at] = first;
        f.data.characterAttacks[at + 8] = 1;
    };
    mark(9, 5, 40);
    mark(2, 5, 90);
    f.party({9, 4, 255});
    f.phase(0);
    const PerformanceRemap& remap = f.kernel.remaps[0];
    ASSERT_TRUE(remap.present);
    EXPECT_EQ(remap.entries[40], 90);
    // A performance that no marked attack replaces maps to itself.
    EXPECT_EQ(remap.entries[6], 6);
    // Character 4 stands in for nobody, so his slot gets no remap.
    EXPECT_FALSE(f.kernel.remaps[1].present);
}

TEST(CombatantSetup, FixedCompanionsAllRide)
{
    SetupFixture f;
    f.kernel.setup.flags = BattleFlag::FixedCompanions;
    // The top bit of 0x83 is dropped, leaving character 3. The other two slots become character 10
    // whatever the party held, here 5 and 6.
    f.party({0x83, 5, 6});
    // This gear must not be used: the companion in slot 1 rides gear 17 instead.
    f.game.character(10).gear = 2;
    f.phase(0);
    EXPECT_THAT(f.kernel.party.characters, ElementsAre(3, 10, 10));
    EXPECT_EQ(f.kernel.combatants[1].gearNumber, 17);
    f.phase(1);
    for (u32 s = 0; s < 3; ++s) {
        EXPECT_EQ(f.kernel.places[s].inGear, 1) << s;
        EXPECT_EQ(f.kernel.places[s].position, s) << "in a gear each stands at its own slot";
        EXPECT_TRUE(f.kernel.combatants[s].presence.has(Presence::InGear));
    }
    // Character 10's own record holds 110 hit points, so the companion's 100 does not come from
    // it.
    EXPECT_EQ(f.kernel.combatants[1].hp, 100);
    EXPECT_EQ(f.kernel.combatants[2].commandFlags, 0x1FBF);
}

TEST(CombatantSetup, EnemiesSharingAPositionCountOnThroughItsWords)
{
    SetupFixture f;
    StageLayout& layout = f.kernel.stageLayout;
    // Enemies on foot start at the second group of three, 0x204, and go on to 0x207. A fifth on
    // the same position runs over into the next position's first word, 0x300. The 0x301 after it
    // would go to a sixth.
    layout.positions[2] = {0x200, {0x201, 0x202, 0x203}, {0x204, 0x205, 0x206}, 0x207};
    layout.positions[3].word = 0x300;
    layout.positions[3].party[0] = 0x301;
    layout.gearPositions[4] = {0x410, 0x411};
    f.party({255, 255, 255});
    for (u32 k = 0; k < 5; ++k)
        f.enemy(k, static_cast<u8>(k), 2);
    // The top bit of the kind puts this enemy in a gear. He is placed by gearPositions[4], whose
    // second word 0x411 he takes, and is counted in the occupancy entries from 24 on instead of
    // those from 8 on.
    f.enemy(5, 5 | 0x80, 4);
    f.phase(0);
    f.phase(1);
    const u32 expected[] = {0x204, 0x205, 0x206, 0x207, 0x300};
    for (u32 k = 0; k < 5; ++k) {
        // The occupant number is the order of arrival at the position, from 0 to 4 here, and it
        // picks the placement word.
        EXPECT_EQ(f.kernel.places[3 + k].occupant, k) << k;
        EXPECT_EQ(f.kernel.places[3 + k].placement, expected[k]) << k;
    }
    EXPECT_EQ(f.kernel.occupancy.entries[8 + 2].count, 5);
    // One bit for each of the enemies 0 to 4: 0x1F.
    EXPECT_EQ(f.kernel.occupancy.entries[8 + 2].occupants, 0x1F);
    EXPECT_EQ(f.kernel.places[8].occupant, 0);
    EXPECT_EQ(f.kernel.places[8].placement, 0x411u);
    EXPECT_EQ(f.kernel.occupancy.entries[24 + 4].count, 1);
    EXPECT_EQ(f.kernel.states[8].gearState, CombatantState::InGear);
}

TEST(CombatantSetup, EnemiesComeFromTheScene)
{
    SetupFixture f;
    f.party({1, 255, 255});
    // The flag byte holds two things that are stored apart: 0x80 becomes `hidden` and the low bit
    // becomes `enemyFlag`.
    f.enemy(0, 3, 1, 0x81);
    f.enemy(1, kNoEnemy, 0);
    f.phase(0);
    f.phase(1);
    EXPECT_EQ(f.kernel.combatants[3].hp, 1003);
    EXPECT_EQ(f.kernel.places[3].hidden, 0x80);
    EXPECT_EQ(f.kernel.places[3].enemyFlag, 1);
    EXPECT_EQ(f.kernel.present[3], 1);
    EXPECT_EQ(f.kernel.present[4], 0);
    EXPECT_EQ(f.kernel.enemyScripts.kindPlusOne[0], 4);
    // An empty slot is also stored plus one, so its 127 reads as 128, while kind 3 reads as 4.
    EXPECT_EQ(f.kernel.enemyScripts.kindPlusOne[1], 128);
    const ScriptBank& bank = f.kernel.enemyScripts.banks[0];
    // Kind 3's scripts start at 3000 + 16 * 3 = 3048. The bank stores entries with that start
    // already added, so they index the scene's bytes directly.
    EXPECT_EQ(bank.entries[0], 3048u + 8);
    EXPECT_EQ(bank.entries[1], 3048u + 20);
    EXPECT_EQ(bank.entries[3], 3048u + 30);
    // Entry 2 was 0xFFFF, so it is reported absent. Entry 3, offset 30, is reported present.
    EXPECT_EQ(f.kernel.enemyScripts.hasEntry2[0], 0);
    EXPECT_EQ(f.kernel.enemyScripts.hasEntry3[0], 1);
}

TEST(CombatantSetup, PlacesAndKindsPastTheirTablesStopTheRules)
{
    {
        SetupFixture f;
        f.party({255, 255, 255});
        f.enemy(0, 2, 8);
        f.phase(0);
        f.phase(1);
        EXPECT_EQ(f.kernel.fault, RulesFault::PlacePastStage);
    }
    {
        SetupFixture f;
        f.party({255, 255, 255});
        // The scene's kinds are 0 to 7, so 8 is the first past them. The place, 1, is valid, which
        // leaves the kind as the cause of the fault.
        f.enemy(2, 8, 1);
        f.phase(0);
        f.phase(1);
        EXPECT_EQ(f.kernel.fault, RulesFault::EnemyKindPastScene);
    }
}

TEST(CombatantSetup, MembersTakeTheirBonusesOnce)
{
    SetupFixture f;
    CharacterRecord& record = f.game.character(2);
    record.stat(CharacterStat::Hp) = 480;
    record.stat(CharacterStat::MaxHp) = 500;
    record.stat(CharacterStat::Ep) = 90;
    record.stat(CharacterStat::MaxEp) = 95;
    record.attack = 30;
    record.weapon.power = 7;
    record.agility = 14;
    record.hit = 40;
    record.bonuses = {.attack = 5, .agility = 4, .hit = 2};
    // The shares are taken from the maximum, not from what is left: 500 / 10 = 50 turns 480 into
    // 530 and 500 into 550. A fifth of 95 EP is 19, which would give 109 and 114, both cut to 99.
    record.effectAmounts = {2, 4}; // A tenth more hit points, a fifth more EP.
    f.party({2, 255, 255});
    f.phase(0);
    f.phase(1);
    const Combatant& c = f.kernel.combatants[0];
    // The base value is 30 + 7 = 37 without the bonus, while the fighter's attackBase below is 30
    // + 5 = 35 without the weapon.
    EXPECT_EQ(f.kernel.baseStats[0].attack, 37) << "attack and weapon, before the bonus";
    EXPECT_EQ(c.attackBase, 35);
    // 14 + 4 would be 18, so the cap shows.
    EXPECT_EQ(c.agility, 16) << "at most 16 in battle";
    EXPECT_EQ(c.hitValue, 42);
    EXPECT_EQ(c.hp, 530);
    EXPECT_EQ(c.maxHp, 550);
    EXPECT_EQ(c.ep, 99) << "EP stop at 99";
    EXPECT_EQ(c.maxEp, 99);
    EXPECT_EQ(c.battleByte344, 5);
    EXPECT_EQ(f.kernel.party.presentCount, 1);
}

TEST(CombatantSetup, ACharacterNumberPastFiftyStopsTheRules)
{
    SetupFixture f;
    // The number that is checked is the `kind` in the record. The party slot itself names
    // character 1, which is valid.
    f.game.character(1).kind = 51;
    f.party({1, 255, 255});
    f.phase(0);
    f.phase(1);
    EXPECT_EQ(f.kernel.fault, RulesFault::ReadPastTable);
}

// The item table's 48 records are items 0 to 47, so a 48 in the inventory has no record to use and stays out of the
// list, where choosing it would stop the battle.
TEST(CombatantSetup, TheBattlesItemsAreTheInventorysUpTo47)
{
    SetupFixture f;
    // These spans view the game state itself, so the checks below on `ids` and `counts` see what
    // the setup writes back into the inventory.
    std::span<u8> ids = f.game.inventoryItems(InventoryKind::Items);
    std::span<u8> counts = f.game.inventoryCounts(InventoryKind::Items);
    std::ranges::fill(ids, kNoItem);
    // Pairs of item and count. 150 tests the cap, 0 an entry that is used up, and 47 and 48 the
    // two sides of the item table's end.
    const std::pair<u8, u8> held[] = {{5, 150}, {9, 0}, {47, 2}, {48, 3}, {12, 4}};
    for (size_t i = 0; i < std::size(held); ++i) {
        ids[i] = held[i].first;
        counts[i] = held[i].second;
    }
    f.game.inventoryItems(InventoryKind::Weapons)[3] = 60;
    f.game.inventoryCounts(InventoryKind::Weapons)[3] = 120;
    f.party({1, 255, 255});
    f.allPhases();
    EXPECT_EQ(counts[0], 99);
    EXPECT_EQ(ids[1], 0) << "a count of 0 empties its entry to item 0";
    EXPECT_EQ(ids[7], 0) << "and one of the game state's 255s with it";
    // The kept items close up in inventory order: 9 has no count and 48 no record, so 12 follows
    // 47.
    EXPECT_THAT(std::span(f.kernel.items.ids).first(4), ElementsAre(5, 47, 12, 0)) << "item 48 would stop the battle";
    EXPECT_THAT(std::span(f.kernel.items.counts).first(3), ElementsAre(99, 2, 4));
    EXPECT_EQ(f.kernel.items.idsCopy, f.kernel.items.ids);
    EXPECT_EQ(f.kernel.items.secondIds[0], 60);
    EXPECT_EQ(f.kernel.items.secondCounts[0], 120) << "only the first kind's counts stop at 99";
    EXPECT_EQ(f.game.inventoryCounts(InventoryKind::Weapons)[3], 120);
}

TEST(CombatantSetup, EveryoneIsDrawnOnceIntoTheRandomOrder)
{
    SetupFixture f;
    f.party({1, 255, 255});
    f.allPhases();
    const auto& order = f.kernel.clock.randomOrder;
    // Eleven different values with a maximum of 10 can only be the numbers 0 to 10, once each. The
    // draw covers all three party and eight enemy slots, though a single member is present here.
    EXPECT_EQ(std::set<u8>(order.begin(), order.begin() + 11).size(), 11u);
    EXPECT_EQ(*std::max_element(order.begin(), order.begin() + 11), 10);
    EXPECT_EQ(order[11], 0);
}

TEST(CombatantSetup, FirstTurnsFollowAgility)
{
    SetupFixture f;
    f.game.character(1).agility = 16;
    f.game.character(2).agility = 1;
    f.party({1, 2, 255});
    f.enemy(0, 0, 0);
    f.enemy(1, 1, 0);
    f.scene.enemies[1].guardFlags = 0x0200; // Acts first.
    f.allPhases();
    const auto& counters = f.kernel.clock.counters;
    const auto& armed = f.kernel.clock.armedCounters;
    // Agility 16 at cost 0 waits 25 less 0 to 7, agility 1 waits 160 less 0 to 7, agility 5 of an enemy 169 -
    // 45 less 0 to 7; the one that acts first takes 1, and everyone moves down so that it stays 1.
    EXPECT_GE(armed[0], 18);
    EXPECT_LE(armed[0], 25);
    EXPECT_GE(armed[1], 153);
    EXPECT_LE(armed[1], 160);
    EXPECT_GE(armed[3], 117);
    EXPECT_LE(armed[3], 124);
    EXPECT_EQ(armed[4], 1);
    EXPECT_EQ(counters[4], 1);
    // The shortest wait is already 1, so moving everyone down takes nothing off and the counter
    // equals the armed value.
    EXPECT_EQ(counters[0], armed[0]);
    EXPECT_EQ(counters[5], 0xFF) << "absent fighters are left out";
}

TEST(CombatantSetup, CommandWordsAreTheMasksTheMemberHas)
{
    SetupFixture f;
    f.game.character(2).gear = 3;
    f.kernel.setup.flags = BattleFlag::ForceCommand15;
    f.party({1, 2, 255});
    f.phase(0);
    f.phase(1);
    // Replaced between phases 1 and 2 because phase 2 builds the command words from these flags.
    // 0x00F3 has bits 0, 1 and 4 to 7, so word 2 is 0 and word 4 is 0x10.
    f.kernel.combatants[0].commandFlags = 0x00F3;
    f.kernel.combatants[1].commandFlags = 0x0001;
    f.phase(2);
    const CommandWords& first = f.kernel.input.commandWords[0];
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[2], 0);
    EXPECT_EQ(first[4], 0x10);
    EXPECT_EQ(first[14], 0x4000) << "a member without a gear has command 14";
    EXPECT_EQ(first[15], 0x8000);
    // 0x00F3 with 0x4000 for command 14 and 0x8000 for the forced command 15. The second member
    // has gear 3, so his word 14 stays 0.
    EXPECT_EQ(f.kernel.combatants[0].commandFlags, 0xC0F3);
    EXPECT_EQ(f.kernel.input.commandWords[1][14], 0);
}

// The gunner's two rounds come into his record from his own record's bytes 111 and 114 and his gear's bytes 4 and 7;
// the ring locks the attack (word 0 or 2) whose round has no charge left, on foot or in the gear.
TEST(CombatantSetup, TheGunnersRingLocksTheAttackWhoseLoadedRoundIsSpent)
{
    constexpr u8 kGunner = 4, kGear = 6;
    for (const bool inGear : {false, true}) {
        SetupFixture f;
        CharacterRecord& gunner = f.game.character(kGunner);
        gunner.gear = kGear;
        gunner.firstPairedWeaponIndex = 60;
        gunner.secondPairedWeaponIndex = 61;
        f.game.gear(kGear).extraItemA = 10;
        f.game.gear(kGear).extraItemC = 12;
        // The spent rounds are opposite: the first one on foot and the second one in the gear. A
        // lock taken from the wrong pair would therefore fall on the wrong attack.
        f.game.setAmmunitionCharge(false, 60, 0);
        f.game.setAmmunitionCharge(false, 61, 100);
        f.game.setAmmunitionCharge(true, 10, 100);
        f.game.setAmmunitionCharge(true, 12, 0);
        f.party({kGunner, 255, 255});
        f.phase(0);
        Combatant& fighter = f.kernel.combatants[0];
        EXPECT_EQ(fighter.ammoItemA, 60);
        EXPECT_EQ(fighter.ammoItemB, 61);
        EXPECT_EQ(fighter.gearAmmoA, 10);
        EXPECT_EQ(fighter.gearAmmoB, 12);
        fighter.presence.set(Presence::InGear, inGear);
        startCommandInput(f.kernel, 0);
        f.kernel.input.hudReadiness[0] = 1;
        stepCommandInput(f.kernel, MenuInput::None);
        ASSERT_FALSE(f.kernel.failed()) << inGear;
        const CommandWords& words = f.kernel.input.commandWords[0];
        // A word that is not 0 locks its attack. On foot round 60 is empty, which locks word 0. In
        // the gear round 12 is empty, which locks word 2 with its mask 4.
        EXPECT_EQ(words[0], inGear ? 0 : 1) << inGear;
        EXPECT_EQ(words[2], inGear ? 4 : 0) << inGear;
    }
}

TEST(CombatantSetup, FirstTargetsAreTheWeakestWithinReach)
{
    SetupFixture f;
    f.party({1, 255, 255});
    f.kernel.setup.partyPlaces = {2, 0, 0};
    f.enemy(0, 0, 5);
    f.enemy(1, 1, 2);
    f.enemy(2, 2, 2);
    f.scene.enemies[1].hp = 30;
    f.scene.enemies[2].hp = 20;
    f.allPhases();
    // Slot 5 is enemy 2, with 20 hit points on the member's position 2. Enemy 1 there has 30, and
    // enemy 0 stands elsewhere.
    EXPECT_EQ(f.kernel.input.firstTargets[0], 5) << "the weakest on his own position";
    EXPECT_EQ(f.kernel.input.firstTargets[3], 0);
    EXPECT_EQ(f.kernel.targets.count, 1);
}

TEST(CombatantSetup, DamagedSetupsAndScenesStopOrPlayOn)
{
    // A request's 32 setup bytes, the game's party and their gears' bytes, and one enemy kind's 368 bytes.
    Bytes sound = {0, 0, 0, 0, 1, 2, 3, 0, 0, 1, 2, 127, 127, 127, 127, 127, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 5};
    sound.resize(32, 0);
    for (const u8 byte : {0, 1, 2, 255, 3, 255})
        sound.push_back(byte);
    Bytes enemy(kGameCombatantSize, 0);
    // Offset 76 is the low byte of the hit points and offset 90 the agility, so the sound enemy
    // has 50 and 9.
    enemy[76] = 50;
    enemy[90] = 9;
    sound.insert(sound.end(), enemy.begin(), enemy.end());
    const auto read = [](const Bytes& bytes) {
        SetupFixture f;
        Bytes padded = bytes;
        // A damaged input may be shorter than the sound one. Padding it with zeros to the full
        // length keeps the fixed offsets below, up to the enemy at 38, inside the buffer.
        padded.resize(32 + 6 + kGameCombatantSize, 0);
        std::array<u8, 32> request;
        std::copy_n(padded.begin(), 32, request.begin());
        f.kernel.setup = BattleSetupFields::fromRequest(request);
        f.party({padded[32], padded[33], padded[34]});
        for (u32 s = 0; s < 3; ++s)
            f.game.character(s).gear = padded[35 + s];
        const Combatant kind = unpackCombatant(ByteSpan(padded).subspan(38));
        f.scene.enemies.fill(kind);
        f.allPhases();
        return !f.kernel.failed();
    };
    // The undamaged bytes must set up without a fault, or the damaged ones would be varied from a
    // sample that already fails.
    ASSERT_TRUE(read(sound));
    test::forEachMutation(sound, read);
}

} // namespace
} // namespace corvath
