// Whether the party is simply walking together, so that it can be shown in the player's order without a scene
// giving a line or a move to the wrong figure.
#pragma once

#include "base/Types.h"

namespace corvath {

struct FieldState;

struct PartyInView {
    /// Once in each frame. It goes off at once, and comes back on the eighth good frame in a row.
    void update(const FieldState& state);

    bool on = false;
    bool started = false;
    s32 count = 0;
};

} // namespace corvath
