// A gear's record in the game's state block, laid out as the game keeps it in memory. A save holds only the parts it
// is built of and what it has been through; everything else follows again from the Menu's part tables. Bytes that no
// rule of ours reads yet are carried along as `carried` runs.
#pragma once

#include "base/Types.h"

#include <array>
#include <cstddef>

namespace corvath {

inline constexpr u32 kGearCount = 20;
inline constexpr u8 kNoGear = 255;

/// What one of the Menu's 20-byte item records gives a gear.
struct GearItemValues {
    u16 word; ///< The item's u16 at 18; for an attack part of 100, status bits that the gear gains.
    u8 attackPart;
    std::array<u8, 2> bytes; ///< The item's bytes 16 and 17.
    u8 carried5;
};

/// A status word of the gear's, and the word beside it that its parts fill.
struct GearStatusWords {
    u16 current;
    u16 fromParts;
};

struct GearRecord {
    /// The gears that take three items besides their main one.
    static constexpr std::array<u32, 2> kFourItemGears{5, 13};

    std::array<u8, 2> carried0;
    u8 firstPart; ///< Its entry in the first part table, which gives the hit points.
    u8 thirdPart; ///< In the third table, which gives the fuel.
    /// With `extraItemC`, the further items of the four-item gears; A and C are what a gunner loads in battle.
    u8 extraItemA, extraItemB;
    u8 carried6;
    u8 extraItemC;
    u8 secondPart;                 ///< In the second table, which gives the defence and the armour.
    std::array<u8, 3> fourthParts; ///< The three fitted parts of the fourth table.
    u8 mainItem;                   ///< In the Menu's item table.
    std::array<u8, 3> carried13;
    GearItemValues mainItemValues; ///< Of the main item, or for a four-item gear of item A.
    std::array<u8, 2> carried22;
    GearItemValues itemBValues;
    std::array<u8, 2> carried30;
    GearItemValues itemCValues;
    std::array<u8, 2> carried38;
    std::array<u8, 16> carried40;
    u16 fuel, maxFuel;
    std::array<u8, 4> thirdPartBytes; ///< The third table's bytes 12, 13, 14 and 14 again.
    // What the fitted parts add up to. Where the meaning is not known a total is named for the part's field.
    u16 totalOfByte13, totalOfByte14;
    u16 totalOfWord6;
    u16 carried70;
    u16 typeNineFlags;
    /// Half of how far `totalOfWord6`, in 120ths, passes the tolerance; it comes off the agility in battle.
    u8 penalty;
    u8 carried75;
    u8 totalOfByte24, totalOfByte20;
    u8 clearedByte78; ///< Cleared with the totals; nothing adds to it.
    u8 firstCount;    ///< Of the type-5 parts; the battle's gear ratio.
    std::array<u8, 4> totalsOfBytes16To19;
    u8 totalOfByte27;
    u8 clearedByte85;           ///< Likewise.
    u8 secondCount, thirdCount; ///< Of the type-9 and type-10 parts, and of the type-11 parts.
    std::array<u8, 4> carried88;
    std::array<u8, 4> itemBytes; ///< The main item's bytes 0 to 3; the extra items each replace one.
    u32 hp, maxHp;
    u16 firstPartWord; ///< The first table's u16 at 8.
    std::array<u8, 4> carried106;
    u16 typeFourFlags;
    u16 defence, armour; ///< From the second table.
    u8 byte116;          ///< Meaning unknown; a save keeps it.
    u8 tolerance;        ///< What `totalOfWord6`, in 120ths, may reach before there is a penalty.
    std::array<u8, 6> carried118;
    /// The status word and its immunities (type 1 parts), a second word and its innate bits (type 2), the element
    /// word and its guard (type 3, of which the main item of attack part 100 keeps the high four bits).
    std::array<GearStatusWords, 3> status;
    std::array<u8, 16> flagCounts; ///< Grown by each set bit of a type-4 part's flags, bit 15 first.
    u8 agility;                    ///< The first table's byte 20.
    u8 wearPercent;
    std::array<u8, 3> carried154;
    u8 firstPartByte22, firstPartByte21, firstPartByte23;
    std::array<u8, 4> carried160;
};

/// The bytes up to here say what the gear is built of: its parts and its items. A save keeps them.
inline constexpr size_t kGearBuildSize = offsetof(GearRecord, carried40);

static_assert(sizeof(GearRecord) == 164 && kGearBuildSize == 40);
static_assert(offsetof(GearRecord, firstPart) == 2 && offsetof(GearRecord, extraItemC) == 7);
static_assert(offsetof(GearRecord, fourthParts) == 9 && offsetof(GearRecord, mainItem) == 12);
static_assert(offsetof(GearRecord, mainItemValues) == 16 && offsetof(GearRecord, itemBValues) == 24);
static_assert(offsetof(GearRecord, itemCValues) == 32 && offsetof(GearItemValues, attackPart) == 2);
static_assert(offsetof(GearRecord, fuel) == 56 && offsetof(GearRecord, thirdPartBytes) == 60);
static_assert(offsetof(GearRecord, totalOfByte13) == 64 && offsetof(GearRecord, totalOfWord6) == 68);
static_assert(offsetof(GearRecord, typeNineFlags) == 72 && offsetof(GearRecord, penalty) == 74);
static_assert(offsetof(GearRecord, totalOfByte24) == 76 && offsetof(GearRecord, firstCount) == 79);
static_assert(offsetof(GearRecord, totalsOfBytes16To19) == 80 && offsetof(GearRecord, totalOfByte27) == 84);
static_assert(offsetof(GearRecord, secondCount) == 86 && offsetof(GearRecord, itemBytes) == 92);
static_assert(offsetof(GearRecord, hp) == 96 && offsetof(GearRecord, maxHp) == 100);
static_assert(offsetof(GearRecord, firstPartWord) == 104 && offsetof(GearRecord, typeFourFlags) == 110);
static_assert(offsetof(GearRecord, defence) == 112 && offsetof(GearRecord, armour) == 114);
static_assert(offsetof(GearRecord, byte116) == 116 && offsetof(GearRecord, tolerance) == 117);
static_assert(offsetof(GearRecord, status) == 124 && offsetof(GearRecord, flagCounts) == 136);
static_assert(offsetof(GearRecord, agility) == 152 && offsetof(GearRecord, wearPercent) == 153);
static_assert(offsetof(GearRecord, firstPartByte22) == 157 && offsetof(GearRecord, firstPartByte23) == 159);

} // namespace corvath
