#include "Formats/LzssPacker.h"
#include "Support/Results.h"
#include "gears/pilots/GearPartTables.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

namespace corvath::test {

namespace {

constexpr size_t kGear = 2424 + 164 * 3;
constexpr size_t kPilot = 5828 + 32 * 4;
constexpr size_t kPilotCharacter = 620 + 164 * 4;

/// A game state whose block a test reads and writes by the offsets that the Menu's code uses.
class Block {
public:
    template <typename T>
    T get(size_t offset) const
    {
        T value;
        std::memcpy(&value, game.block().data() + offset, sizeof(T));
        return value;
    }
    template <typename T>
    void put(size_t offset, std::type_identity_t<T> value)
    {
        std::array<u8, kStateBlockSize> bytes;
        std::ranges::copy(game.block(), bytes.begin());
        std::memcpy(bytes.data() + offset, &value, sizeof(T));
        game.setBlock(bytes);
    }

    GameState game;
};

/// Three fourth-table parts for gear 3, entries 0 to 2, each filled by `fill`.
GearPartTables fourthParts(std::initializer_list<std::function<void(Bytes&)>> fills)
{
    GearPartTables tables;
    for (const auto& fill : fills) {
        Bytes part(28);
        fill(part);
        tables.fourthTable.insert(tables.fourthTable.end(), part.begin(), part.end());
    }
    return tables;
}

void typeAndFlags(Bytes& part, u8 type, u16 flags)
{
    part[21] = type;
    part[22] = static_cast<u8>(flags);
    part[23] = static_cast<u8>(flags >> 8);
}

/// Gear 3 with parts 0, 1 and 2 and pilot 4.
Block gearWithParts()
{
    Block block;
    for (u8 index = 0; index < 3; ++index)
        block.put<u8>(kGear + 9 + index, index);
    return block;
}

} // namespace

TEST(GearPartTables, AreReadFromTheMenusDataAndItsPilotList)
{
    std::vector<Bytes> sections(16);
    for (const auto& [size, fill] : {std::pair(48, 1), {40, 2}, {32, 3}, {56, 4}})
        sections.push_back(sample::packLzss(Bytes(size, static_cast<u8>(fill))));
    const Bytes data = sample::writeSectionedFile(sections);
    Bytes program(149'532, 0);
    program[149'512 + 19] = 50;
    const GearPartTables tables = readGearPartTables(data, program).value();
    EXPECT_EQ(tables.firstTableEntry(1)->size(), 24U);
    EXPECT_FALSE(tables.firstTableEntry(2));
    EXPECT_EQ(tables.secondTableEntry(1)->front(), 2);
    EXPECT_FALSE(tables.thirdTableEntry(2));
    EXPECT_EQ(tables.fourthTableEntry(1)->back(), 4);
    EXPECT_EQ(tables.pilots[19], 50);

    program[149'512 + 7] = 51;
    EXPECT_EQ(readGearPartTables(data, program).error(), "gear pilot 51 has no record in the game state");
    program.pop_back();
    EXPECT_EQ(readGearPartTables(data, program).error(), "the menu program is too short to list the gears' pilots");

    GearPartTables pilots = tables;
    EXPECT_FALSE(pilots.setPilot(20, 1));
    EXPECT_FALSE(pilots.setPilot(0, 51));
    EXPECT_TRUE(pilots.setPilot(19, 7));
    EXPECT_EQ(pilots.pilots, (std::array<u8, 20>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
}

TEST(GearPartTables, FillOrKeepTheHitPointsAndLowerTheFuel)
{
    GearPartTables tables;
    tables.firstTable = Bytes(48);
    tables.firstTable[24 + 4] = 200;
    tables.firstTable[24 + 8] = 9;
    tables.firstTable[24 + 20] = 20;
    tables.firstTable[24 + 21] = 21;
    tables.thirdTable = Bytes(16);
    tables.thirdTable[6] = 30;
    tables.thirdTable[14] = 14;
    tables.secondTable = Bytes(20);
    tables.secondTable[8] = 8;
    tables.secondTable[11] = 1;

    for (const auto& [keep, current, expected] :
         {std::tuple(false, 500u, 200u), {true, 500u, 200u}, {true, 90u, 90u}}) {
        Block block;
        block.put<u8>(kGear + 2, 1);
        block.put<u32>(kGear + 96, current);
        ASSERT_TRUE(keep ? applyGearFirstTablePartKeepingHp(block.game, 3, tables)
                         : applyGearFirstTablePart(block.game, 3, tables));
        EXPECT_EQ(block.get<u32>(kGear + 96), expected);
        EXPECT_EQ(block.get<u32>(kGear + 100), 200U);
        EXPECT_EQ(block.get<u16>(kGear + 104), keep ? 9 : 0);
        EXPECT_EQ(block.get<u8>(kGear + 152), 20);
        EXPECT_EQ(block.get<u8>(kGear + 158), 21);
    }

    Block block;
    block.put<u16>(kGear + 56, 50);
    ASSERT_TRUE(applyGearThirdTablePart(block.game, 3, tables));
    ASSERT_TRUE(applyGearSecondTablePart(block.game, 3, tables));
    EXPECT_EQ(block.get<u16>(kGear + 56), 30);
    EXPECT_EQ(block.get<u16>(kGear + 58), 30);
    EXPECT_EQ(block.get<u16>(kGear + 62), 14 | 14 << 8);
    EXPECT_EQ(block.get<u32>(kGear + 112), 8U | 256U << 16);

    block.put<u8>(kGear + 2, 2);
    block.put<u8>(kGear + 3, 1);
    block.put<u8>(kGear + 8, 1);
    const GameState before = block.game;
    EXPECT_FALSE(applyGearFirstTablePart(block.game, 3, tables));
    EXPECT_FALSE(applyGearThirdTablePart(block.game, 3, tables));
    EXPECT_FALSE(applyGearSecondTablePart(block.game, 3, tables));
    EXPECT_FALSE(applyGearFirstTablePart(block.game, 20, tables));
    EXPECT_TRUE(std::ranges::equal(block.game.block(), before.block()));
}

TEST(GearPartTables, EachPartTypeChangesTheRecordInItsOwnWay)
{
    const struct {
        u8 type;
        u16 flags;
        u16 pilotFlags;
        std::vector<std::pair<size_t, u16>> words;
        u16 pilotAfter;
    } cases[] = {
        {1, 0x0102, 0, {{126, 0x0102}}, 0}, {2, 0x0304, 0, {{130, 0x0304}}, 0},
        {3, 0x0506, 0, {{134, 0x0506}}, 0}, {4, 0x8001, 0, {{110, 0x8001}, {136, 7}, {150, 7 << 8}}, 0},
        {5, 0x0003, 0, {{78, 3 << 8}}, 0},  {6, 0, 0x1800, {}, 0x1C00},
        {6, 0, 0x1000, {}, 0x1000},         {7, 0, 0x0300, {}, 0x0380},
        {8, 0, 0x0060, {}, 0x0070},         {9, 0x0102, 0, {{72, 0x0102}, {86, 2}}, 0},
        {10, 0x0004, 0, {{86, 4}}, 0},      {11, 0x0005, 0, {{86, 5 << 8}}, 0},
    };
    for (const auto& [type, flags, pilotFlags, words, pilotAfter] : cases) {
        const GearPartTables tables = fourthParts({[&](Bytes& part) {
                                                       typeAndFlags(part, type, flags);
                                                       part[26] = 7;
                                                   },
                                                   [](Bytes&) {}, [](Bytes&) {}});
        Block block = gearWithParts();
        block.put<u16>(kPilot, pilotFlags);
        ASSERT_TRUE(recomputeGearStats(block.game, 3, tables, 4, 0)) << int{type};
        for (const auto& [offset, word] : words)
            EXPECT_EQ(block.get<u16>(kGear + offset), word) << int{type} << " at " << offset;
        EXPECT_EQ(block.get<u16>(kPilot), pilotAfter) << int{type};
        EXPECT_EQ(block.get<u16>(kPilot + 22) >> 15, type == 5) << int{type};
    }
}

TEST(GearPartTables, AddUpThePartsAndHalveTheWeightsLead)
{
    const GearPartTables tables = fourthParts({[](Bytes& part) {
                                                   part[6] = 0x68; // 360
                                                   part[7] = 0x01;
                                                   part[13] = 2;
                                                   part[16] = 3;
                                                   part[27] = 4;
                                               },
                                               [](Bytes& part) { part[13] = 5; }, [](Bytes&) {}});
    for (const auto& [base, half] : {std::pair(7, 0), {1, 1}}) {
        Block block = gearWithParts();
        block.put<u16>(kGear + 126, 0xFFFF);
        block.put<u8>(kGear + 117, static_cast<u8>(base));
        block.put<u16>(kPilot, 0xFFFF);
        ASSERT_TRUE(recomputeGearStats(block.game, 3, tables, 4, 0));
        EXPECT_EQ(block.get<u16>(kGear + 68), 360);
        EXPECT_EQ(block.get<u16>(kGear + 64), 7);
        EXPECT_EQ(block.get<u8>(kGear + 80), 3);
        EXPECT_EQ(block.get<u8>(kGear + 84), 4);
        EXPECT_EQ(block.get<u16>(kGear + 126), 0);
        EXPECT_EQ(block.get<u8>(kGear + 74), half);
        EXPECT_EQ(block.get<u16>(kPilot), 0xFB6F);
    }

    Block shop = gearWithParts();
    shop.put<u16>(kPilot, 0xFFFF);
    shop.put<u8>(kPilotCharacter + 160, 3);
    shop.put<u16>(kPilot + 22, 0xFFFF);
    ASSERT_TRUE(recomputeGearStats(shop.game, 3, tables, 4, 1));
    EXPECT_EQ(shop.get<u8>(kGear + 84), 0);
    EXPECT_EQ(shop.get<u16>(kPilot), 0xDB7F);
    EXPECT_EQ(shop.get<u16>(kPilot + 22), 0x7FFF);

    Block missing = gearWithParts();
    missing.put<u8>(kGear + 11, 3);
    const GameState before = missing.game;
    EXPECT_FALSE(recomputeGearStats(missing.game, 3, tables, 4, 0));
    EXPECT_FALSE(recomputeGearStats(missing.game, 3, tables, 51, 0));
    EXPECT_TRUE(std::ranges::equal(missing.game.block(), before.block()));
}

TEST(GearPartTables, CopyTheGearsItemsAndAllFourOfTheTwoGearsThatHaveThem)
{
    Bytes items(80);
    for (size_t record = 0; record < 4; ++record) {
        for (size_t index = 0; index < 20; ++index)
            items[20 * record + index] = static_cast<u8>(16 * record + index);
    }
    items[20 * 2 + 14] = 100;

    Block block;
    block.put<u8>(2424 + 164 * 2 + 12, 2);
    ASSERT_TRUE(applyGearItemEntries(block.game, 2, items));
    const size_t gear2 = 2424 + 164 * 2;
    EXPECT_EQ(block.get<u8>(gear2 + 18), 100);
    EXPECT_EQ(block.get<u16>(gear2 + 16), (32 + 18) | (32 + 19) << 8);
    EXPECT_EQ(block.get<u32>(gear2 + 92), 0x23222120U);
    EXPECT_EQ(block.get<u8>(gear2 + 134), 32 + 18);
    EXPECT_EQ(block.get<u8>(gear2 + 135), (32 + 19) & 0xF0);

    const size_t gear5 = 2424 + 164 * 5;
    block.put<u8>(gear5 + 12, 0);
    block.put<u8>(gear5 + 4, 1);
    block.put<u8>(gear5 + 5, 3);
    block.put<u8>(gear5 + 7, 4);
    const GameState before = block.game;
    EXPECT_FALSE(applyGearItemEntries(block.game, 5, items));
    EXPECT_TRUE(std::ranges::equal(block.game.block(), before.block()));
    block.put<u8>(gear5 + 7, 0);
    ASSERT_TRUE(applyGearItemEntries(block.game, 5, items));
    EXPECT_EQ(block.get<u8>(gear5 + 18), 16 + 14);
    EXPECT_EQ(block.get<u8>(gear5 + 26), 48 + 14);
    EXPECT_EQ(block.get<u8>(gear5 + 34), 14);
    EXPECT_EQ(block.get<u32>(gear5 + 92), 0x03321100U);
}

} // namespace corvath::test
