// The rows that edit one setting by the engine's common rules: an on/off setting shows "On" or "Off" and flips either
// way; a setting of n named values shows its value's name and steps round both ends; a flag with two names shows the
// first for off, or, inverted, the first for on. A page describes such rows in a table and handles the rest itself.
#pragma once

#include "kernel/settings/PlayerSettings.h"
#include "options/rows/OptionRow.h"

#include <type_traits>

namespace corvath {

struct SettingRow {
    enum class Shape : u8 {
        Header,
        Notice,
        OnOff,
        /// `choice` holds the position of its value in `names`.
        Choice,
        /// `names` are for off and on.
        NamedFlag,
        /// `names` are for on and off.
        InvertedFlag,
        /// The page builds and changes the row itself.
        Special,
    };

    Shape shape = Shape::Special;
    OptionHelp help{};
    bool* (*flag)(PlayerSettings&) = nullptr;
    u8* (*choice)(PlayerSettings&) = nullptr;
    std::span<const std::string_view> names{};
};

/// An enumerated setting as the position of its value, which is how the rows step it.
template <typename Enum>
u8* choiceField(Enum& field)
{
    static_assert(std::is_same_v<std::underlying_type_t<Enum>, u8>);
    return reinterpret_cast<u8*>(&field);
}

/// (value + direction + count) mod count.
u8 stepChoice(u8 value, s32 direction, size_t count);

/// Empty for a special row.
OptionRow buildSettingRow(const SettingRow& row, const PlayerSettings& settings);

/// False for headers, notices and special rows, which it leaves alone.
bool changeSettingRow(const SettingRow& row, s32 direction, PlayerSettings& settings);

} // namespace corvath
