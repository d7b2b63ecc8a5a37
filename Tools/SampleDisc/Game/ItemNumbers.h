// The numbers of the sample's items that its names, its Menu and its shop share.
#pragma once

#include "base/Types.h"

#include <string_view>

namespace sample {

/// A battle lists the items numbered 1 to 48 that the party carries: those for the field alone are numbered past
/// them, so that a battle never offers them.
inline constexpr corvath::u8 kLampOilItem = 49;
inline constexpr corvath::u8 kBrassKeyItem = 50;

/// The tonic and the cake, which the Menu and a battle both use, and whose help both show: the tonic heals one
/// friend 100 hit points, the cake every friend 50.
inline constexpr corvath::u8 kMintTonicItem = 1, kHoneyCakeItem = 2;
inline constexpr std::string_view kMintTonicHelp = "Heals one friend 100 HP.";
inline constexpr std::string_view kHoneyCakeHelp = "Heals everyone 50 HP.";

} // namespace sample
