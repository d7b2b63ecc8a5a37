// Comparing names whose case does not matter: switches and key names.
#pragma once

#include <algorithm>
#include <string_view>

namespace platform {

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    constexpr auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

} // namespace platform
