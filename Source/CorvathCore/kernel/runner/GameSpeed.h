// The three speeds that the game can run at, by their index from 0.
#pragma once

#include "kernel/pad/PadButtons.h"

#include <string_view>

namespace corvath {

constexpr PadButtons kSpeedButtons{PadButton::L1, PadButton::R1};

s32 speedMultiplierAt(u8 index);
/// Empty at normal speed.
std::string_view speedLabelAt(u8 index);

/// R1 among the new presses goes a step faster, L1 a step slower.
u8 stepSpeedIndex(u8 index, PadButtons presses);

} // namespace corvath
