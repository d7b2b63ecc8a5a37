// Walking the party about the sample's maps with the arrow keys, as a player would: along one axis at a time, the
// longer first, in short steps; and reading what is said to him there.
#pragma once

#include "Playthrough/Harness/Playthrough.h"

#include "field/state/FieldState.h"
#include <functional>

namespace corvath {
struct FieldMessageWindow;
}

namespace corvath::test {

/// Near enough to talk to a round body: Cross reaches a figure's width beyond where it stops the hero.
inline constexpr s32 kTalkingDistance = 48;
/// The same for `other` when the hero comes up to it along z or along x: a box body reaches 16 beyond its side.
s32 talkingDistanceTo(const FieldActor& other, bool alongZ);

/// Throws while the field does not run.
FieldState& fieldOf(Playthrough& game);
FieldActor& leaderOf(Playthrough& game);

/// Fails, saying where he stopped, when the leader does not come within `near` of the point in 200 steps. The last
/// step is toward it, so he faces it.
[[nodiscard]] testing::AssertionResult walkTo(Playthrough& game, s32 x, s32 z, s32 near = 16);
/// Lines up with the actor across the longer way to it, and then walks up to it, facing it.
[[nodiscard]] testing::AssertionResult walkUpTo(Playthrough& game, s32 actor);
/// Holds `way` until the field shows map `map`, for at most 20 seconds.
[[nodiscard]] testing::AssertionResult walkInto(Playthrough& game, platform::Key way, s32 map);
/// From where a new game leaves the leader on the square, out by its east side into the meadow, and a moment there
/// for the meadow's set-up to run.
[[nodiscard]] testing::AssertionResult walkIntoTheMeadow(Playthrough& game);
/// Up and down the meadow by its gate, the party never leaving it, until the rats come: at the meadow's rate that
/// is a minute's walk on average. `watch`, asked before every frame, ends the walk at once when it answers true.
/// False when no battle comes in ten minutes.
[[nodiscard]] bool walkUntilTheRatsCome(
    Playthrough& game, const std::function<bool()>& watch = [] { return false; });
/// From the meadow up to its stile, and over it with the arrow held until the world map runs. The island's screen is
/// still covered then.
[[nodiscard]] testing::AssertionResult walkOverTheStile(Playthrough& game);
/// Starts the game with no encounters, and from a new game walks into the meadow and over its stile until the world
/// map runs, its screen still covered.
[[nodiscard]] testing::AssertionResult startAndWalkOverTheStile(Playthrough& game);

/// From the square into the meadow and up to the warden, whom nobody beats: his battle fought with the keys until it
/// is lost, and the words read on the patch of grass where the game sends the beaten party.
[[nodiscard]] testing::AssertionResult loseToTheWarden(Playthrough& game);

/// Once an answer to the strand's pilot has taken a bout or the arena's menus: confirms the pages in which she tells
/// their keys until the arena runs.
[[nodiscard]] testing::AssertionResult pilotOpensTheArena(Playthrough& game);

/// The window that opened last, or null while none is open.
const FieldMessageWindow* newestWindow(Playthrough& game);
/// Confirms page after page, a second apart, until every window is closed; fails when ten pages leave one open.
/// `meanwhile` sees every frame.
[[nodiscard]] testing::AssertionResult readToTheEnd(
    Playthrough& game, const std::function<void()>& meanwhile = [] {});

} // namespace corvath::test
