/*
 * Opens both stores from the one saves folder, so saves and states come from the same profile,
 * portable or not.
 */
#include "Shell/SaveStoreSubsystem.h"

#include "Shell/PlayerFolders.h"

namespace corvath {

void USaveStoreSubsystem::Initialize(const PlayerFolders& folders)
{
    const std::filesystem::path saves = folders.SavesFolder();
    Saves.reset();
    Saves.emplace(saves);
    States.reset();
    States.emplace(saves.parent_path() / "States");
}

} // namespace corvath
