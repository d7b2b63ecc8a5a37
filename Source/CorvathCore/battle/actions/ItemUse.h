// A battle item used on a target mask: its effect on each standing fighter in the mask, as outcomes and amounts
// in the action registers for the show, and as status changes made at once.
#pragma once

#include "base/Types.h"

namespace corvath {

class BattleKernel;

/// Clears the shown mask, takes the kernel's standing mask and the targets, and applies the item.
void useItem(BattleKernel& kernel, u8 user, u16 targets, u8 item);
/// An id above 47 is a fault.
void applyItem(BattleKernel& kernel, u8 user, u8 item);

} // namespace corvath
