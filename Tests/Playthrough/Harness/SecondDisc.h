// The way from the square to the second disc as the story goes: the warden's battle lost, the shepherd's night by
// his fire, and the Menu's questions at the disc change answered on the left, so that no save is made on the way.
#pragma once

#include "Playthrough/Harness/Playthrough.h"
#include "Playthrough/Harness/StoryMenu.h"

namespace corvath::test {

/// From the patch of grass where the warden's battle leaves the party to the second disc taken from the games folder:
/// the shepherd's words read by his fire as his song dies away, the Menu's prompt turned in with its sound, the disc
/// change's save prompt and its second question answered on the left, and the question that asks for the second disc
/// confirmed. `reached` is called as soon as "the disc change" and "the second disc's question" are shown.
[[nodiscard]] testing::AssertionResult restByTheFire(Playthrough& game, const MenuPageReached& reached = {});

/// From the patch of grass to the valley's end on the second disc, whose opening plays by the fire on the way;
/// `reached` is called as in `restByTheFire`, and with "the second disc's opening" once it plays.
[[nodiscard]] testing::AssertionResult wakeAtTheValleysEnd(Playthrough& game, const MenuPageReached& reached = {});

/// From a new game's square, by the warden's battle lost, to the valley's end on the second disc. Fails, saying where
/// it stopped. Wants the encounters off, so that no rats come in the meadow.
[[nodiscard]] testing::AssertionResult wakeOnTheSecondDisc(Playthrough& game, const MenuPageReached& reached = {});

} // namespace corvath::test
