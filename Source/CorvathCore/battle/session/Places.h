// Fighters' places on the stage: leaving one, moving into another fighter's, and the path between two.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// Fighter `a` leaves the occupancy of its place.
void leavePlace(BattleKernel& kernel, u32 a);
/// On foot, `a` moves into `b`'s position when it has room for a fourth.
void moveToPlaceOf(BattleKernel& kernel, u32 a, u32 b);
/// In a gear, `a` moves into `b`'s position when that gear position is free.
void moveToPlaceAs(BattleKernel& kernel, u32 a, u32 b);
/// Fills the kernel's path from `a`'s position to `b`'s; true when `a` is the party's gunner, who shoots from
/// where he stands.
bool computePath(BattleKernel& kernel, u32 a, u32 b);

} // namespace corvath
