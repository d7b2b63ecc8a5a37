// The records of the game's data file that the items screen and the ether list read: an item of the item table and
// a command entry of a member's or a gear's commands.
#pragma once

#include "base/ByteReader.h"

#include <cstddef>
#include <optional>

namespace corvath {

/// Bits 0 and 1 of an attribute word pick the second category label; bit 14 or bit 12 the first.
inline s32 firstCategoryLabel(u16 attributes)
{
    return attributes & 0x4000 ? 2 : attributes & 0x1000 ? 0 : 1;
}

inline s32 secondCategoryLabel(u16 attributes)
{
    return 3 + (attributes & 3);
}

/// One item of the item table (data file section 1), as the Menu reads it.
struct ItemTableRecord {
    static constexpr u8 kUsableInMenu = 0x80;
    /// Usable, and in full colour, only while the Menu was opened with a parameter.
    static constexpr u8 kOnlyWithParameter = 0x20;
    /// Its category labels are shown only for flags from here up.
    static constexpr u8 kFirstLabelledFlags = 64;
    /// In the attribute word's low byte: it acts on the whole party.
    static constexpr u8 kWholeParty = 0x01;

    std::array<u8, 4> carried0;
    u16 attributes;
    u8 flags;
    std::array<u8, 9> carried7;

    bool usable(u8 parameter) const
    {
        return (flags & kUsableInMenu) && (!(flags & kOnlyWithParameter) || parameter != 0);
    }
};

/// One command of a member's or a gear's command section: an ether, a gear ether or a gear ability.
struct CommandRecord {
    /// In the attribute word: it has one target, else the whole party.
    static constexpr u16 kOneTarget = 0x0001;

    u16 attributes;
    std::array<u8, 15> carried2;
    u8 healPower;
    u8 carried18;
    u8 etherCost;
    std::array<u8, 16> carried20;
    /// Of a gear ability from the second on.
    u16 fuelCost;
    std::array<u8, 2> carried38;
};

static_assert(sizeof(ItemTableRecord) == 16 && offsetof(ItemTableRecord, attributes) == 4 &&
              offsetof(ItemTableRecord, flags) == 6);
static_assert(sizeof(CommandRecord) == 40 && offsetof(CommandRecord, healPower) == 17);
static_assert(offsetof(CommandRecord, etherCost) == 19 && offsetof(CommandRecord, fuelCost) == 36);

/// The record at the start of `bytes`, when they hold a whole one.
template <typename Record>
std::optional<Record> readMenuRecord(ByteSpan bytes)
{
    if (bytes.size() < sizeof(Record))
        return std::nullopt;
    return loadAt<Record>(bytes, 0);
}

/// The heal power of the command at `at` of a section: a section that ends inside the record still gives it while
/// it holds the power's byte.
inline u8 commandHealPower(ByteSpan section, size_t at)
{
    const size_t power = at + offsetof(CommandRecord, healPower);
    return power < section.size() ? section[power] : 0;
}

} // namespace corvath
