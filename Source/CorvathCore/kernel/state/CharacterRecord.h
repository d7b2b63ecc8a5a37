// The game's records of a character, laid out as it keeps them in memory and on a memory card. Bytes that no rule
// of ours reads yet are carried along as `carried` runs.
#pragma once

#include "base/Types.h"
#include "kernel/state/GearRecord.h"

#include <array>
#include <cstddef>

namespace corvath {

inline constexpr u32 kCharacterCount = 11;
inline constexpr u8 kNoCharacter = 255;
/// The game's scripts and the gears' pilot list address character records up to this one, past the eleventh: such
/// a record is the bytes of the block that follow, and the same goes for the side records.
inline constexpr u32 kLastAddressedCharacter = 50;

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
    u8 attack, defence, agility, ether, etherDefence, defenceBase, hit, evade;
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
    u16 guardFlags, hitReactionFlags, elementFlags;
    u16 finishingBlows;
    u32 experience, etherExperience;
    u32 toNextLevel, toNextEtherLevel; ///< The experience still needed.
    std::array<u16, 4> stats;          ///< By CharacterStat.
    u8 carried84;
    u8 raisedToTwelve; ///< Meaning unknown; items raise it to at most 12.
    u8 kind;
    u8 carried87;
    u8 attack, defence, agility, ether, etherDefence;
    u8 carried93;
    u8 hit, evade;
    u8 statusSkill;
    u8 carried97;
    u8 level, etherLevel;
    std::array<u8, 2> carried100;
    std::array<u8, 2> loadedAmmunition; ///< Of the first two actions.
    std::array<u8, 2> carried104;
    u8 weaponIndex;
    std::array<u8, 4> carried107;
    u8 firstPairedWeaponIndex;
    std::array<u8, 2> carried112;
    u8 secondPairedWeaponIndex;
    u8 carried115;
    std::array<u8, 3> accessoryIndices;
    u8 baseWeight, addedWeight;
    u8 carried121;
    u16 commandFlags; ///< A bit for each command word.
    std::array<StatusWords, 5> status;
    std::array<u16, 7> commandProgress;
    std::array<u8, 2> carried158;
    u8 gear;             ///< The index of his gear's record, or kNoGear.
    u8 lastEffectAmount; ///< Sums the accessories' effect 10.
    std::array<u8, 2> carried162;

    u16& stat(CharacterStat which) { return stats[static_cast<size_t>(which)]; }
    u16 stat(CharacterStat which) const { return stats[static_cast<size_t>(which)]; }
};

/// The words of a side record that hold a bit for each thing learned.
enum class Learned : u8 { Daravuvads, Ethers, GearAttacks, GearEthers };

/// What a character has learned; it moves with his record.
struct CharacterSideRecord {
    /// By Learned; a daravuvad or ether n is bit 15 - n. Parts of type 6 to 8 give gear attacks.
    std::array<u16, 4> learnedMasks;
    std::array<u8, 15> carried8;
    u8 attackPointsPerTurn;
    u16 carried24;
    /// What his gear's specials give him; bit 15 while the gear he pilots has a part of type 5.
    u16 flagWord;
    std::array<u8, 4> carried28;

    u16& learned(Learned which) { return learnedMasks[static_cast<size_t>(which)]; }
    u16 learned(Learned which) const { return learnedMasks[static_cast<size_t>(which)]; }
};

static_assert(sizeof(CharacterRecord) == 164);
static_assert(offsetof(CharacterRecord, secondWeapon) == 24 && offsetof(CharacterRecord, bonuses) == 40);
static_assert(offsetof(CharacterRecord, effectAmounts) == 48 && offsetof(CharacterRecord, reactionFlags) == 50);
static_assert(offsetof(CharacterRecord, finishingBlows) == 58 && offsetof(CharacterRecord, experience) == 60);
static_assert(offsetof(CharacterRecord, toNextLevel) == 68 && offsetof(CharacterRecord, stats) == 76);
static_assert(offsetof(CharacterRecord, kind) == 86 && offsetof(CharacterRecord, attack) == 88);
static_assert(offsetof(CharacterRecord, hit) == 94 && offsetof(CharacterRecord, level) == 98);
static_assert(offsetof(CharacterRecord, loadedAmmunition) == 102 && offsetof(CharacterRecord, weaponIndex) == 106);
static_assert(offsetof(CharacterRecord, firstPairedWeaponIndex) == 111);
static_assert(offsetof(CharacterRecord, secondPairedWeaponIndex) == 114);
static_assert(offsetof(CharacterRecord, accessoryIndices) == 116 && offsetof(CharacterRecord, baseWeight) == 119);
static_assert(offsetof(CharacterRecord, commandFlags) == 122 && offsetof(CharacterRecord, status) == 124);
static_assert(offsetof(CharacterRecord, commandProgress) == 144 && offsetof(CharacterRecord, gear) == 160);
static_assert(sizeof(CharacterSideRecord) == 32 && offsetof(CharacterSideRecord, attackPointsPerTurn) == 23);
static_assert(offsetof(CharacterSideRecord, flagWord) == 26);

} // namespace corvath
