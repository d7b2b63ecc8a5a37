/*
 * Checks a save's bytes, converts them to a game state and puts that in place of the running one.
 * The conversion works into a separate state that is moved over only after the last check, so each
 * early return leaves the running game as it was.
 */
#include "menu/saves/LoadSave.h"

#include "base/Strings.h"
#include "kernel/state/GameState.h"
#include "menu/base/MenuModule.h"
#include "menu/saves/GearPartSaveRules.h"
#include "menufiles/MenuFiles.h"

namespace corvath {
namespace {

/// Discs are counted from 0; the game has two.
constexpr u8 kLastDiscIndex = 1;

// Without a callback to ask, the expansion counts as available, so no notice is posted.
bool expansionAvailable(const MenuServices& services, std::string_view name)
{
    return !services.expansionChangesAnything || services.expansionChangesAnything(name);
}

std::string expansionMissingText(std::string_view name)
{
    return concat("the save's Disc 2 expansion, Mods/", name,
                  ", is not there or is turned off: it goes on in the original Disc 2 where the expansion rejoins it");
}

} // namespace

bool loadSaveIntoGame(MenuModule& module, ByteSpan fileBytes)
{
    const MenuServices& services = module.services;
    if (!services.gameState || !services.menuFiles || !services.text.nameTables)
        return false;
    const Result<SaveData> save = checkSaveData(fileBytes);
    if (save.failed())
        return false;
    const std::string name = expansionNameOfSave(*save);
    const bool available = expansionAvailable(services, name);
    const SaveLoadOptions options{services.loadFixes.penaltyFromSavedTolerance,
                                  services.loadFixes.daravuvadsFromGearInUse};
    Result<GameState> loaded =
        gameStateFromSave(*save, *services.gameState, GearPartSaveRules(services.menuFiles->gearParts),
                          *services.text.nameTables, options, available);
    // The failure test must come first, because the disc can only be read from a state that was
    // converted.
    if (loaded.failed() || loaded->byte6612() > kLastDiscIndex)
        return false;
    // Posted only once the load is certain to go through; the missing expansion does not stop it.
    if (expansionModeOfSave(*save) == ExpansionMode::Expansion && !available && services.postNotice)
        services.postNotice(std::string(kExpansionMissingTitle), expansionMissingText(name));
    *services.gameState = std::move(*loaded);
    return true;
}

} // namespace corvath
