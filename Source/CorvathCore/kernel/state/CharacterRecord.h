// The game's records of a character and of a gear, laid out as it keeps them in memory and on a
// memory card. Bytes that no rule of ours reads yet are carried along as `carried` runs.
#pragma once

#include "base/Types.h"

#include <array>
#include <cstddef>

namespace corvath {

inline constexpr u32 kCharacterCount = 11;
inline constexpr u32 kGearCount = 20;
inline constexpr u8 kNoCharacter = 255;
inline constexpr u8 kNoGear = 255;

enum class CharacterStat : u8 { Hp, MaxHp, Ep, MaxEp };

/// What a record copies from an equipped weapon.
struct WeaponValues {
    u16 statusBits;
    u8 statusChance;
    u8 statusClass;
    u8 power;
    std::array<u8, 3> carried;
};

/// What the accessories add to the attributes.
struct AttributeBonuses {
    u8 attack, defence, agility, ether, etherDefence, armour, hit, evade;
};

/// One class of status bits: those in force, and those that equipment lends for good.
struct StatusWords {
    u16 current;
    u16 fromEquipment;
};

struct CharacterRecord {
    /// The `kind` that fights with two weapons.
    static constexpr u8 kTwoWeaponKind = 4;

    WeaponValues weapon;
    std::array<u8, 16> carried8;
    WeaponValues secondWeapon;
    std::array<u8, 8> carried32;
    AttributeBonuses bonuses;
    std::array<u8, 2> effectAmounts; ///< The first sums the accessories' effects 8 and 9.
    u16 reactionFlags;
    std::array<u8, 24> carried52;
    std::array<u16, 4> stats; ///< By CharacterStat.
    u8 carried84;
    u8 raisedToTwelve; ///< Meaning unknown; items raise it to at most 12.
    u8 kind;
    u8 carried87;
    u8 attack, defence, agility, ether, etherDefence;
    u8 carried93;
    u8 hit, evade;
    std::array<u8, 10> carried96;
    u8 weaponIndex;
    std::array<u8, 4> carried107;
    u8 firstPairedWeaponIndex;
    std::array<u8, 2> carried112;
    u8 secondPairedWeaponIndex;
    u8 carried115;
    std::array<u8, 3> accessoryIndices;
    u8 baseWeight, addedWeight;
    std::array<u8, 3> carried121;
    std::array<StatusWords, 5> status;
    std::array<u16, 7> commandProgress;
    std::array<u8, 2> carried158;
    u8 gear;             ///< The index of his gear's record, or kNoGear.
    u8 lastEffectAmount; ///< Sums the accessories' effect 10.
    std::array<u8, 2> carried162;

    u16& stat(CharacterStat which) { return stats[static_cast<size_t>(which)]; }
    u16 stat(CharacterStat which) const { return stats[static_cast<size_t>(which)]; }
};

/// What a character has learned; it moves with his record.
struct CharacterSideRecord {
    std::array<u16, 4> learnedMasks;
    std::array<u8, 15> carried8;
    u8 skillLevel;
    u16 carried24;
    u16 flagWord;
    std::array<u8, 4> carried28;
};

struct GearRecord {
    std::array<u8, 56> carried0;
    u16 fuel, maxFuel;
    std::array<u8, 36> carried60;
    u32 hp, maxHp;
    std::array<u8, 60> carried104;
};

static_assert(sizeof(CharacterRecord) == 164 && sizeof(GearRecord) == 164);
static_assert(offsetof(CharacterRecord, bonuses) == 40 && offsetof(CharacterRecord, stats) == 76);
static_assert(offsetof(CharacterRecord, attack) == 88 && offsetof(CharacterRecord, hit) == 94);
static_assert(offsetof(CharacterRecord, weaponIndex) == 106);
static_assert(offsetof(CharacterRecord, accessoryIndices) == 116);
static_assert(offsetof(CharacterRecord, status) == 124 && offsetof(CharacterRecord, gear) == 160);
static_assert(sizeof(CharacterSideRecord) == 32 && offsetof(CharacterSideRecord, flagWord) == 26);
static_assert(offsetof(GearRecord, hp) == 96);

} // namespace corvath
