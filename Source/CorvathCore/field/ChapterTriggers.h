// The chapters whose card must come up on the field although the player is not in control when they begin.
#pragma once

#include "base/Types.h"

namespace corvath {

struct ChapterCard;
struct FieldState;

/// A few chapters begin at a place in a map's script, and not with a step of the story. Gives the one at whose place
/// a thread stands, or 0.
s32 findTriggeredChapter(const FieldState& state);

/// Raises the card's pending chapter to the triggered one, and to `currentChapter` if that is one that never waits.
void markPendingChapter(ChapterCard& card, const FieldState& state, s32 currentChapter);

} // namespace corvath
