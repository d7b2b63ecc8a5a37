/*
 * Checks the rules that turn equipment, items and growth data into a character's numbers. Where a
 * rule needs a character, the test builds a GameState, runs the rule on it and compares its answer
 * or the fields it wrote. Items and equipment tables are built in memory as 16-byte records. Field
 * offsets, caps and widths are written out as literals, so a change in the stored layout or in the
 * size of a result shows up as a failure.
 */
#include "BlockBytes.h"
#include "Formats/LzssPacker.h"
#include "Support/Results.h"
#include "kernel/state/Attributes.h"
#include "kernel/state/Equipment.h"
#include "kernel/state/ItemEffects.h"

namespace corvath::test {
namespace {

// Absolute position of character 0's record in the GameState. The offsets added to it below are
// relative to that record.
constexpr size_t kRecord = characterOffset(0);

/// Records of 16 bytes, given by their second halves.
Bytes records(std::initializer_list<std::array<u8, 8>> halves)
{
    // A half given with fewer than 8 values is padded with zeros by std::array, so `{0, 10, 5}`
    // still makes a full record.
    ByteWriter out;
    for (const auto& half : halves) {
        out.fill(8);
        out.bytes(half);
    }
    return out.take();
}

// In the finished record the amount is byte 8, the effect flags are bytes 10 and 11 with the low
// byte first, the weight is byte 12 and the attribute flags are byte 13.
Bytes item(u8 amount, u16 effects, u8 raised = 0, u8 weight = 0)
{
    return records({{amount, 0, static_cast<u8>(effects), static_cast<u8>(effects >> 8), weight, raised}});
}

TEST(Equipment, AccessoriesAndWeaponsFillTheRecord)
{
    const Bytes weapons = records({{0x10, 0, 50, 100, 30}, {0, 0, 0, 0, 20}});
    // Bytes 2 and 3 of a half work as a number or as flags: 3 and 5 from the first two accessories
    // add up to the 8 at +161, while 1, 0 and 0, 1 from the last two join into 0x0101 at +130.
    const Bytes accessories = records({{2, 10, 3, 0, 0x05, 0x81}, {0, 10, 5}, {0, 2, 1, 0}, {0, 2, 0, 1, 7, 0x06}});
    const Bytes file = sample::writeSectionedFile({{}, sample::packLzss(weapons), sample::packLzss(accessories)});
    const auto tables = loadEquipmentTables(file);
    ASSERT_OK(tables);

    GameState game;
    // There are just four accessories, so slot value 200 lies past the table and must add nothing.
    poke<PartySlots>(game, kRecord + 116, {0, 1, 200});
    applyEquipmentEffects(game, 0, *tables);
    EXPECT_EQ(peek<u8>(game, kRecord + 161), 8);
    EXPECT_EQ(peek<u64>(game, kRecord + 40), 0x0000'0700'0000'0005u);
    EXPECT_EQ(peek<u16>(game, kRecord + 142), 0x10);
    EXPECT_EQ(computeCharacterAttributes(game, 0, false, false), (CharacterAttributes{35, 0, 7, 0, 0, 0, 0}));

    poke<PartySlots>(game, kRecord + 116, {2, 3, 200});
    poke<u8>(game, kRecord + 86, 4);
    poke<u8>(game, kRecord + 111, 200);
    // Changes to the second weapon, whose first byte is 0. The 0x10 that the first weapon left at
    // +142 has to disappear, so applying again replaces the earlier effects instead of adding to
    // them.
    poke<u8>(game, kRecord + 114, 1);
    applyEquipmentEffects(game, 0, *tables);
    EXPECT_EQ(peek<u16>(game, kRecord + 130), 0x0101);
    EXPECT_EQ(peek<u64>(game, kRecord), 0u);
    EXPECT_EQ(peek<u8>(game, kRecord + 28), 20);
    EXPECT_EQ(peek<u16>(game, kRecord + 142), 0);
    EXPECT_EQ(computeCharacterAttributes(game, 0, false, false), (CharacterAttributes{12, 7, 0, 7, 0, 0, 0}));

    EXPECT_TRUE(loadEquipmentTables({}).error().starts_with("the weapons cannot be read: "));
}

// The stored 21 is cut to 16 when one flag is set, whichever it is, and to 20 when both are.
TEST(Attributes, AgilityOf21ShowsByTheTwoFlags)
{
    GameState game;
    poke<u8>(game, kRecord + 90, 21);
    EXPECT_EQ(computeCharacterAttributes(game, 0, true, false).agility, 16);
    EXPECT_EQ(computeCharacterAttributes(game, 0, true, true).agility, 20);
    EXPECT_EQ(computeCharacterAttributes(game, 0, false, true).agility, 16);
}

TEST(Attributes, TheGrowthTableIsReadWithinItsLength)
{
    Bytes table(269);
    // Rows are 14 bytes long, so row 7 starts at byte 98.
    storeAt<std::array<u16, 3>>(table, 7 * 14, {0, 0xFFFF, 50});
    table[259] = 0xFF;
    GameState game;
    poke<u16>(game, kRecord + 148, 25);
    EXPECT_EQ(commandProgressPercent(game, 0, 7, table), 0);
    // The stored 25 counts for nothing until this progress flag is set. Character 1, who has no
    // such value, stays at 0.
    game.setProgressFlags(0x4000);
    EXPECT_EQ(commandProgressPercent(game, 0, 7, table), 25);
    EXPECT_EQ(commandProgressPercent(game, 1, 7, table), 0);
    EXPECT_EQ(listLengthMask(0, table), 0xE000);
    // 269 bytes is the shortest length that is accepted here: with one byte less the mask is 0,
    // though byte 259 is still present.
    table.pop_back();
    EXPECT_EQ(listLengthMask(0, table), 0);
}

TEST(Attributes, FormulasKeepTheirWidths)
{
    EXPECT_EQ(scaleStatProduct(200, 200, 0, 0), 40000);
    EXPECT_EQ(scaleStatProduct(200, 100, 0x2000, 0x100), -17875);
    EXPECT_EQ(scaleStatProduct(10, 10, 0, 0x300), 91);
    // These are the complements of 0x2000 and 0x300, so each bit that the lines above leave unused
    // is set at once.
    EXPECT_EQ(scaleStatProduct(10, 10, 0xDFFF, 0xFCFF), 100) << "other bits change nothing";
    EXPECT_EQ(scaleStatProduct(0x10000, 0x8000, 0, 0), static_cast<s32>(0x80000000u)) << "the product wraps";
    EXPECT_EQ(scaleStatProduct(0x10000, 0x8000, 0x2000, 0), 0);
    // Twice 130 is 260, which leaves 4 in eight bits.
    EXPECT_EQ(adjustStatByStatus(130, 0x2000, 0), 4);
    // Rounding up needs 255 + 1, which must not be cut to eight bits before halving, or the result
    // would be 0.
    EXPECT_EQ(adjustStatByStatus(255, 0, 0x4000), 128);
    // One and a half times 3 is 4.5, and the fraction is dropped.
    EXPECT_EQ(applyRewardRate(3, RewardRate{1}), 4u);
    EXPECT_EQ(applyRewardRate(0xF0000000, RewardRate{4}), 0xFFFFFFFFu);
    EXPECT_EQ(applyRewardRate(0x50000000, RewardRate{4}), 0xFFFFFFFFu) << "capped, not cut to 32 bits";
    EXPECT_EQ(applyRewardRate(3, RewardRate{5}), 3u);
    for (const auto& [rate, reward] : {std::pair{0, 100u}, {1, 150u}, {2, 200u}, {3, 300u}, {4, 400u}, {5, 100u}})
        EXPECT_EQ(applyRewardRate(100, RewardRate{static_cast<u8>(rate)}), reward) << rate;
    EXPECT_EQ(adjustStatByStatus(100, 0, 0x4000), 50) << "halved, rounding up";
    EXPECT_EQ(adjustStatByStatus(101, 0, 0x4000), 51);
}

TEST(ItemEffects, RestoringAnswersWhetherItWasNeeded)
{
    GameState game;
    game.character(0).stats = {500, 500, 5, 20};
    EXPECT_FALSE(applyItemEffect(game, 0, item(2, 0x8000), true));
    EXPECT_TRUE(applyItemEffect(game, 0, item(2, 0xC000), true));
    game.setCharacterStat(0, CharacterStat::Hp, 10);
    // One byte short of a record, so nothing may be applied. Had it restored anything, the full
    // item below would end above 110 HP. The temporary item lives until the end of this statement,
    // which keeps the span valid during the call.
    EXPECT_FALSE(applyItemEffect(game, 0, ByteSpan(item(2, 0x8000)).first(15), true));
    EXPECT_TRUE(applyItemEffect(game, 0, item(2, 0x8000), true));
    EXPECT_EQ(game.character(0).stats, (std::array<u16, 4>{110, 500, 20, 20}));
}

TEST(ItemEffects, RaisingWrapsOnlyWhenUncapped)
{
    for (const bool capped : {false, true}) {
        GameState game;
        poke<u8>(game, kRecord + 88, 250);
        poke<u16>(game, kRecord + 82, 95);
        // 0x87 selects the fields at +88, +82, +90 and +85. Uncapped, 250 + 10 wraps to 4 and the
        // last two stay at 0, while +82 stops at 99 either way.
        EXPECT_TRUE(applyItemEffect(game, 0, item(10, 0x0006, 0x87, 210), capped));
        EXPECT_EQ(peek<u8>(game, kRecord + 88), capped ? 200 : 4);
        EXPECT_EQ(peek<u16>(game, kRecord + 82), 99);
        EXPECT_EQ(peek<u8>(game, kRecord + 90), capped ? 10 : 0);
        EXPECT_EQ(peek<u8>(game, kRecord + 85), capped ? 10 : 0);
        EXPECT_EQ(game.characterByte120(0), 200);
        applyItemEffect(game, 0, item(0, 0x0002, 0, 201), capped);
        EXPECT_EQ(game.characterByte120(0), 0);
    }
}

TEST(ItemEffects, EachAttributeFlagRaisesItsOwnFieldUpToItsCap)
{
    // Attribute flag bit, the record's field that it raises, and its cap; the two maximums are 16-bit.
    struct Flag {
        u8 bit;
        u32 offset;
        int cap;
    };
    const Flag flags[] = {{7, 88, 200}, {6, 89, 200}, {5, 91, 200}, {4, 92, 200},
                          {3, 78, 999}, {2, 82, 99},  {1, 90, 16},  {0, 85, 12}};
    const auto wide = [](u32 offset) { return offset == 78 || offset == 82; };
    const auto fieldOf = [&](const GameState& game, u32 offset) -> int {
        // The width has to match the field, since a 16-bit read at +88 would take in its neighbour
        // at +89.
        return wide(offset) ? peek<u16>(game, kRecord + offset) : peek<u8>(game, kRecord + offset);
    };
    for (const Flag& flag : flags) {
        // From 1 by 10 no field reaches its cap; from 5 short of it, by 10, the raised one stops there.
        for (const bool nearCap : {false, true}) {
            GameState game;
            for (const Flag& other : flags) {
                // Every field gets a start value, not just the one being raised, so that a flag
                // acting on the wrong field is caught. Starting from 1 the raised field reaches
                // 11, still below the lowest cap, 12.
                const int start = nearCap ? other.cap - 5 : 1;
                wide(other.offset) ? poke<u16>(game, kRecord + other.offset, static_cast<u16>(start))
                                   : poke<u8>(game, kRecord + other.offset, static_cast<u8>(start));
            }
            EXPECT_TRUE(applyItemEffect(game, 0, item(10, 0x0004, static_cast<u8>(1 << flag.bit)), true));
            for (const Flag& other : flags) {
                const int start = nearCap ? other.cap - 5 : 1;
                const int raised = nearCap ? other.cap : 11;
                EXPECT_EQ(fieldOf(game, other.offset), other.offset == flag.offset ? raised : start)
                    << int{flag.bit} << " " << other.offset << " " << nearCap;
            }
        }
    }
    // The second pair's maximum comes down to 99 whatever was raised.
    GameState game;
    poke<u16>(game, kRecord + 82, 150);
    // 0x80 selects +88, not the field checked here.
    EXPECT_TRUE(applyItemEffect(game, 0, item(10, 0x0004, 0x80), false));
    EXPECT_EQ(peek<u16>(game, kRecord + 82), 99);
}

TEST(ItemEffects, TwoItemsGrantEverything)
{
    GameState game;
    applyItemEffect(game, 0, item(1, 1), true);
    applyItemEffect(game, 0, item(2, 1), true);
    EXPECT_EQ(game.findItem(InventoryKind::Items, 1), 3u);
    EXPECT_EQ(game.findItem(InventoryKind::Items, 75), 77u);
    EXPECT_EQ(game.findItem(InventoryKind::GearParts, 104), 104u);
    EXPECT_FALSE(game.findItem(InventoryKind::Accessories, 150));
    EXPECT_EQ(game.joinedCharacters(), 0x07FF);
    // Entry 8 of a table of 32-byte entries. Comparing eight bytes at once also proves that the
    // zero bytes around the set bits were left alone.
    EXPECT_EQ(peek<u64>(game, 5824 + 8 * 32), 0x0000FFF0F8000000u);
    EXPECT_EQ(peek<u8>(game, 5824 + 8 * 32 + 23), 7);
    EXPECT_EQ(game.characterFlagWord(3), 0xF000);
}

} // namespace
} // namespace corvath::test
