// Writing the running game into a slot of the save folder, as the saves screen's write action does.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

namespace corvath {

class MenuModule;

/// Builds the save from the game state for folder slot `slot` (its slot within the card goes into the save) and
/// writes it, remembering the slot as the last saved one. `forNextDisc` records the second disc as the one to
/// resume on. A failure says why: no save folder, or the system's reason for the failed write and whether the
/// earlier save is kept.
Outcome writeSaveIntoSlot(MenuModule& module, u32 slot, bool forNextDisc);

} // namespace corvath
