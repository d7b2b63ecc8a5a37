// The animations that the party's sprites play on the world map, the members' and the gears' alike. The gears' drawing
// reads them too: a gear's model walks while its sprite does.
#pragma once

#include "base/Types.h"

namespace corvath::party {

inline constexpr s32 kStanding = 0, kWalking = 1, kParked = 3;

} // namespace corvath::party
