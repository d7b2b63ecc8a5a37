// The way from the square to the second disc as the story goes: the warden's battle lost, the shepherd's night by
// his fire, and the Menu's questions at the disc change answered on the left, so that no save is made on the way.
#pragma once

#include "Playthrough/Harness/Playthrough.h"

namespace corvath::test {

/// From a new game's square to the valley's end on the second disc, once that disc's opening has begun to play.
/// Fails, saying where it stopped. Wants the encounters off, so that no rats come in the meadow.
[[nodiscard]] testing::AssertionResult wakeOnTheSecondDisc(Playthrough& game);

} // namespace corvath::test
