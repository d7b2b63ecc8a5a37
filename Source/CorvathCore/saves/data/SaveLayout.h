// The game's save data as the game lays it out: what the save screens show of it, the block's names as glyph indices,
// the characters, what a gear is built of and has been through, the block from 5,704 on, and Corvath's extension
// block. Only the saves' own files go through it; everyone else asks the queries of SaveData.h.
#pragma once

#include "kernel/state/StateBlock.h"
#include "saves/data/SaveData.h"
#include "text/tables/KernelNameTables.h"

#include <bit>

namespace corvath {

/// What the save screens show: the party as the display order has it, and the slot.
struct SaveSummary {
    u32 frameCounter;
    std::array<u16, kPartySize> hp, maxHp;
    std::array<u8, kPartySize> ep, maxEp; ///< The low bytes.
    std::array<u8, kPartySize> level, etherLevel;
    std::array<u8, kPartySize> shown; ///< The character as shown, kNoCharacter for none.
    std::array<u8, 4> zero31;
    u8 slot;
};

/// A gear keeps 60 of its 164 bytes in a save; the rest follows from the game's part tables on loading.
struct SavedGear {
    std::array<u8, kGearBuildSize> build; ///< The gear record's first bytes.
    std::array<u8, 4> itemBytes;
    u32 hp;
    u32 zero48;
    u16 fuel;
    u16 zero54;
    u8 wearPercent;
    u8 byte116;
    u8 tolerance;
    u8 zero59;
};

/// Corvath's own block, present when it begins with kExtensionTag.
struct SaveExtension {
    std::array<char, 4> tag;
    u8 expansionMode;
    u8 restoreCount;
    std::array<u8, 851> restoreEntries;
    std::array<char, kSaveExpansionNameLength> expansionName; ///< Zero-padded, with no terminator when full.
    std::array<u8, 4> partyOrder;
    u8 forms;
    u8 startKind;
};

struct SaveImage {
    SaveSummary summary;
    std::array<NameIndices, kNameCount> names;
    std::array<CharacterRecord, kCharacterCount> characters;
    std::array<SavedGear, kGearCount> gears;
    StateBlockTail blockTail;
    SaveExtension extension;
    std::array<u8, 4> zero7931;
    u8 checksum;
};

static_assert(std::has_unique_object_representations_v<SaveImage>, "no padding");
static_assert(sizeof(SaveImage) == kSaveDataSize);
static_assert(offsetof(SaveSummary, hp) == 4 && offsetof(SaveSummary, maxHp) == 10);
static_assert(offsetof(SaveSummary, ep) == 16 && offsetof(SaveSummary, maxEp) == 19);
static_assert(offsetof(SaveSummary, level) == 22 && offsetof(SaveSummary, etherLevel) == 25);
static_assert(offsetof(SaveSummary, shown) == 28 && offsetof(SaveSummary, slot) == 35);
static_assert(sizeof(SavedGear) == 60 && offsetof(SavedGear, itemBytes) == 40 && offsetof(SavedGear, hp) == 44);
static_assert(offsetof(SavedGear, fuel) == 52 && offsetof(SavedGear, wearPercent) == 56);
static_assert(offsetof(SavedGear, tolerance) == 58);
static_assert(offsetof(SaveExtension, restoreEntries) == 7010 - 7004);
static_assert(offsetof(SaveExtension, expansionName) == 7861 - 7004);
static_assert(offsetof(SaveExtension, partyOrder) == 7925 - 7004 && offsetof(SaveExtension, startKind) == 7930 - 7004);
static_assert(offsetof(SaveImage, names) == 36 && offsetof(SaveImage, characters) == 656);
static_assert(offsetof(SaveImage, gears) == 2460 && offsetof(SaveImage, blockTail) == 3660);
static_assert(offsetof(SaveImage, extension) == 7004 && offsetof(SaveImage, checksum) == 7935);

/// Where the game's own part ends and the extension block begins.
inline constexpr size_t kSaveExtensionAt = offsetof(SaveImage, extension);
/// The bytes that restore entries take, and one past the last that they may take.
inline constexpr size_t kRestoreEntriesAt = kSaveExtensionAt + offsetof(SaveExtension, restoreEntries);
inline constexpr size_t kRestoreEntriesEnd = kRestoreEntriesAt + sizeof(SaveExtension::restoreEntries);
inline constexpr size_t kSaveChecksumAt = offsetof(SaveImage, checksum);

inline SaveImage saveImageOf(const SaveData& save)
{
    return std::bit_cast<SaveImage>(save.bytes);
}

inline SaveData saveDataOf(const SaveImage& image)
{
    return {std::bit_cast<decltype(SaveData::bytes)>(image)};
}

} // namespace corvath
