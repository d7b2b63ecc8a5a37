// Winding a map up, for another map or another program.
#pragma once

#include "base/Result.h"

namespace corvath {

struct FieldRequest;
struct FieldState;

/// Ends the map's particles, positional sounds and message windows.
void closeMap(FieldState& state);

/// Stores the place, closes the map, and fills in the rest of a request whose kind is set.
Outcome prepareDeparture(FieldState& state, FieldRequest& request);

/// What outlives a map change. Everything else in `next` stays as a fresh state has it.
void carryOverTo(FieldState& old, FieldState& next);

} // namespace corvath
