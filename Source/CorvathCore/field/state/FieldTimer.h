// The clock of minutes and seconds that scripts can run, up or down, in one of their variables.
#pragma once

namespace corvath {

struct FieldState;

/// Once in each tick. The clock moves on every 31st call.
void stepFieldTimer(FieldState& state);

} // namespace corvath
