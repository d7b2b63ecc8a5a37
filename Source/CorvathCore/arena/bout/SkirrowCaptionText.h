// The bout's captions on the screen: each line is kept among the frame's captions and written in the arena's own
// font into the HUD text list of the frame's parity.
#pragma once

#include "arena/state/SkirrowArena.h"

namespace corvath {

/// The line's "%d"s take its numbers.
void showCaption(SkirrowArena& arena, const SkirrowCaption& line);

} // namespace corvath
