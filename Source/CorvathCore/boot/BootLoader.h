// From an identified disc to a game that can run. This is the top of the core: it alone knows every program.
#pragma once

#include "kernel/runner/ProgramFactories.h"

namespace corvath {

class GameSound;
struct DiscFileIndex;
struct DiscIdentity;
struct DiscImage;
struct ExeImage;

/// Reads what the game keeps resident, and gives a kernel at the start of a new game. The image, the index and the
/// sound must outlive it.
Result<std::unique_ptr<Kernel>> bootKernel(const DiscImage& image, const DiscFileIndex& fileIndex,
                                           const ExeImage& executable, const DiscIdentity& identity, GameSound* sound);

/// The programs that the runner can start.
ProgramFactories gameProgramFactories();

} // namespace corvath
