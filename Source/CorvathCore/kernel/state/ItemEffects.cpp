/*
 * Reads a 16-byte item record and carries out on one character each effect whose bit is set. HP
 * and EP are restored first, against the maxima as they stand, and attributes and weight change
 * after that. The effects that grant everything reach the whole game state, and the record's
 * amount selects which of them runs.
 */
#include "kernel/state/ItemEffects.h"

#include "base/ByteReader.h"
#include "base/Flags.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr size_t kEffectRecordSize = 16;

enum class Effect : u16 {
    GrantsEverything = 1 << 0,
    ChangesWeight = 1 << 1,
    Raises = 1 << 2,
    RestoresEp = 1 << 14,
    RestoresHp = 1 << 15,
};

enum class Raised : u8 {
    ToTwelve = 1 << 0,
    Agility = 1 << 1,
    MaxEp = 1 << 2,
    MaxHp = 1 << 3,
    EtherDefence = 1 << 4,
    Ether = 1 << 5,
    Defence = 1 << 6,
    Attack = 1 << 7, ///< For a change of weight: it is gained rather than lost.
};

struct ItemEffect {
    u8 amount;
    Flags<Effect> effects;
    u8 weight;
    Flags<Raised> raised;
};

struct FullSkills {
    u64 learnedMasks;
    u16 flagWord;
};

constexpr FullSkills kFullSkills[kCharacterCount] = {
    {0xFE00FFF0FF00FFF8, 0xE000}, {0xFFF0FFF0FFF0FFE0, 0xC000}, {0xFF00FFF0FFE0FFE0, 0x8000},
    {0xFF00FFF0FFC0FFE0, 0xF000}, {0xFFC0FFF0FFC0FFC0, 0xE000}, {0xF000FFF0F000FFC0, 0x8000},
    {0xFF00FFF0FF00FFC0, 0x8000}, {0xFF000000FF000000, 0x0000}, {0x0000FFF0F8000000, 0xE000},
    {0xFFE0FFF0FFE0FFE0, 0x8000}, {0xFF00FFF0FF00FFC0, 0x8000},
};

struct FullInventory {
    InventoryKind kind;
    u8 lastItem;
    u8 slotOfFirst;
};

constexpr FullInventory kFullInventories[] = {
    {InventoryKind::Items, 75, 3},       {InventoryKind::Weapons, 71, 1},    {InventoryKind::Accessories, 149, 1},
    {InventoryKind::GearWeapons, 71, 1}, {InventoryKind::GearParts, 104, 1},
};

// Takes byte 8 as the amount, bytes 10 and 11 as the effects, byte 12 as the weight and byte 13 as
// the raised bits. Braces evaluate the reads from left to right, so the fields of ItemEffect must
// keep the record's order.
ItemEffect readItemEffect(ByteSpan record)
{
    ByteReader in(record);
    in.skip(8);
    const u8 amount = in.read<u8>();
    in.skip(1);
    return {amount, in.read<Effect>(), in.read<u8>(), in.read<Raised>()};
}

/// False when the stat was full already. A stat above its maximum comes down even when nothing
/// is added.
bool restore(u16& stat, u16 maximum, int amount)
{
    const bool wanted = stat != maximum;
    if (wanted)
        stat = std::min(static_cast<u16>(stat + amount), maximum);
    return wanted;
}

template <typename Stat>
void raise(Stat& stat, int amount, int cap, bool capped)
{
    // The cast back to Stat wraps an uncapped sum before the limit applies: a byte of 195 raised
    // by 70 makes 265, which ends as 200 when capped and as 9 when not.
    const int sum = capped ? stat + amount : static_cast<Stat>(stat + amount);
    stat = static_cast<Stat>(std::min(sum, cap));
}

void raiseAttributes(CharacterRecord& record, const ItemEffect& item, bool capped)
{
    constexpr u16 kMostEp = 99;
    const auto raiseIf = [&](Raised which, auto& stat, int cap) {
        if (item.raised.has(which))
            raise(stat, item.amount, cap, capped);
    };
    u16& maxEp = record.stat(CharacterStat::MaxEp);
    raiseIf(Raised::Attack, record.attack, 200);
    raiseIf(Raised::Defence, record.defence, 200);
    raiseIf(Raised::Ether, record.ether, 200);
    raiseIf(Raised::EtherDefence, record.etherDefence, 200);
    raiseIf(Raised::MaxHp, record.stat(CharacterStat::MaxHp), 999);
    raiseIf(Raised::MaxEp, maxEp, kMostEp);
    if (capped) {
        raiseIf(Raised::Agility, record.agility, 16);
        raiseIf(Raised::ToTwelve, record.raisedToTwelve, 12);
    }
    // Runs even when the item leaves maximum EP alone, so a value already above 99 comes down.
    maxEp = std::min(maxEp, kMostEp);
}

// A gain goes through the wrapping sum, so 190 plus 100 becomes 34, while a loss stops at 0.
void changeWeight(CharacterRecord& record, const ItemEffect& item)
{
    if (item.raised.has(Raised::Attack))
        raise(record.addedWeight, item.weight, 200, false);
    else
        record.addedWeight -= std::min(record.addedWeight, item.weight);
}

void grantEverySkill(GameState& game)
{
    game.setJoinedCharacters((1 << kCharacterCount) - 1);
    for (u32 id = 0; id < kCharacterCount; ++id) {
        CharacterSideRecord& side = game.sideRecord(id);
        // The lowest 16 bits become the first mask: character 0 gets 0xFFF8, 0xFF00, 0xFFF0 and
        // 0xFE00.
        side.learnedMasks = std::bit_cast<std::array<u16, 4>>(kFullSkills[id].learnedMasks);
        side.attackPointsPerTurn = 7;
        side.flagWord = kFullSkills[id].flagWord;
    }
}

void grantEveryItem(GameState& game)
{
    for (const FullInventory& full : kFullInventories)
        for (u8 i = 0; i < full.lastItem; ++i) {
            // Ids start at 1, so Items fill slots 3 to 77 with ids 1 to 75. Whatever those slots
            // held is overwritten, and the slots before them stay as they were.
            game.inventoryItems(full.kind)[full.slotOfFirst + i] = i + 1;
            game.inventoryCounts(full.kind)[full.slotOfFirst + i] = 10;
        }
}

} // namespace

bool applyItemEffect(GameState& game, u32 character, ByteSpan effectRecord, bool capped)
{
    if (effectRecord.size() < kEffectRecordSize)
        return false;
    const ItemEffect item = readItemEffect(effectRecord);
    CharacterRecord& record = game.character(character);

    const bool forHp = item.effects.has(Effect::RestoresHp);
    const bool forEp = item.effects.has(Effect::RestoresEp);
    // Restoring precedes raising, so HP of 100 out of 100 stays at 100 when the same item lifts
    // the maximum to 120.
    const bool hpWanted =
        restore(record.stat(CharacterStat::Hp), record.stat(CharacterStat::MaxHp), forHp ? 50 * item.amount : 0);
    const bool epWanted =
        restore(record.stat(CharacterStat::Ep), record.stat(CharacterStat::MaxEp), forEp ? 10 * item.amount : 0);
    if (item.effects.has(Effect::Raises))
        raiseAttributes(record, item, capped);
    if (item.effects.has(Effect::ChangesWeight))
        changeWeight(record, item);
    if (item.effects.has(Effect::GrantsEverything) && item.amount == 2)
        grantEverySkill(game);
    if (item.effects.has(Effect::GrantsEverything) && item.amount == 1)
        grantEveryItem(game);

    // Past the size check only a restoring item can answer false, when every stat it restores was
    // already full.
    return (!forHp && !forEp) || (forHp && hpWanted) || (forEp && epWanted);
}

} // namespace corvath
