/*
 * Builds small part tables and game states in memory, runs the gear part functions on them and
 * checks what they write. The helpers lay records end to end as raw bytes, so a part number stored
 * in a gear picks an entry by its place in the table. The first test reads the tables from packed
 * sections, while the later ones fill tables directly and pass them on with a GameState. Results
 * land in the gear's record and, for the fourth table, in the pilot's side record too. Several
 * tests compare the whole state block after a refused call, because a failure must leave nothing
 * half written.
 */
#include "Formats/LzssPacker.h"
#include "Support/Results.h"
#include "gears/pilots/GearPartTables.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

#include <bit>
#include <functional>

namespace corvath::test {

namespace {

constexpr u32 kGear = 3;
constexpr u32 kPilot = 4;

/// Three fourth-table parts for gear 3, entries 0 to 2, each filled by `fill`.
GearPartTables fourthParts(std::initializer_list<std::function<void(FourthTablePart&)>> fills)
{
    GearPartTables tables;
    for (const auto& fill : fills) {
        // A fill that does nothing still appends a default part, so the entry numbers of the parts
        // after it stay in step.
        FourthTablePart part{};
        fill(part);
        const auto bytes = std::bit_cast<std::array<u8, sizeof part>>(part);
        tables.fourthTable.insert(tables.fourthTable.end(), bytes.begin(), bytes.end());
    }
    return tables;
}

template <typename Record>
Bytes tableOf(std::initializer_list<Record> records)
{
    Bytes table;
    for (const Record& record : records) {
        const auto bytes = std::bit_cast<std::array<u8, sizeof record>>(record);
        table.insert(table.end(), bytes.begin(), bytes.end());
    }
    return table;
}

/// Gear 3 with parts 0, 1 and 2.
GameState gearWithParts()
{
    GameState game;
    game.gear(kGear).fourthParts = {0, 1, 2};
    return game;
}

} // namespace

TEST(GearPartTables, AreReadFromTheMenusDataAndItsPilotList)
{
    std::vector<Bytes> sections(16);
    // The sixteen empty sections come first, so the four packed tables become sections 16 to 19.
    // Each has its own fill byte, 1 to 4, which exposes a table read from the wrong section.
    for (const auto& [size, fill] : {std::pair(48, 1), {40, 2}, {32, 3}, {56, 4}})
        sections.push_back(sample::packLzss(Bytes(size, static_cast<u8>(fill))));
    const Bytes data = sample::writeSectionedFile(sections);
    // The size is 149'512 + 20, so the program ends right after the twenty pilot bytes and index
    // 19 is its very last byte.
    Bytes program(149'532, 0);
    program[149'512 + 19] = 50;
    const GearPartTables tables = readGearPartTables(data, program).value();
    EXPECT_EQ(tables.firstTableEntry(1)->hp, 0x01010101U);
    // The 48 bytes hold entries 0 and 1, so asking for entry 2 gives nothing instead of reading
    // past the table.
    EXPECT_FALSE(tables.firstTableEntry(2));
    EXPECT_EQ(tables.secondTableEntry(1)->carried0[0], 2);
    EXPECT_FALSE(tables.thirdTableEntry(2));
    EXPECT_EQ(tables.fourthTableEntry(1)->byte27, 4);
    EXPECT_EQ(tables.pilots[19], 50);

    // Pilot 50 was accepted above and 51 is refused, which fixes the highest number a gear may
    // name.
    program[149'512 + 7] = 51;
    EXPECT_EQ(readGearPartTables(data, program).error(), "gear pilot 51 has no record in the game state");
    // The bad pilot is still at index 7, yet the error is now about the length: the size is
    // checked before the pilots are.
    program.pop_back();
    EXPECT_EQ(readGearPartTables(data, program).error(), "the menu program is too short to list the gears' pilots");

    GearPartTables pilots = tables;
    EXPECT_FALSE(pilots.setPilot(20, 1));
    EXPECT_FALSE(pilots.setPilot(0, 51));
    EXPECT_TRUE(pilots.setPilot(19, 7));
    // The two refused calls changed nothing, and the accepted one replaced the 50 at index 19 with
    // 7.
    EXPECT_EQ(pilots.pilots, (std::array<u8, 20>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
}

TEST(GearPartTables, FillOrKeepTheHitPointsAndLowerTheFuel)
{
    GearPartTables tables;
    // Entry 0 is left blank and the gear uses entry 1, so code that ignored the gear's part number
    // would find 0 hit points.
    tables.firstTable = tableOf<FirstTablePart>({{}, {.hp = 200, .word = 9, .agility = 20, .byte21 = 21}});
    tables.thirdTable = tableOf<ThirdTablePart>({{.maxFuel = 30, .bytes = {0, 0, 14}}});
    tables.secondTable = tableOf<SecondTablePart>({{.defence = 8, .armour = 256}});

    // Without keeping, 500 becomes the part's 200. With keeping, 500 is still cut to the new
    // maximum of 200, but 90 lies below it and stays.
    for (const auto& [keep, current, expected] :
         {std::tuple(false, 500u, 200u), {true, 500u, 200u}, {true, 90u, 90u}}) {
        GameState game;
        GearRecord& gear = game.gear(kGear);
        gear.firstPart = 1;
        gear.hp = current;
        ASSERT_TRUE(keep ? applyGearFirstTablePartKeepingHp(game, kGear, tables)
                         : applyGearFirstTablePart(game, kGear, tables));
        EXPECT_EQ(gear.hp, expected);
        EXPECT_EQ(gear.maxHp, 200U);
        // The word 9 is copied by the keeping call alone; the filling call leaves the field at 0.
        EXPECT_EQ(gear.firstPartWord, keep ? 9 : 0);
        EXPECT_EQ(gear.agility, 20);
        EXPECT_EQ(gear.firstPartByte21, 21);
    }

    GameState game;
    GearRecord& gear = game.gear(kGear);
    // The fuel starts above the part's maximum of 30, so it must come down to 30 along with the
    // new maximum.
    gear.fuel = 50;
    ASSERT_TRUE(applyGearThirdTablePart(game, kGear, tables));
    ASSERT_TRUE(applyGearSecondTablePart(game, kGear, tables));
    EXPECT_EQ(gear.fuel, 30);
    EXPECT_EQ(gear.maxFuel, 30);
    // The third byte of the part, 14, turns up in both the third and the fourth byte of the gear.
    EXPECT_EQ(gear.thirdPartBytes, (std::array<u8, 4>{0, 0, 14, 14}));
    EXPECT_EQ(gear.defence, 8);
    EXPECT_EQ(gear.armour, 256);

    // Each number is one past the end of its table: the first has entries 0 and 1, the other two
    // just entry 0.
    gear.firstPart = 2;
    gear.thirdPart = 1;
    gear.secondPart = 1;
    const GameState before = game;
    EXPECT_FALSE(applyGearFirstTablePart(game, kGear, tables));
    EXPECT_FALSE(applyGearThirdTablePart(game, kGear, tables));
    EXPECT_FALSE(applyGearSecondTablePart(game, kGear, tables));
    EXPECT_FALSE(applyGearFirstTablePart(game, 20, tables));
    EXPECT_TRUE(std::ranges::equal(game.block(), before.block()));
}

TEST(GearPartTables, EachPartTypeChangesTheRecordInItsOwnWay)
{
    using Expect = std::function<void(GearRecord&)>;
    // One row for each part type: the part's flags, the pilot's flags before, the change expected
    // in the gear and the pilot's flags after. Types 6, 7 and 8 touch the pilot instead of the
    // gear, adding 0x0400, 0x0080 and 0x0010. The second row of type 6 lacks 0x0800 and gains
    // nothing.
    const struct {
        u8 type;
        u16 flags;
        u16 pilotFlags;
        Expect expect;
        u16 pilotAfter;
    } cases[] = {
        {1, 0x0102, 0, [](GearRecord& gear) { gear.status[0].fromParts = 0x0102; }, 0},
        {2, 0x0304, 0, [](GearRecord& gear) { gear.status[1].fromParts = 0x0304; }, 0},
        {3, 0x0506, 0, [](GearRecord& gear) { gear.status[2].fromParts = 0x0506; }, 0},
        {4, 0x8001, 0,
         [](GearRecord& gear) {
             gear.typeFourFlags = 0x8001;
             // Bits 0 and 15 are set in 0x8001, so those two counts take the part's flagAmount of
             // 7 and the other fourteen stay as they were.
             gear.flagCounts[0] = gear.flagCounts[15] = 7;
         },
         0},
        {5, 0x0003, 0, [](GearRecord& gear) { gear.firstCount = 3; }, 0},
        {6, 0, 0x1800, [](GearRecord&) {}, 0x1C00},
        {6, 0, 0x1000, [](GearRecord&) {}, 0x1000},
        {7, 0, 0x0300, [](GearRecord&) {}, 0x0380},
        {8, 0, 0x0060, [](GearRecord&) {}, 0x0070},
        {9, 0x0102, 0,
         [](GearRecord& gear) {
             gear.typeNineFlags = 0x0102;
             // The count is the low byte of 0x0102, while the flags field keeps the whole word.
             gear.secondCount = 2;
         },
         0},
        {10, 0x0004, 0, [](GearRecord& gear) { gear.secondCount = 4; }, 0},
        {11, 0x0005, 0, [](GearRecord& gear) { gear.thirdCount = 5; }, 0},
    };
    for (const auto& [type, flags, pilotFlags, expect, pilotAfter] : cases) {
        const GearPartTables tables = fourthParts({[&](FourthTablePart& part) {
                                                       part.type = type;
                                                       part.flags = flags;
                                                       part.flagAmount = 7;
                                                   },
                                                   [](FourthTablePart&) {}, [](FourthTablePart&) {}});
        GameState game = gearWithParts();
        game.sideRecord(kPilot).learned(Learned::GearAttacks) = pilotFlags;
        // Copied before the call, so any field that the row's change does not mention must come
        // out as it went in.
        GearRecord expected = game.gear(kGear);
        expect(expected);
        ASSERT_TRUE(recomputeGearStats(game, kGear, tables, kPilot, 0)) << int{type};
        using RecordBytes = std::array<u8, sizeof(GearRecord)>;
        EXPECT_EQ(std::bit_cast<RecordBytes>(game.gear(kGear)), std::bit_cast<RecordBytes>(expected)) << int{type};
        EXPECT_EQ(game.sideRecord(kPilot).learned(Learned::GearAttacks), pilotAfter) << int{type};
        // The top bit of the pilot's flag word is set by type 5 and by no other type. The
        // int{type} makes a failure print a number, as a u8 would print as a character.
        EXPECT_EQ(game.sideRecord(kPilot).flagWord >> 15, type == 5) << int{type};
    }
}

TEST(GearPartTables, AddUpThePartsAndHalveTheWeightsLead)
{
    const GearPartTables tables =
        fourthParts({[](FourthTablePart& part) {
                         part.word6 = 360;
                         part.byte13 = 2;
                         part.bytes16To19[0] = 3;
                         part.byte27 = 4;
                     },
                     [](FourthTablePart& part) { part.byte13 = 5; }, [](FourthTablePart&) {}});
    for (const auto& [tolerance, penalty] : {std::pair(7, 0), {1, 1}}) {
        GameState game = gearWithParts();
        GearRecord& gear = game.gear(kGear);
        // Set to all ones with no type 1 part fitted, so a result of 0 shows that old part effects
        // are cleared before new ones are added.
        gear.status[0].fromParts = 0xFFFF;
        gear.tolerance = static_cast<u8>(tolerance);
        game.sideRecord(kPilot).learned(Learned::GearAttacks) = 0xFFFF;
        ASSERT_TRUE(recomputeGearStats(game, kGear, tables, kPilot, 0));
        EXPECT_EQ(gear.totalOfWord6, 360);
        EXPECT_EQ(gear.totalOfByte13, 7);
        EXPECT_EQ(gear.totalsOfBytes16To19[0], 3);
        EXPECT_EQ(gear.totalOfByte27, 4);
        EXPECT_EQ(gear.status[0].fromParts, 0);
        EXPECT_EQ(gear.penalty, penalty);
        // 0xFFFF loses 0x0490, which is exactly the three bits that types 6, 7 and 8 can add.
        EXPECT_EQ(game.sideRecord(kPilot).learned(Learned::GearAttacks), 0xFB6F);
    }

    GameState shop = gearWithParts();
    shop.sideRecord(kPilot).learned(Learned::GearAttacks) = 0xFFFF;
    shop.character(kPilot).gear = kGear;
    shop.sideRecord(kPilot).flagWord = 0xFFFF;
    // With 1 as the last argument the total of byte27 stays 0 in spite of the same parts, and the
    // pilot loses 0x2480 instead of 0x0490.
    ASSERT_TRUE(recomputeGearStats(shop, kGear, tables, kPilot, 1));
    EXPECT_EQ(shop.gear(kGear).totalOfByte27, 0);
    EXPECT_EQ(shop.sideRecord(kPilot).learned(Learned::GearAttacks), 0xDB7F);
    EXPECT_EQ(shop.sideRecord(kPilot).flagWord, 0x7FFF);

    GameState missing = gearWithParts();
    // Entry 3 is past the three in the table. Parts 0 and 1 are valid, yet nothing of them may be
    // written once the third fails.
    missing.gear(kGear).fourthParts[2] = 3;
    const GameState before = missing;
    EXPECT_FALSE(recomputeGearStats(missing, kGear, tables, kPilot, 0));
    EXPECT_FALSE(recomputeGearStats(missing, kGear, tables, 51, 0));
    EXPECT_TRUE(std::ranges::equal(missing.block(), before.block()));
}

TEST(GearPartTables, PilotsPastTheEleventhAreTheBytesThatFollowTheSideRecords)
{
    // Pilot 50's record starts 32 x 50 bytes after the first side record, in the game variables.
    constexpr size_t kPilotFlags = 5824 + 32 * 50 + 4;
    const GearPartTables tables = fourthParts({[](FourthTablePart& part) {
                                                   part.type = 5;
                                                   part.flags = 1;
                                               },
                                               [](FourthTablePart&) {}, [](FourthTablePart&) {}});
    GameState game = gearWithParts();
    game.setVariable((kPilotFlags - 6448) / 2, 0xFFFF);
    ASSERT_TRUE(recomputeGearStats(game, kGear, tables, 50, 0));
    EXPECT_EQ(game.variable((kPilotFlags - 6448) / 2), 0xFB6F);
    EXPECT_EQ(game.variable((kPilotFlags + 22 - 6448) / 2), 0x8000);
}

TEST(GearPartTables, CopyTheGearsItemsAndAllFourOfTheTwoGearsThatHaveThem)
{
    Bytes items(80);
    for (size_t record = 0; record < 4; ++record) {
        for (size_t index = 0; index < 20; ++index)
            items[20 * record + index] = static_cast<u8>(16 * record + index);
    }
    // Replaces 46, so the attackPart checked below must come from byte 14 of record 2.
    items[20 * 2 + 14] = 100;

    GameState game;
    GearRecord& gear2 = game.gear(2);
    gear2.mainItem = 2;
    ASSERT_TRUE(applyGearItemEntries(game, 2, items));
    EXPECT_EQ(gear2.mainItemValues.attackPart, 100);
    EXPECT_EQ(gear2.mainItemValues.word, (32 + 18) | (32 + 19) << 8);
    EXPECT_EQ(gear2.mainItemValues.bytes, (std::array<u8, 2>{32 + 16, 32 + 17}));
    EXPECT_EQ(gear2.itemBytes, (std::array<u8, 4>{0x20, 0x21, 0x22, 0x23}));
    // The high byte 0x33 loses its low four bits, giving 0x3032, whereas mainItemValues.word keeps
    // the full 0x3332.
    EXPECT_EQ(gear2.status[2].fromParts, (32 + 18) | ((32 + 19) & 0xF0) << 8);

    GearRecord& gear5 = game.gear(5);
    gear5.mainItem = 0;
    gear5.extraItemA = 1;
    gear5.extraItemB = 3;
    // The table holds records 0 to 3, so item 4 makes the call fail, and the three valid items
    // before it must not be written either.
    gear5.extraItemC = 4;
    const GameState before = game;
    EXPECT_FALSE(applyGearItemEntries(game, 5, items));
    EXPECT_TRUE(std::ranges::equal(game.block(), before.block()));
    gear5.extraItemC = 0;
    ASSERT_TRUE(applyGearItemEntries(game, 5, items));
    EXPECT_EQ(gear5.mainItemValues.attackPart, 16 + 14);
    EXPECT_EQ(gear5.itemBValues.attackPart, 48 + 14);
    EXPECT_EQ(gear5.itemCValues.attackPart, 14);
    // Byte n comes from byte n of a different item: main item 0 gives 0x00, A (1) gives 0x11, B
    // (3) gives 0x32 and C (0) gives 0x03.
    EXPECT_EQ(gear5.itemBytes, (std::array<u8, 4>{0x00, 0x11, 0x32, 0x03}));
}

} // namespace corvath::test
