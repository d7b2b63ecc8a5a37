/*
 * Copies the chosen parts of a cleared game into a fresh one: `carryOverNewGamePlus` tests the
 * choices in turn and hands each larger part to its own carry function. Items and equipment go
 * through `mergeIntoInventory`, so they join what `fresh` already holds, whereas money and
 * character growth overwrite it. The cleared game is only read. Learned and Growth both write the
 * gear-attack word of a side record but take separate bits of it, so either can act without the
 * other.
 */
#include "saves/newgame/NewGamePlus.h"

#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr size_t kItemEntrySize = 16;
constexpr size_t kItemFlagsByte = 6;
constexpr u8 kNotCarried = 0x10;

/// Bits of a side record's gear-attack word that the choices carry.
constexpr u16 kLearnedAttackBits = 0x1FF0;
// Shares no bit with `kLearnedAttackBits`. Together they make 0x1FFE, so bits 0 and 13 to 15 stay
// as the fresh game has them.
constexpr u16 kGrowthAttackBits = 0x000E;
/// Character 8 learns his gear attacks by growth alone.
constexpr u32 kGrowthLearner = 8;
constexpr u8 kMostAttackPoints = 6;

bool chosen(const NewGamePlusChoices& choices, NewGamePlusChoice choice)
{
    return choices[static_cast<size_t>(choice)] == 1;
}

u8 value(const NewGamePlusChoices& choices, NewGamePlusChoice choice)
{
    return choices[static_cast<size_t>(choice)];
}

bool isItem(u8 item)
{
    return item != 0 && item != kNoItem;
}

void merge(GameState& game, InventoryKind kind, u8 item, u32 count)
{
    mergeIntoInventory(game, static_cast<u8>(kind), item, count);
}

/// Items that the table marks, when the table reaches them.
bool leftBehind(ByteSpan itemTable, u8 item)
{
    // Item 3 has its flags at 16 * 3 + 6 = 54. An item whose byte lies past the table's end counts
    // as unmarked, so an empty table leaves nothing behind.
    const size_t at = kItemEntrySize * item + kItemFlagsByte;
    return at < itemTable.size() && (itemTable[at] & kNotCarried) != 0;
}

void carryInventory(const GameState& cleared, GameState& fresh, InventoryKind kind, ByteSpan itemTable = {})
{
    const ByteSpan counts = cleared.inventoryCounts(kind);
    const ByteSpan items = cleared.inventoryItems(kind);
    for (size_t entry = 0; entry < items.size(); ++entry)
        if (counts[entry] != 0 && !leftBehind(itemTable, items[entry]))
            merge(fresh, kind, items[entry], counts[entry]);
}

/// A character who has left for his other form keeps his equipment there.
bool keepsEquipment(const GameState& cleared, u32 character)
{
    if (character == 2)
        return (cleared.progressFlags() & kProgressCopiedToNine) == 0;
    if (character == 6)
        return (cleared.progressFlags() & kProgressCopiedToTen) == 0;
    return true;
}

void carryEquipment(const GameState& cleared, GameState& fresh)
{
    // Stored pieces go in before worn ones. Once an inventory is full, a worn piece can still join
    // a stack of its kind but is otherwise dropped.
    for (const InventoryKind kind :
         {InventoryKind::Weapons, InventoryKind::Accessories, InventoryKind::GearWeapons, InventoryKind::GearParts})
        carryInventory(cleared, fresh, kind);
    // Gears are marked first and merged afterwards, so a gear that two characters' records name
    // gives its parts only once.
    std::array<bool, kGearCount> ridden{};
    for (u32 c = 0; c < kCharacterCount; ++c) {
        if (!keepsEquipment(cleared, c))
            continue;
        const CharacterRecord& record = cleared.character(c);
        merge(fresh, InventoryKind::Weapons, record.weaponIndex, 1);
        for (const u8 accessory : record.accessoryIndices)
            merge(fresh, InventoryKind::Accessories, accessory, 1);
        if (record.gear < kGearCount)
            ridden[record.gear] = true;
    }
    for (u32 g = 0; g < kGearCount; ++g) {
        if (!ridden[g])
            continue;
        const GearRecord& gear = cleared.gear(g);
        merge(fresh, InventoryKind::GearWeapons, gear.mainItem, 1);
        for (const u8 part : gear.fourthParts)
            merge(fresh, InventoryKind::GearParts, part, 1);
    }
}

u16 withBits(u16 word, u16 from, u16 mask)
{
    // With mask 0x1FF0, word 0x000A and from 0x1234 give 0x000A | 0x1230 = 0x123A.
    return static_cast<u16>((word & ~mask) | (from & mask));
}

void carryLearned(const GameState& cleared, GameState& fresh)
{
    for (u32 c = 0; c < kCharacterCount; ++c) {
        const CharacterSideRecord& old = cleared.blockTail().sideRecords[c];
        CharacterSideRecord& side = fresh.sideRecord(c);
        side.learned(Learned::Daravuvads) = old.learned(Learned::Daravuvads);
        // Character 8's word is left alone here; `carryGrowth` takes these bits for him together
        // with the growth bits.
        if (c != kGrowthLearner)
            side.learned(Learned::GearAttacks) =
                withBits(side.learned(Learned::GearAttacks), old.learned(Learned::GearAttacks), kLearnedAttackBits);
        fresh.character(c).commandProgress = cleared.character(c).commandProgress;
    }
}

/// Experience, levels and attributes, with the hit and ether points filled to their new maximum.
void carryRecordGrowth(const CharacterRecord& old, CharacterRecord& record)
{
    record.experience = old.experience;
    record.etherExperience = old.etherExperience;
    record.toNextLevel = old.toNextLevel;
    record.toNextEtherLevel = old.toNextEtherLevel;
    record.stats = old.stats;
    record.attack = old.attack;
    record.defence = old.defence;
    record.agility = old.agility;
    record.ether = old.ether;
    record.etherDefence = old.etherDefence;
    record.carried93 = old.carried93;
    record.hit = old.hit;
    record.evade = old.evade;
    record.level = old.level;
    record.etherLevel = old.etherLevel;
    // Has to follow the copies above, or the points would be filled to the fresh record's maximum
    // instead of the carried one.
    record.stat(CharacterStat::Hp) = record.stat(CharacterStat::MaxHp);
    record.stat(CharacterStat::Ep) = record.stat(CharacterStat::MaxEp);
}

void carryGrowth(const GameState& cleared, GameState& fresh, const NewGamePlusChoices& choices)
{
    // Six attack points a turn, or seven with the late commands: the choice's byte is used as a number here.
    const u8 mostPoints = value(choices, NewGamePlusChoice::LateCommands) | kMostAttackPoints;
    for (u32 c = 0; c < kCharacterCount; ++c) {
        carryRecordGrowth(cleared.character(c), fresh.character(c));
        const CharacterSideRecord& old = cleared.blockTail().sideRecords[c];
        CharacterSideRecord& side = fresh.sideRecord(c);
        side.learned(Learned::Ethers) = old.learned(Learned::Ethers);
        side.learned(Learned::GearEthers) = old.learned(Learned::GearEthers);
        const u16 mask = c == kGrowthLearner ? kGrowthAttackBits | kLearnedAttackBits : kGrowthAttackBits;
        side.learned(Learned::GearAttacks) =
            withBits(side.learned(Learned::GearAttacks), old.learned(Learned::GearAttacks), mask);
        // Seven old points stay 7 with the late commands (1 | 6 = 7) but drop to 6 without them (0
        // | 6 = 6); a lower number is carried as it is.
        side.attackPointsPerTurn = std::min(old.attackPointsPerTurn, mostPoints);
    }
}

} // namespace

void mergeIntoInventory(GameState& game, u8 inventoryKind, u8 item, u32 count)
{
    // Numbers that stand for no item end here, so the carry functions can pass empty equipment
    // slots without a test of their own.
    if (!isItem(item) || inventoryKind >= kInventoryKindCount)
        return;
    const auto kind = static_cast<InventoryKind>(inventoryKind);
    const std::span<u8> counts = game.inventoryCounts(kind);
    const std::span<u8> items = game.inventoryItems(kind);
    for (size_t entry = 0; entry < items.size(); ++entry) {
        // An entry with count 0 is free even if an item number is still in it, so it is not taken
        // for a stack.
        if (items[entry] == item && counts[entry] != 0) {
            // 60 + 50 = 110 becomes 99. The surplus is dropped; it does not open a second stack.
            counts[entry] = static_cast<u8>(std::min<u32>(counts[entry] + count, kMostOfAnItem));
            return;
        }
    }
    // Reached only when no entry holds a stack of the item. Taking a free entry during the first
    // search could split one item over two entries.
    for (size_t entry = 0; entry < items.size(); ++entry) {
        if (counts[entry] == 0 || items[entry] == 0) {
            items[entry] = item;
            counts[entry] = static_cast<u8>(std::min<u32>(count, kMostOfAnItem));
            return;
        }
    }
}

void carryOverNewGamePlus(const GameState& cleared, GameState& fresh, const NewGamePlusChoices& choices,
                          ByteSpan itemTable)
{
    if (chosen(choices, NewGamePlusChoice::Money))
        fresh.setMoney(cleared.money());
    if (chosen(choices, NewGamePlusChoice::Equipment))
        carryEquipment(cleared, fresh);
    if (chosen(choices, NewGamePlusChoice::Items))
        carryInventory(cleared, fresh, InventoryKind::Items, itemTable);
    if (chosen(choices, NewGamePlusChoice::Learned))
        carryLearned(cleared, fresh);
    if (chosen(choices, NewGamePlusChoice::Growth))
        carryGrowth(cleared, fresh, choices);
    if (chosen(choices, NewGamePlusChoice::LateCommands))
        fresh.setProgressFlags(fresh.progressFlags() | (cleared.progressFlags() & kProgressLateCommands));
    // Happens whatever was chosen. The byte is added as a number: 0 gives `NewGamePlus` itself, 1
    // the value after it.
    fresh.startKind = static_cast<StartKind>(u8(StartKind::NewGamePlus) + value(choices, NewGamePlusChoice::Extended));
}

} // namespace corvath
