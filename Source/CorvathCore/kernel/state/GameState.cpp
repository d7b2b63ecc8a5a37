/*
 * Reads and writes the one block that holds the game's state, either through its typed fields or
 * as raw bytes at an offset. Functions for the real characters and gears index the typed arrays
 * and refuse an index past their end. The `addressed` ones also accept character ids beyond the
 * array and reach them by offset, so they may read or write other fields of the block. Inventories
 * are pairs of parallel lists, counts and item ids, that share a slot number.
 */
#include "kernel/state/GameState.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvath {
namespace {

// A map word with any of these bits set is a place on the world map; programOfPlace tests them.
constexpr u16 kWorldMapPlaceBits = 0x3C00;

/// Where the block keeps record `id` of a run of records from the eleventh characters' on.
template <typename Record>
constexpr size_t addressedRecordAt(u32 id)
{
    // Worked out as a byte offset because an id past the eleventh would be outside the array: id
    // 20 lies 20 * 164 = 3280 bytes after the first character.
    if constexpr (std::is_same_v<Record, CharacterRecord>)
        return offsetof(StateBlock, characters) + size_t{id} * sizeof(CharacterRecord);
    else
        return offsetof(StateBlock, tail) + offsetof(StateBlockTail, sideRecords) +
               size_t{id} * sizeof(CharacterSideRecord);
}
// The last addressed side record ends where the next would begin, so this proves that it lies
// inside the block.
static_assert(addressedRecordAt<CharacterSideRecord>(kLastAddressedCharacter + 1) <= kStateBlockSize);

/// The counts and the item ids of one kind, as spans of the block's own constness.
template <typename Span, typename Block>
std::pair<Span, Span> inventoryOf(Block& block, InventoryKind kind)
{
    const auto runs = [](auto& list) { return std::pair<Span, Span>(list.counts, list.items); };
    switch (kind) {
    case InventoryKind::Items: return runs(block.items);
    case InventoryKind::Weapons: return runs(block.weapons);
    case InventoryKind::Accessories: return runs(block.accessories);
    case InventoryKind::GearWeapons: return runs(block.gearWeapons);
    case InventoryKind::GearParts: return runs(block.gearParts);
    }
    // A kind outside the enum has two empty lists, so a search through them finds nothing.
    return {};
}

} // namespace

std::span<const u8, kStateBlockSize> GameState::block() const
{
    // A view and not a copy: it shows later changes to the fields, and writes through the mutable
    // one below change them.
    return std::span<const u8, kStateBlockSize>(reinterpret_cast<const u8*>(&block_), kStateBlockSize);
}

std::span<u8, kStateBlockSize> GameState::writableBlock()
{
    return std::span<u8, kStateBlockSize>(reinterpret_cast<u8*>(&block_), kStateBlockSize);
}

void GameState::setBlock(std::span<const u8, kStateBlockSize> bytes)
{
    // The span's fixed size makes the compiler refuse a block of another length.
    std::ranges::copy(bytes, writableBlock().begin());
}

void GameState::setBlockWord(size_t offset, u16 value)
{
    // Subtracting on the block's side keeps a huge offset from wrapping round. memcpy allows odd
    // offsets, and an offset with no room for both bytes is ignored.
    if (offset <= kStateBlockSize - sizeof value)
        std::memcpy(writableBlock().data() + offset, &value, sizeof value);
}

namespace {

// Offsets in the block of two runs of charges, one byte for each item id.
constexpr size_t kMemberChargesAt = 8838;
constexpr size_t kGearChargesAt = 8886;

} // namespace

std::optional<u8> GameState::ammunitionCharge(bool ofGear, u8 item) const
{
    const size_t at = (ofGear ? kGearChargesAt : kMemberChargesAt) + item;
    if (at >= kStateBlockSize)
        return std::nullopt;
    return block()[at];
}

bool GameState::setAmmunitionCharge(bool ofGear, u8 item, u8 charge)
{
    const size_t at = (ofGear ? kGearChargesAt : kMemberChargesAt) + item;
    if (at >= kStateBlockSize)
        return false;
    writableBlock()[at] = charge;
    return true;
}

std::optional<u16> GameState::characterFlagWord(u32 id) const
{
    // Stricter than the `addressed` functions: only the eleven real characters are accepted, as
    // the array is indexed directly.
    if (id >= kCharacterCount)
        return std::nullopt;
    return block_.tail.sideRecords[id].flagWord;
}

bool GameState::setCharacterFlagWord(u32 id, u16 flags)
{
    if (id >= kCharacterCount)
        return false;
    sideRecord(id).flagWord = flags;
    return true;
}

template <typename Record, typename Field>
std::optional<Field> GameState::addressed(u32 id, size_t field) const
{
    if (id > kLastAddressedCharacter)
        return std::nullopt;
    Field value;
    // Copied as bytes because past the eleventh record there is no Record object to refer to, and
    // the place may not suit the field's alignment. `field` is a byte offset within the record.
    std::memcpy(&value, block().data() + addressedRecordAt<Record>(id) + field, sizeof value);
    return value;
}

template <typename Record, typename Field>
bool GameState::setAddressed(u32 id, const Field& value, size_t field)
{
    // The limit is itself a valid id.
    if (id > kLastAddressedCharacter)
        return false;
    std::memcpy(writableBlock().data() + addressedRecordAt<Record>(id) + field, &value, sizeof value);
    return true;
}

bool GameState::setCharacterToNext(u32 id, u32 toNextLevel, u32 toNextEtherLevel)
{
    // Both writes test the same id, so either both happen or neither does.
    return setAddressed<CharacterRecord>(id, toNextLevel, offsetof(CharacterRecord, toNextLevel)) &&
           setAddressed<CharacterRecord>(id, toNextEtherLevel, offsetof(CharacterRecord, toNextEtherLevel));
}

std::optional<u8> GameState::addressedGearByte(u32 index, size_t offset) const
{
    // Worked out in 64 bits, so that a large index cannot wrap back into the block.
    const u64 at = offsetof(StateBlock, gears) + u64{sizeof(GearRecord)} * index + offset;
    // The index is not held to kGearCount: one past the last gear reads the bytes that follow, as
    // long as they are in the block.
    if (offset >= sizeof(GearRecord) || at >= kStateBlockSize)
        return std::nullopt;
    return block()[at];
}

std::optional<u8> GameState::gearOfCharacter(u32 id) const
{
    return addressed<CharacterRecord, u8>(id, offsetof(CharacterRecord, gear));
}

bool GameState::setGearOfCharacter(u32 id, u8 gear)
{
    return setAddressed<CharacterRecord>(id, gear, offsetof(CharacterRecord, gear));
}

std::optional<CharacterSideRecord> GameState::addressedSideRecord(u32 id) const
{
    return addressed<CharacterSideRecord>(id);
}

bool GameState::setAddressedSideRecord(u32 id, const CharacterSideRecord& record)
{
    return setAddressed<CharacterSideRecord>(id, record);
}

bool GameState::moveCharacterRecord(u32 from, u32 to)
{
    if (from >= kCharacterCount || to >= kCharacterCount)
        return false;
    // The source keeps its contents. The side record must go along, or the character would have
    // another's learned skills.
    character(to) = character(from);
    sideRecord(to) = sideRecord(from);
    return true;
}

std::optional<u32> GameState::gearHp(u32 index) const
{
    return index < kGearCount ? std::optional(gear(index).hp) : std::nullopt;
}

std::optional<u32> GameState::gearMaxHp(u32 index) const
{
    return index < kGearCount ? std::optional(gear(index).maxHp) : std::nullopt;
}

bool GameState::setGearHp(u32 index, u32 hp)
{
    if (index >= kGearCount)
        return false;
    // Stored as given, without regard to maxHp.
    gear(index).hp = hp;
    return true;
}

void GameState::copyGearRecordFields()
{
    // Fills up every gear's record, whether or not a character has that gear.
    for (GearRecord& record : block_.gears) {
        record.hp = record.maxHp;
        record.fuel = record.maxFuel;
    }
}

bool GameState::moveGearRecord(u32 from, u32 to)
{
    if (from >= kGearCount || to >= kGearCount)
        return false;
    gear(to) = gear(from);
    return true;
}

std::span<u8> GameState::inventoryCounts(InventoryKind kind)
{
    return inventoryOf<std::span<u8>>(block_.tail, kind).first;
}

ByteSpan GameState::inventoryCounts(InventoryKind kind) const
{
    return inventoryOf<ByteSpan>(block_.tail, kind).first;
}

std::span<u8> GameState::inventoryItems(InventoryKind kind)
{
    return inventoryOf<std::span<u8>>(block_.tail, kind).second;
}

ByteSpan GameState::inventoryItems(InventoryKind kind) const
{
    return inventoryOf<ByteSpan>(block_.tail, kind).second;
}

bool GameState::isFreeSlot(InventoryKind kind, size_t slot) const
{
    // Any one of three signs makes a slot free: id 0, kNoItem or a count of 0. `slot` must lie
    // inside the list.
    const u8 item = inventoryItems(kind)[slot];
    return item == 0 || item == kNoItem || inventoryCounts(kind)[slot] == 0;
}

std::optional<size_t> GameState::findItem(InventoryKind kind, u8 item) const
{
    const auto [counts, items] = inventoryOf<ByteSpan>(block_.tail, kind);
    // A slot with the right id but a count of 0 is passed over, so the slot returned holds at
    // least one.
    for (size_t slot = 0; slot < items.size(); ++slot)
        if (items[slot] == item && counts[slot] != 0)
            return slot;
    return std::nullopt;
}

bool GameState::removeOneItem(InventoryKind kind, u8 item)
{
    const auto slot = findItem(kind, item);
    // The count drops only when a slot was found, and findItem promises at least 1 there, so it
    // cannot wrap below 0. Taking the last one also clears the id; the other slots stay where they
    // are.
    if (slot && --inventoryCounts(kind)[*slot] == 0)
        inventoryItems(kind)[*slot] = kNoItem;
    return slot.has_value();
}

void GameState::storeFieldPlace(u16 map, u16 facing, u16 word8992, u16 word8994)
{
    // The right side is built before it is stored, so word8990 keeps its old value. The last
    // argument goes into the field named `song`.
    block_.tail.place = {map, facing, block_.tail.place.word8990, word8992, word8994};
}

void GameState::storeScriptPlace(u16 map, u16 word8990, u16 facing, u16 word8992)
{
    // The arguments come in another order than the fields, with word8990 before facing. The song
    // is the part that is kept.
    block_.tail.place = {map, facing, word8990, word8992, block_.tail.place.song};
}

ProgramId GameState::programOfPlace() const
{
    return placeMap() & kWorldMapPlaceBits ? ProgramId::WorldMap : ProgramId::Field;
}

u32 GameState::words6222And6226() const
{
    // The first element is the low half and the third the high half: 0x1234 and 0x0005 give
    // 0x00051234. The second is left out.
    return block_.tail.worldMapObjectPos[0] | u32{block_.tail.worldMapObjectPos[2]} << 16;
}

} // namespace corvath
