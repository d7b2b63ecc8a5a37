// The numbers of the sample's items that its names, its Menu and its shop share.
#pragma once

#include "base/Types.h"

namespace sample {

/// A battle lists the items numbered 1 to 48 that the party carries: those for the field alone are numbered past
/// them, so that a battle never offers them.
inline constexpr corvath::u8 kLampOilItem = 49;
inline constexpr corvath::u8 kBrassKeyItem = 50;

} // namespace sample
