// A group of settings takes each field's default from the key table, where it stands beside the key's name and the
// values the key accepts. A new group on its own therefore holds the defaults, as a new record does.
#pragma once

#include "base/Types.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace corvath {

struct WindowSizeSetting;

namespace detail {
bool defaultFlag(std::string_view key);
s32 defaultInt(std::string_view key);
float defaultFloat(std::string_view key);
u8 defaultChoice(std::string_view key);
// A template, so that the call below is checked only where the group that holds the setting has its whole type.
template <typename Value>
Value defaultWindowSize(std::string_view key);
template <>
WindowSizeSetting defaultWindowSize<WindowSizeSetting>(std::string_view key);
std::string defaultText(std::string_view key);
} // namespace detail

/// The default of `key` as the type of the field that holds it. A key that the table lacks, or holds as another
/// type, ends the program: the group's header names the wrong key.
template <typename Value>
Value settingDefault(std::string_view key)
{
    if constexpr (std::is_same_v<Value, bool>)
        return detail::defaultFlag(key);
    else if constexpr (std::is_same_v<Value, s32>)
        return detail::defaultInt(key);
    else if constexpr (std::is_same_v<Value, float>)
        return detail::defaultFloat(key);
    else if constexpr (std::is_enum_v<Value>)
        return static_cast<Value>(detail::defaultChoice(key));
    else if constexpr (std::is_same_v<Value, std::string>)
        return detail::defaultText(key);
    else {
        static_assert(std::is_same_v<Value, WindowSizeSetting>);
        return detail::defaultWindowSize<Value>(key);
    }
}

} // namespace corvath
