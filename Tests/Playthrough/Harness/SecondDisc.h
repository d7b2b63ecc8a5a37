// The way from the square to the second disc as the story goes: the warden's battle lost, the shepherd's night by
// his fire, and the Menu's questions at the disc change answered on the left, so that no save is made on the way.
#pragma once

#include "Playthrough/Harness/Playthrough.h"
#include "Playthrough/Harness/StoryMenu.h"

namespace corvath::test {

/// From the patch of grass where the warden's battle leaves the party to the second disc taken from the games folder:
/// the shepherd's words read by his fire, the disc change's save prompt and its second question answered on the left,
/// and the question that asks for the second disc confirmed. `reached` is called as each of the three waits for its
/// answer ("the disc change's save prompt", "the disc change's second question", "the second disc's question").
[[nodiscard]] testing::AssertionResult restByTheFire(Playthrough& game, const MenuPageReached& reached = {});

/// From a new game's square to the valley's end on the second disc, once that disc's opening has begun to play.
/// Fails, saying where it stopped. Wants the encounters off, so that no rats come in the meadow.
[[nodiscard]] testing::AssertionResult wakeOnTheSecondDisc(Playthrough& game, const MenuPageReached& reached = {});

} // namespace corvath::test
