// The layout of the game's 9,048-byte state block, which the new-game file and the memory-card
// saves share. Only GameState holds one; everyone else goes through its accessors.
#pragma once

#include "kernel/state/CharacterRecord.h"

#include <bit>
#include <cstddef>
#include <type_traits>

namespace corvath {

inline constexpr size_t kStateBlockSize = 9048;
inline constexpr u32 kNameCount = 31;
inline constexpr size_t kNameSize = 20;
inline constexpr u32 kGameVariableCount = 512;
inline constexpr u32 kPartySize = 3;

/// A byte for each party slot, slot 0 first; 255 marks an empty slot.
using PartySlots = std::array<u8, kPartySize>;

/// The block from the 120 bytes before the characters' side records on, which a save holds as it is.
struct StateBlockTail {
    template <size_t Size>
    struct Inventory {
        std::array<u8, Size> counts;
        std::array<u8, Size> items;
    };

    /// Where the game is to resume.
    struct Place {
        u16 map, facing, word8990, entrance, song;
    };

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
    /// The battle's sixteen script words, which the game keeps here while a save is written and read.
    std::array<u16, 16> battleWords;
    std::array<u32, 2> arenaRecord;
    u32 arenaFlags;
    std::array<u8, 8> carried9040;
};

struct StateBlock {
    std::array<std::array<u8, kNameSize>, kNameCount> names;
    std::array<CharacterRecord, kCharacterCount> characters;
    std::array<GearRecord, kGearCount> gears;
    StateBlockTail tail;
};

static_assert(std::endian::native == std::endian::little);
static_assert(std::has_unique_object_representations_v<StateBlock>, "no padding");
static_assert(sizeof(StateBlock) == kStateBlockSize);
static_assert(offsetof(StateBlock, characters) == 620 && offsetof(StateBlock, gears) == 2424);
static_assert(offsetof(StateBlock, tail) == 5704 && offsetof(StateBlockTail, sideRecords) == 5824 - 5704);
static_assert(offsetof(StateBlockTail, worldMapPos) == 6188 - 5704 && offsetof(StateBlockTail, money) == 6436 - 5704);
static_assert(offsetof(StateBlockTail, variables) == 6448 - 5704 && offsetof(StateBlockTail, party) == 7476 - 5704);
static_assert(offsetof(StateBlockTail, weapons) == 7480 - 5704 && offsetof(StateBlockTail, items) == 8080 - 5704);
static_assert(offsetof(StateBlockTail, gearParts) == 8580 - 5704 && offsetof(StateBlockTail, inGear) == 8881 - 5704);
static_assert(offsetof(StateBlockTail, progressFlags) == 8886 - 5704 &&
              offsetof(StateBlockTail, locked) == 8984 - 5704);
static_assert(offsetof(StateBlockTail, place) == 8986 - 5704 && offsetof(StateBlockTail, battleWords) == 8996 - 5704);
static_assert(offsetof(StateBlockTail, arenaRecord) == 9028 - 5704 &&
              offsetof(StateBlockTail, arenaFlags) == 9036 - 5704);

} // namespace corvath
