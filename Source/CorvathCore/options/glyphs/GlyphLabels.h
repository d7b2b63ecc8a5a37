// What is written on a keycap or a pad button, in the small glyph font.
#pragma once

#include <string>
#include <string_view>

namespace corvath {

/// Labels joined by '|' give their texts side by side.
std::string keyLabelText(std::string_view label);

std::string padLabelText(std::string_view label);

} // namespace corvath
