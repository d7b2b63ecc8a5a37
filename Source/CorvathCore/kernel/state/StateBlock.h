// The layout of the game's 9,048-byte state block, which the new-game file and the memory-card
// saves share. Only GameState holds one; everyone else goes through its accessors.
#pragma once

#include "kernel/state/CharacterRecord.h"

#include <bit>
#include <type_traits>

namespace corvath {

inline constexpr size_t kStateBlockSize = 9048;
inline constexpr u32 kNameCount = 31;
inline constexpr size_t kNameSize = 20;
inline constexpr u32 kGameVariableCount = 512;
inline constexpr u32 kPartySize = 3;

/// A byte for each party slot, slot 0 first; 255 marks an empty slot.
using PartySlots = std::array<u8, kPartySize>;

struct StateBlock {
    template <size_t Size>
    struct Inventory {
        std::array<u8, Size> counts;
        std::array<u8, Size> items;
    };

    struct Place {
        u16 map, facing, word8990, entrance, song;
    };

    std::array<std::array<u8, kNameSize>, kNameCount> names;
    std::array<CharacterRecord, kCharacterCount> characters;
    std::array<GearRecord, kGearCount> gears;
    std::array<u8, 120> carried5704;
    std::array<CharacterSideRecord, kCharacterCount> sideRecords;
    std::array<u8, 12> carried6176;
    std::array<u16, 4> worldMapPos;
    u16 worldMapFlags;
    std::array<u8, 14> carried6198;
    u32 worldMapState;
    std::array<u8, 6> carried6216;
    std::array<u16, 3> worldMapObjectPos;
    std::array<u8, 208> carried6228;
    u32 money;
    std::array<u8, 8> carried6440;
    std::array<u16, kGameVariableCount> variables;
    u16 joined, available;
    PartySlots party;
    u8 carried7479;
    Inventory<100> weapons;
    Inventory<200> accessories;
    Inventory<150> items;
    Inventory<100> gearWeapons;
    Inventory<150> gearParts;
    u8 carried8880;
    PartySlots inGear;
    u16 carried8884;
    u16 progressFlags;
    std::array<u8, 96> carried8888;
    u16 locked;
    Place place;
    std::array<u8, 32> carried8996;
    std::array<u32, 2> arenaRecord;
    u32 arenaFlags;
    std::array<u8, 8> carried9040;
};

static_assert(std::endian::native == std::endian::little);
static_assert(std::has_unique_object_representations_v<StateBlock>, "no padding");
static_assert(sizeof(StateBlock) == kStateBlockSize);

} // namespace corvath
