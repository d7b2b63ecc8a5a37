// Walking the party about the sample's maps with the arrow keys, as a player would: along one axis at a time, the
// longer first, in short steps.
#pragma once

#include "Playthrough/Harness/Playthrough.h"
#include "field/state/FieldState.h"

namespace corvath::test {

/// Near enough to talk: two bodies keep further apart than this.
inline constexpr s32 kTalkingDistance = 48;

/// Throws while the field does not run.
FieldState& fieldOf(Playthrough& game);
FieldActor& leaderOf(Playthrough& game);

/// Fails, saying where he stopped, when the leader does not come within `near` of the point in 200 steps. The last
/// step is toward it, so he faces it.
[[nodiscard]] testing::AssertionResult walkTo(Playthrough& game, s32 x, s32 z, s32 near = 16);
[[nodiscard]] testing::AssertionResult walkUpTo(Playthrough& game, s32 actor);

} // namespace corvath::test
