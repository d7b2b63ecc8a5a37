// Writing the running game into a slot of the save folder, as the saves screen's write action does.
#pragma once

#include "base/Types.h"

namespace corvath {

class MenuModule;

/// Builds the save from the game state for folder slot `slot` (its slot within the card goes into the save) and
/// writes it, remembering the slot as the last saved one. `forNextDisc` records the second disc as the one to
/// resume on. False when there is no save folder or the write fails.
bool writeSaveIntoSlot(MenuModule& module, u32 slot, bool forNextDisc);

} // namespace corvath
