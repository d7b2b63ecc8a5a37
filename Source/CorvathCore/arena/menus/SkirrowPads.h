// The pad summary that every arena frame starts from: both ports' buttons over the frame's vertical blanks.
#pragma once

#include "arena/state/SkirrowArenaMenus.h"
#include "arena/state/SkirrowInput.h"

#include <span>

namespace corvath {

/// Kind, sticks and flag from the last record of each port, the buttons OR'd over all of them. Without records
/// both ports are digital pads at rest.
SkirrowPadSummary summarisePads(std::span<const SkirrowInput> records);

} // namespace corvath
