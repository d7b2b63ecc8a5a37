/*
 * Looks a page's title up by the numeric value of its kind, so the names must stay in the order of
 * the enumerators.
 */
#include "options/pages/OptionPageKind.h"

#include <array>

namespace corvath {

std::string_view optionPageName(OptionPageKind kind)
{
    static constexpr std::array<std::string_view, 9> kNames{
        "Display", "Sound", "Camera", "Fixes", "Custom Fixes", "CRT Filter", "Modding", "Quillmark", "Italian"};
    const size_t index = static_cast<size_t>(kind);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

} // namespace corvath
