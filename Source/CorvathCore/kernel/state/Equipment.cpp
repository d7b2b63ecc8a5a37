/*
 * Unpacks the weapon and accessory tables and rewrites the parts of a character's record that come
 * from what he wears. applyEquipmentEffects first clears the old sums, then adds the accessories
 * one by one, copies the weapon's values and last lends the weapon's status bits where its class
 * asks for it. Records are found by the indices that the character's record holds, and one that
 * the table lacks is an empty span. The fit functions only read the tables.
 */
#include "kernel/state/Equipment.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "kernel/state/GameState.h"

namespace corvath {
namespace {

constexpr size_t kRecordSize = 16;
constexpr u32 kWeaponSection = 2;
constexpr u32 kAccessorySection = 3;
/// A weapon of this status class lends its bits to its bearer.
constexpr u8 kBearerStatusClass = 100;

// The numbers are the codes stored in an accessory's record, so the order matters: the unused code
// 6 keeps Status4 at 7 and LastAmount at 10.
enum class AccessoryEffect : u8 {
    Status0 = 1,
    Status1,
    Status2,
    Status3,
    Reactions,
    Nothing,
    Status4,
    AmountA,
    AmountB,
    LastAmount,
};

/// The bonus that each of the flags' bits raises, from bit 15 down to bit 8.
constexpr u8 AttributeBonuses::*kFlaggedBonuses[] = {
    &AttributeBonuses::attack, &AttributeBonuses::defence,      &AttributeBonuses::agility,
    &AttributeBonuses::ether,  &AttributeBonuses::etherDefence, &AttributeBonuses::hit,
    &AttributeBonuses::evade,  &AttributeBonuses::defenceBase,
};

ByteSpan recordOf(ByteSpan table, u32 index)
{
    // The division leaves out a partial record at the end: a table of 40 bytes holds records 0 and
    // 1, and index 2 gives an empty span.
    return index < table.size() / kRecordSize ? table.subspan(index * kRecordSize, kRecordSize) : ByteSpan{};
}

/// Both kinds of record keep what equipping needs in their second half.
ByteReader valuesOf(ByteSpan record)
{
    return ByteReader(record, 8);
}

void applyAccessoryEffect(CharacterRecord& record, AccessoryEffect effect, u16 value)
{
    // Bits are merged, so two accessories with the same bit count once, while amounts add up
    // within 8 bits. A code outside the enum, 0 included, matches no case and changes nothing.
    switch (effect) {
    case AccessoryEffect::Status0: record.status[0].fromEquipment |= value; break;
    case AccessoryEffect::Status1: record.status[1].fromEquipment |= value; break;
    case AccessoryEffect::Status2: record.status[2].fromEquipment |= value; break;
    case AccessoryEffect::Status3: record.status[3].fromEquipment |= value; break;
    case AccessoryEffect::Status4: record.status[4].fromEquipment |= value; break;
    case AccessoryEffect::Reactions: record.reactionFlags |= value; break;
    case AccessoryEffect::AmountA:
    case AccessoryEffect::AmountB: record.effectAmounts[0] += static_cast<u8>(value); break;
    case AccessoryEffect::LastAmount: record.lastEffectAmount += static_cast<u8>(value); break;
    case AccessoryEffect::Nothing: break;
    }
}

/// A missing record reads as zeros, which change nothing.
void applyAccessory(CharacterRecord& record, ByteSpan accessory)
{
    // The order of the reads is the layout: byte 8 is the defence base, 9 the effect, 10 and 11
    // its value, 12 the amount and 13 the flags.
    ByteReader in = valuesOf(accessory);
    record.bonuses.defenceBase += in.read<u8>();
    const auto effect = static_cast<AccessoryEffect>(in.read<u8>());
    applyAccessoryEffect(record, effect, in.read<u16>());

    const u8 amount = in.read<u8>();
    const u8 raised = in.read<u8>();
    // An amount of 5 with flags 0x81 adds 5 to attack, from the top bit, and 5 to defenceBase,
    // from the lowest.
    for (size_t i = 0; i < std::size(kFlaggedBonuses); ++i)
        if (raised & (0x80 >> i))
            record.bonuses.*kFlaggedBonuses[i] += amount;
}

void takeWeapon(WeaponValues& values, ByteSpan weapon)
{
    // Replaces the values instead of adding to them, so they need no clearing first; a missing
    // weapon sets all five to 0. The `carried` bytes are left alone.
    ByteReader in = valuesOf(weapon);
    values.statusBits = in.read<u16>();
    values.statusChance = in.read<u8>();
    values.statusClass = in.read<u8>();
    values.power = in.read<u8>();
}

void clearEquipmentEffects(CharacterRecord& record)
{
    // Must come before the accessories are applied, since they add to these fields and a second
    // run would count them twice. The status bits in force, `current`, are not touched.
    record.lastEffectAmount = 0;
    for (StatusWords& words : record.status)
        words.fromEquipment = 0;
    record.bonuses = {};
    record.effectAmounts = {};
    record.reactionFlags = 0;
}

} // namespace

std::optional<EquipmentFit> EquipmentTables::weaponFit(u32 index) const
{
    const ByteSpan record = weapon(index);
    // Tells a missing record from one whose mask is 0, which the reader alone would not.
    if (record.size() < kRecordSize)
        return std::nullopt;
    ByteReader in(record);
    EquipmentFit fit;
    fit.equipMask = in.read<u16>();
    // Two bytes read and four skipped lead to the class in byte 6.
    in.skip(4);
    fit.weaponClass = in.read<u8>();
    return fit;
}

std::optional<EquipmentFit> EquipmentTables::accessoryFit(u32 index) const
{
    const ByteSpan record = accessory(index);
    if (record.size() < kRecordSize)
        return std::nullopt;
    ByteReader in(record);
    EquipmentFit fit;
    fit.equipMask = in.read<u16>();
    // Leads to byte 14, the last two bytes of the record.
    in.skip(12);
    fit.exclusionMask = in.read<u16>();
    return fit;
}

ByteSpan EquipmentTables::weapon(u32 index) const
{
    return recordOf(weapons, index);
}

ByteSpan EquipmentTables::accessory(u32 index) const
{
    return recordOf(accessories, index);
}

Result<EquipmentTables> loadEquipmentTables(ByteSpan dataFile)
{
    CORVATH_TRY(weapons, decodeLzssSection(dataFile, kWeaponSection).withContext("the weapons cannot be read"));
    CORVATH_TRY(accessories,
                decodeLzssSection(dataFile, kAccessorySection).withContext("the accessories cannot be read"));
    return EquipmentTables{std::move(weapons), std::move(accessories)};
}

void applyEquipmentEffects(GameState& game, u32 character, const EquipmentTables& tables)
{
    CharacterRecord& record = game.character(character);
    clearEquipmentEffects(record);
    for (const u8 index : record.accessoryIndices)
        applyAccessory(record, tables.accessory(index));

    // Two-weapon characters use their own pair of indices and not weaponIndex. For the others
    // secondWeapon keeps what it held.
    if (record.kind == CharacterRecord::kTwoWeaponKind) {
        takeWeapon(record.weapon, tables.weapon(record.firstPairedWeaponIndex));
        takeWeapon(record.secondWeapon, tables.weapon(record.secondPairedWeaponIndex));
    } else {
        takeWeapon(record.weapon, tables.weapon(record.weaponIndex));
    }
    // Reads the class and bits that takeWeapon has just copied, so it must stay after it. The bits
    // join those lent by accessories.
    if (record.weapon.statusClass == kBearerStatusClass)
        record.status[4].fromEquipment |= record.weapon.statusBits;
}

} // namespace corvath
