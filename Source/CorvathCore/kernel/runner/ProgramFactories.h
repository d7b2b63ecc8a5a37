// How the runner makes the programs, which lie above it. The game's own table is `gameProgramFactories`.
#pragma once

#include "kernel/Program.h"
#include "kernel/state/ProgramId.h"

#include <functional>
#include <map>
#include <memory>

namespace corvath {

class Kernel;

using ProgramFactory = std::function<Result<std::unique_ptr<Program>>(Kernel&)>;

/// Asking for a program that is not in the table stops the game.
using ProgramFactories = std::map<ProgramId, ProgramFactory>;

} // namespace corvath
