// The pad summary that every arena frame starts from: both ports' buttons over the frame's vertical blanks.
#pragma once

#include "arena/state/SkirrowArenaMenus.h"

#include <span>

namespace corvath {

struct PadReading;

/// Kind, sticks and flag from the last reading of each port, the buttons OR'd over all of them. A port without
/// readings is a digital pad at rest.
SkirrowPadSummary summarisePads(std::span<const PadReading> port1, std::span<const PadReading> port2);

} // namespace corvath
