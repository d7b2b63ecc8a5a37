/*
 * Checks what a new game takes over from a cleared one, and how a recorded party order is compared
 * with the current party. Most tests build a cleared and a fresh game from the same empty state,
 * set a few fields in the cleared one, carry over with a single choice switched on, and then look
 * at the fresh game. What must not come across is checked as closely as what must. The empty state
 * matters: anything left in a character's equipment would turn up as an extra stack in the fresh
 * inventory.
 */
#include "kernel/state/GameState.h"
#include "saves/newgame/NewGamePlus.h"
#include "saves/party/PartyOrderMatch.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace corvath {
namespace {

// The two extra choices are merged in with OR, so their default of 0 does not switch off a choice
// that was just set. Choosing LateCommands itself therefore still leaves it at 1.
constexpr NewGamePlusChoices only(NewGamePlusChoice choice, u8 late = 0, u8 extended = 0)
{
    NewGamePlusChoices choices{};
    choices[static_cast<size_t>(choice)] = 1;
    choices[static_cast<size_t>(NewGamePlusChoice::LateCommands)] |= late;
    choices[static_cast<size_t>(NewGamePlusChoice::Extended)] |= extended;
    return choices;
}

// Ids and counts live in two parallel arrays, and an entry makes sense only when both are written.
void putItem(GameState& game, InventoryKind kind, size_t entry, u8 item, u8 count)
{
    game.inventoryItems(kind)[entry] = item;
    game.inventoryCounts(kind)[entry] = count;
}

/// A fresh game whose inventories hold nothing: every entry id 255, count 0, as the new-game file has them.
GameState emptyGame()
{
    GameState game;
    for (u8 kind = 0; kind < kInventoryKindCount; ++kind) {
        const auto k = static_cast<InventoryKind>(kind);
        std::ranges::fill(game.inventoryItems(k), kNoItem);
    }
    // Characters start without weapon, accessories or gear, so only what a test equips can be
    // carried.
    for (u32 c = 0; c < kCharacterCount; ++c) {
        game.character(c).weaponIndex = kNoItem;
        game.character(c).accessoryIndices.fill(kNoItem);
        game.character(c).gear = kNoGear;
    }
    return game;
}

TEST(NewGamePlus, MergesItemsIntoStacksOfNinetyNine)
{
    GameState cleared = emptyGame();
    GameState fresh = emptyGame();
    // Item 7 is in both games: 60 + 50 = 110 is cut to 99. The next three entries, with id 0, id
    // 255 and a count of 0, are not real stacks and must be skipped.
    putItem(cleared, InventoryKind::Items, 0, 7, 60);
    putItem(cleared, InventoryKind::Items, 1, 0, 5);
    putItem(cleared, InventoryKind::Items, 2, 255, 5);
    putItem(cleared, InventoryKind::Items, 3, 9, 0);
    putItem(cleared, InventoryKind::Items, 4, 20, 3);  // marked in the table: not carried
    putItem(cleared, InventoryKind::Items, 5, 200, 2); // past the table's end: carried
    putItem(fresh, InventoryKind::Items, 3, 7, 50);
    // Thirty records of 16 bytes, where bit 0x10 in byte 6 holds an item back. Item 200 would have
    // its record at byte 3200, far past the table's 480 bytes, and must be carried without reading
    // there.
    Bytes table(16 * 30);
    table[16 * 20 + 6] = 0x10;
    table[16 * 21 + 6] = 0xEF;

    carryOverNewGamePlus(cleared, fresh, only(NewGamePlusChoice::Items), table);
    const ByteSpan items = fresh.inventoryItems(InventoryKind::Items);
    const ByteSpan counts = fresh.inventoryCounts(InventoryKind::Items);
    EXPECT_EQ(items[3], 7);
    EXPECT_EQ(counts[3], 99);
    // Item 200 has no stack yet in the fresh game, so it takes the first free entry.
    EXPECT_EQ(items[0], 200);
    EXPECT_EQ(counts[0], 2);
    // Only entries 0 and 3 should have a count, so a stack wrongly made from one of the other
    // items would show here.
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 0), 148);
    EXPECT_EQ(fresh.startKind, StartKind::NewGamePlus);
}

TEST(NewGamePlus, AFullInventoryLosesTheItem)
{
    GameState fresh = emptyGame();
    for (size_t entry = 0; entry < 100; ++entry)
        putItem(fresh, InventoryKind::Weapons, entry, 1, 1);
    // A copy of the whole state, to show that a merge without room changes nothing at all, not
    // just that no stack appears.
    GameState before = fresh;
    mergeIntoInventory(fresh, static_cast<u8>(InventoryKind::Weapons), 2, 4);
    EXPECT_TRUE(std::ranges::equal(fresh.block(), before.block()));
    // A full inventory still takes an item it already has: 1 + 200 is cut to 99 in the existing
    // entry.
    mergeIntoInventory(fresh, static_cast<u8>(InventoryKind::Weapons), 1, 200);
    EXPECT_EQ(fresh.inventoryCounts(InventoryKind::Weapons)[0], 99);
    // An entry of id 0 is free even with a count.
    putItem(fresh, InventoryKind::Weapons, 50, 0, 3);
    mergeIntoInventory(fresh, static_cast<u8>(InventoryKind::Weapons), 2, 120);
    EXPECT_EQ(fresh.inventoryItems(InventoryKind::Weapons)[50], 2);
    EXPECT_EQ(fresh.inventoryCounts(InventoryKind::Weapons)[50], 99);
}

TEST(NewGamePlus, CarriesEquipmentOfThoseWhoKeepIt)
{
    GameState cleared = emptyGame();
    // With this flag set, character 2's weapon must not turn up in the fresh game.
    cleared.setProgressFlags(kProgressCopiedToNine);
    cleared.character(2).weaponIndex = 30; // left with his other form
    cleared.character(3).weaponIndex = 31;
    // The same accessory is worn twice and makes one stack of two; the 255 between them is an
    // empty place.
    cleared.character(3).accessoryIndices = {40, 255, 40};
    cleared.character(3).gear = 5;
    cleared.character(6).weaponIndex = 32;
    cleared.character(6).gear = 5;
    cleared.gear(5).mainItem = 60;
    cleared.gear(5).fourthParts = {70, 71, 0};
    // Two in the inventory and the one that character 3 holds make the stack of three expected
    // below.
    putItem(cleared, InventoryKind::Weapons, 10, 31, 2);
    putItem(cleared, InventoryKind::Items, 0, 1, 1); // only choice 2 carries these
    GameState fresh = emptyGame();

    carryOverNewGamePlus(cleared, fresh, only(NewGamePlusChoice::Equipment), {});
    using Stack = std::pair<u8, u8>;
    const auto stack = [&](InventoryKind kind, size_t entry) {
        return Stack(fresh.inventoryItems(kind)[entry], fresh.inventoryCounts(kind)[entry]);
    };
    // Carried stacks are packed from entry 0, whatever entry they had before: weapon 31 moves from
    // entry 10.
    EXPECT_EQ(stack(InventoryKind::Weapons, 0), (Stack{31, 3}));
    EXPECT_EQ(stack(InventoryKind::Weapons, 1), (Stack{32, 1}));
    EXPECT_EQ(stack(InventoryKind::Weapons, 2), (Stack{255, 0}));
    EXPECT_EQ(stack(InventoryKind::Accessories, 0), (Stack{40, 2}));
    // Two riders of gear 5 carry its parts once.
    EXPECT_EQ(stack(InventoryKind::GearWeapons, 0), (Stack{60, 1}));
    EXPECT_EQ(stack(InventoryKind::GearParts, 0), (Stack{70, 1}));
    EXPECT_EQ(stack(InventoryKind::GearParts, 1), (Stack{71, 1}));
    // The gear's third part is 0, which means none, so no stack follows 70 and 71.
    EXPECT_EQ(stack(InventoryKind::GearParts, 2), (Stack{255, 0}));
    EXPECT_EQ(stack(InventoryKind::Items, 0), (Stack{255, 0}));
}

TEST(NewGamePlus, CarriesWhatWasLearnedAndGrown)
{
    GameState cleared = emptyGame();
    for (u32 c = 0; c < kCharacterCount; ++c) {
        CharacterSideRecord& side = cleared.sideRecord(c);
        // Each mask has its own bits, so the results show which of the four a choice takes. The
        // third is full, to show which of its bits pass.
        side.learnedMasks = {0x1111, 0x2222, 0xFFFF, 0x4444};
        side.attackPointsPerTurn = 7;
        CharacterRecord& record = cleared.character(c);
        record.experience = 5000;
        record.stats = {10, 300, 4, 40};
        record.level = 12;
        record.evade = 9;
        record.commandProgress[6] = 77;
    }
    cleared.setMoney(1234);
    cleared.setProgressFlags(0x4001);

    GameState learned = emptyGame();
    carryOverNewGamePlus(cleared, learned, only(NewGamePlusChoice::Learned), {});
    // For character 0 the third mask is shared out: this choice takes 0x1FF0 and Growth takes
    // 0x000E. Character 8 gets nothing of it here and all of 0x1FFE with Growth.
    EXPECT_EQ(learned.sideRecord(0).learnedMasks, (std::array<u16, 4>{0x1111, 0, 0x1FF0, 0}));
    EXPECT_EQ(learned.sideRecord(8).learnedMasks, (std::array<u16, 4>{0x1111, 0, 0, 0}));
    EXPECT_EQ(learned.character(4).commandProgress[6], 77);
    // Level and money stay as in the fresh game, since this choice covers only what was learned.
    EXPECT_EQ(learned.character(4).level, 0);
    EXPECT_EQ(learned.money(), 0u);

    GameState grown = emptyGame();
    carryOverNewGamePlus(cleared, grown, only(NewGamePlusChoice::Growth), {});
    EXPECT_EQ(grown.sideRecord(0).learnedMasks, (std::array<u16, 4>{0, 0x2222, 0x000E, 0x4444}));
    EXPECT_EQ(grown.sideRecord(8).learnedMasks, (std::array<u16, 4>{0, 0x2222, 0x1FFE, 0x4444}));
    // The cleared game's 7 arrives as 6 unless the late commands are chosen too, as the third run
    // shows.
    EXPECT_EQ(grown.sideRecord(3).attackPointsPerTurn, 6);
    // The current values are raised to their maxima: 10 of 300 becomes 300 and 4 of 40 becomes 40.
    EXPECT_EQ(grown.character(3).stats, (std::array<u16, 4>{300, 300, 40, 40}));
    EXPECT_EQ(grown.character(3).experience, 5000u);
    EXPECT_EQ(grown.character(3).level, 12);
    EXPECT_EQ(grown.character(3).evade, 9);
    EXPECT_EQ(grown.character(3).commandProgress[6], 0);

    GameState late = emptyGame();
    late.setProgressFlags(0x0002);
    NewGamePlusChoices choices = only(NewGamePlusChoice::Growth, 1, 1);
    choices[static_cast<size_t>(NewGamePlusChoice::Money)] = 2; // only exactly 1 acts
    carryOverNewGamePlus(cleared, late, choices, {});
    EXPECT_EQ(late.sideRecord(3).attackPointsPerTurn, 7);
    // The fresh game keeps its own 0x0002 and gains 0x4000, but 0x0001 from the cleared game does
    // not come across.
    EXPECT_EQ(late.progressFlags(), 0x4002);
    EXPECT_EQ(late.startKind, StartKind::NewGamePlusExtended);
    EXPECT_EQ(late.money(), 0u);
}

TEST(NewGamePlus, GrowthCopiesTheRecordsBytes60To83And88To95And98And99WithPointsRefilled)
{
    using RecordBytes = std::array<u8, sizeof(CharacterRecord)>;
    GameState cleared = emptyGame();
    RecordBytes pattern;
    // Byte i holds i + 1, so a byte copied from the wrong offset shows itself by its value.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<u8>(i + 1);
    std::memcpy(&cleared.character(5), pattern.data(), pattern.size());

    GameState grown = emptyGame();
    // Taken before the carry-over, because bytes outside the copied ranges must keep these values,
    // and some of them are 255, not zero.
    const RecordBytes fresh = std::bit_cast<RecordBytes>(grown.character(5));
    carryOverNewGamePlus(cleared, grown, only(NewGamePlusChoice::Growth), {});
    const RecordBytes made = std::bit_cast<RecordBytes>(grown.character(5));
    for (size_t i = 0; i < made.size(); ++i) {
        const bool copied = (i >= 60 && i <= 83) || (i >= 88 && i <= 95) || i == 98 || i == 99;
        // The current hit and ether points, at 76 and 80, take the maxima at 78 and 82.
        const bool refilled = (i >= 76 && i <= 77) || (i >= 80 && i <= 81);
        // The refill is tested first because its bytes lie inside the copied range. Byte 76 must
        // hold 79, the pattern's byte 78, whereas byte 60 is a plain copy and holds 61.
        EXPECT_EQ(made[i], refilled ? pattern[i + 2] : copied ? pattern[i] : fresh[i]) << "byte " << i;
    }
}

TEST(PartyOrderMatch, ComparesTheMembersAsSets)
{
    // The count is set along with the members, because it tells how many of them are valid.
    const auto order = [](std::initializer_list<u8> members) {
        PartyOrder record;
        std::ranges::copy(members, record.members.begin());
        record.count = static_cast<u32>(members.size());
        return record;
    };
    struct Case {
        PartyOrder order;
        PartySlots slots;
        bool matches;
    };
    // Order and repeats do not matter, but both sides must name the same members, so 3 and 4 do
    // not match a party of 3, 4 and 5. Recorded 9 matches party member 2, and 10 matches 6. A slot
    // of 255 is empty, and two empty sides do not count as a match.
    const Case cases[] = {
        {order({9, 0}), {2, 0, 255}, true},     {order({}), {255, 255, 255}, false},
        {order({3, 4}), {3, 4, 5}, false},      {order({5, 4, 3}), {3, 4, 5}, true},
        {order({10, 10}), {6, 255, 255}, true}, {order({1, 1, 2}), {2, 1, 255}, true},
        {order({1, 2}), {1, 2, 60}, true}, // an unknown byte stands for nobody
    };
    // The casts make a failure print the first member and slot as numbers instead of characters.
    for (const Case& c : cases)
        EXPECT_EQ(partyOrderMatchesParty(c.order, c.slots), c.matches)
            << int(c.order.members[0]) << " " << int(c.slots[0]);
}

} // namespace
} // namespace corvath
