// Decides which of each actor's eight threads runs in a tick, and runs the scripts that the field starts itself.
#pragma once

#include "base/Result.h"

namespace corvath {

struct FieldState;

/// One tick of all actors' threads.
Outcome scheduleFieldScripts(FieldState& state);

/// At map entry: every actor's entry 0 runs to its end, and an actor that it leaves without a sprite gets sprite 0.
Outcome runActorInitScripts(FieldState& state);

/// Runs one of actor 0's scripts at once, and then puts the actor back as it was.
Outcome runFirstActorEntry(FieldState& state, u8 entry);

/// False when there is no such actor, it runs that entry already, or none of its threads is free.
bool startActorThread(FieldState& state, s32 actor, u8 entry, u8 priority);

/// Copies the party's characters into the variables through which scripts see them.
void refreshPartyVariables(FieldState& state);

} // namespace corvath
