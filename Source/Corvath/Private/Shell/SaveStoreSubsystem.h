// The player's two stores of saves, opened once at start for the whole run: the memory-card saves folder, and the
// quick-save state slots in the folder "States" beside it. Opening them makes no folder and reads no file.
#pragma once

#include "saves/folder/SaveFolder.h"
#include "saves/state/SaveStateSlots.h"

#include <optional>

namespace corvath {

class PlayerFolders;

class USaveStoreSubsystem {
public:
    explicit USaveStoreSubsystem(const PlayerFolders& folders) { Initialize(folders); }

    void Initialize(const PlayerFolders& folders);

    /// Neither is empty after `Initialize`.
    std::optional<SaveFolder> Saves;
    std::optional<SaveStateSlots> States;
};

} // namespace corvath
