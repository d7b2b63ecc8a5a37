// The records of the Menu's four part tables and of its item table, as the Menu's data file holds them. Only the
// fields that a gear's record takes are named; where their meaning is not known they are named for their place.
#pragma once

#include "base/Types.h"

#include <array>
#include <cstddef>
#include <type_traits>

namespace corvath {

/// A frame: the gear's hit points.
struct FirstTablePart {
    std::array<u8, 4> carried0;
    u32 hp;
    u16 word;
    std::array<u8, 10> carried10;
    u8 agility;
    u8 byte21, byte22, byte23;
};

/// Armour: the gear's defence and armour.
struct SecondTablePart {
    std::array<u8, 8> carried0;
    u16 defence, armour;
    std::array<u8, 8> carried12;
};

/// An engine: the gear's fuel.
struct ThirdTablePart {
    std::array<u8, 6> carried0;
    u16 maxFuel;
    std::array<u8, 4> carried8;
    std::array<u8, 3> bytes; ///< Bytes 12 to 14.
    u8 carried15;
};

/// One of the three parts fitted to a gear, which add up into its totals.
struct FourthTablePart {
    u32 equipMask; ///< Bit g: gear g may be fitted with it.
    std::array<u8, 2> carried4;
    s16 word6;
    u16 exclusionMask; ///< A part may not join a worn one that shares a bit, unless it replaces that one.
    std::array<u8, 3> carried10;
    u8 byte13, byte14;
    u8 carried15;
    std::array<u8, 4> bytes16To19;
    u8 byte20;
    u8 type;   ///< 1 to 11.
    u16 flags; ///< Its low byte also counts for parts of types 5 and 9 to 11.
    u8 byte24;
    u8 carried25;
    u8 flagAmount; ///< What each set flag of a type-4 part adds.
    u8 byte27;
};

struct GearItemRecord {
    /// The attack part that keeps status bits in a gear's type-three flags.
    static constexpr u8 kStatusAttackPart = 100;

    std::array<u8, 4> bytes;
    u32 equipMask; ///< Bit g: gear g may take it.
    std::array<u8, 6> carried8;
    u8 attackPart;
    u8 weaponClass; ///< Ammunition fits a weapon of its own class; a weapon's class is below 5.
    std::array<u8, 2> bytes16;
    u16 word;
};

static_assert(sizeof(FirstTablePart) == 24 && offsetof(FirstTablePart, hp) == 4);
static_assert(offsetof(FirstTablePart, word) == 8 && offsetof(FirstTablePart, agility) == 20);
static_assert(sizeof(SecondTablePart) == 20 && offsetof(SecondTablePart, defence) == 8);
static_assert(sizeof(ThirdTablePart) == 16 && offsetof(ThirdTablePart, maxFuel) == 6);
static_assert(offsetof(ThirdTablePart, bytes) == 12);
static_assert(sizeof(FourthTablePart) == 28 && offsetof(FourthTablePart, word6) == 6);
static_assert(offsetof(FourthTablePart, byte13) == 13 && offsetof(FourthTablePart, bytes16To19) == 16);
static_assert(offsetof(FourthTablePart, type) == 21 && offsetof(FourthTablePart, flags) == 22);
static_assert(offsetof(FourthTablePart, byte24) == 24 && offsetof(FourthTablePart, flagAmount) == 26);
static_assert(sizeof(GearItemRecord) == 20 && offsetof(GearItemRecord, attackPart) == 14);
static_assert(offsetof(GearItemRecord, equipMask) == 4 && offsetof(GearItemRecord, weaponClass) == 15);
static_assert(offsetof(FourthTablePart, equipMask) == 0 && offsetof(FourthTablePart, exclusionMask) == 8);
static_assert(offsetof(GearItemRecord, bytes16) == 16 && offsetof(GearItemRecord, word) == 18);
static_assert(std::has_unique_object_representations_v<FourthTablePart>, "no padding");
static_assert(std::has_unique_object_representations_v<GearItemRecord>, "no padding");

} // namespace corvath
