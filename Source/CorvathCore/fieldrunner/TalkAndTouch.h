// Starts the talk and touch scripts of the actors that the leader addresses, walks into or comes near.
#pragma once

namespace corvath {

struct FieldState;

/// False without a leader or an arctangent table.
bool runTalkAndTouchChecks(FieldState& state);

} // namespace corvath
