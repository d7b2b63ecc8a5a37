// Turning the running game's state into save data.
#pragma once

#include "kernel/state/StoryRules.h"
#include "saves/data/SaveData.h"

#include <optional>

namespace corvath {

class GameState;
class KernelNameTables;

/// Which save of its card a save is, 0 to 14, and the disc it is written on, from 0.
struct SavePlace {
    u8 slot = 0;
    u16 disc = 0;
};

/// The game's own part of the save, unsealed. Writes into `game` as the game does: the battle words and the disc
/// into the block, and the names as the glyph map spells them.
SaveData buildSaveData(GameState& game, SavePlace place, const KernelNameTables& names, u8 leadByte);

/// The sealed save to write. With `resumeAt`, or for a cleared game, the game's part is the form that the game as
/// released resumes, and restore entries give the exact state back.
SaveData saveDataFromGameState(GameState& game, SavePlace place, const KernelNameTables& names, u8 leadByte,
                               const std::optional<StartPoint>& resumeAt);

} // namespace corvath
