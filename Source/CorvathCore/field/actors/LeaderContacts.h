// The leader's next step against the other actors, who stop him, carry him or give way.
#pragma once

#include "base/Result.h"

namespace corvath {

struct FieldState;

/// Marks those whom he touches, and then carries out his move.
Outcome meetOthers(FieldState& state);

} // namespace corvath
