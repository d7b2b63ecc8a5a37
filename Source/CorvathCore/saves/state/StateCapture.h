// Taking a state of the running game, and putting one back. A state is taken only between frames of the Field or
// the world map, while the game stands idle there: the player has control, and no message, movie, Menu or change is
// under way. The field then saves itself as it does before a battle, so that a restored state resumes the way the
// field resumes after one; the world map writes its place into the state's game.
#pragma once

#include "base/Result.h"
#include "kernel/runner/ProgramFactories.h"
#include "saves/state/SaveState.h"

#include <optional>

namespace corvath {

class Kernel;
class ProgramRunner;

/// None when nothing may be saved now. Changes nothing in the running game.
Result<std::optional<SaveState>> captureSaveState(const ProgramRunner& runner, const Kernel& kernel);

/// Puts the state into a freshly booted kernel, and starts the program that it names.
Result<std::unique_ptr<ProgramRunner>> restoreSaveState(Kernel& kernel, const SaveState& state,
                                                        ProgramFactories factories);

} // namespace corvath
