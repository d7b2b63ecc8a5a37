// Turning save data back into the state of a game.
#pragma once

#include "saves/data/SaveData.h"

#include <optional>

namespace corvath {

class GameState;
class KernelNameTables;

/// What loading needs of the gears' part tables: a save keeps only a gear's parts, and the values that they give
/// are looked up again. Each check answers false when the tables lack the part that the gear names.
class SaveGearRules {
public:
    virtual ~SaveGearRules() = default;
    virtual bool applyFirstTablePart(GameState& game, u32 gear) const = 0;
    virtual bool applySecondTablePart(GameState& game, u32 gear) const = 0;
    virtual bool applyThirdTablePart(GameState& game, u32 gear) const = 0;
    virtual bool recomputeForPilot(GameState& game, u32 gear) const = 0;
    /// The character who pilots the gear, if the tables name one.
    virtual std::optional<u8> pilotOf(u32 gear) const = 0;
};

/// Two repairs of the released game's loading, both off by default.
struct SaveLoadOptions {
    bool penaltyFromSavedTolerance = false; ///< Takes gear byte 117 before the part checks.
    bool daravuvadsFromGearInUse = false;   ///< Recomputes each ridden gear for its pilot.
};

/// The save with its restore entries laid over it, when they apply: for a cleared game, a New Game+ past the
/// story's turn, and an expansion's save whose expansion is at hand.
SaveData restoreSaveData(const SaveData& save, bool expansionAvailable);

/// The state that the save resumes, built on `base` (the parts that a save does not hold stay as they are).
Result<GameState> gameStateFromSave(const SaveData& save, const GameState& base, const SaveGearRules& gears,
                                    const KernelNameTables& names, SaveLoadOptions options, bool expansionAvailable);

} // namespace corvath
