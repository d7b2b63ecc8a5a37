// The party walks behind its leader by replaying the trail that he leaves.
#pragma once

#include "base/Types.h"

#include <optional>

namespace corvath {

struct FieldState;

/// Does nothing for another actor than the leader. All three are false when a sprite is missing.
bool recordLeaderTrail(FieldState& state, u32 actor);
/// Fills the whole trail with the leader as he stands.
bool resetLeaderTrail(FieldState& state);
bool updateFollowers(FieldState& state);

/// Puts the party on its leader. Gives the actor for whom that failed, if any.
std::optional<u32> gatherPartyAtLeader(FieldState& state, bool withLayerStep);

} // namespace corvath
