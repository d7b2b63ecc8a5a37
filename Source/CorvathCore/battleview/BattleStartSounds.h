// The sounds a battle starts with: for each battle-start transition kind, the effects that the stage plays from
// its effect set as the transition begins, read once from the game's executable.
#pragma once

#include "base/Result.h"

#include <array>

namespace corvath {

struct ExeImage;

/// Six rows, one for each battle-start transition kind 0 to 5, of three sound effects; 255 means none.
using BattleStartSounds = std::array<std::array<u8, 3>, 6>;

/// The 18 bytes of the game's executable that hold the start sounds.
Result<BattleStartSounds> readBattleStartSounds(const ExeImage& executable);

} // namespace corvath
