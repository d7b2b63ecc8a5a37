/*
 * Gathers what a save needs from the Menu's services, builds the save data from the running game
 * and hands it to the save store. Missing services and a slot past the folder's end are refused
 * before anything is built.
 */
#include "menu/saves/SaveWriting.h"

#include "kernel/state/GameState.h"
#include "mapmods/documents/WayBackDocument.h"
#include "menu/base/MenuModule.h"
#include "saves/data/SaveDataBuild.h"
#include "saves/folder/SaveFolder.h"
#include "text/codec/GlyphCode.h"
#include "text/font/MessageFont.h"

namespace corvath {
namespace {

constexpr u16 kSecondDiscIndex = 1;

u16 discToResumeOn(const MenuServices& services, bool forNextDisc)
{
    if (forNextDisc)
        return kSecondDiscIndex;
    // Disc numbers count from 1 and the saved index from 0, so disc 2 gives 1; a number of 0 or
    // less gives 0.
    return static_cast<u16>(services.discNumber > 0 ? services.discNumber - 1 : 0);
}

} // namespace

Outcome writeSaveIntoSlot(MenuModule& module, u32 slot, bool forNextDisc)
{
    const MenuServices& services = module.services;
    if (!services.saveStore)
        return failure("the game has no save folder");
    if (!services.gameState || !services.text.nameTables)
        return failure("the Menu has no game to save");
    if (slot >= kSaveSlotCount)
        return failure("slot ", slot + 1, " is past the save folder's last");
    const u8 leadByte = services.text.font ? services.text.font->leadCode() : kFirstLeadByte;
    // The save records its slot within the card, not the folder slot: 49 becomes 49 % 15 = 4.
    const SavePlace place{static_cast<u8>(slot % kSlotsPerCard), discToResumeOn(services, forNextDisc)};
    const std::optional<StartPoint> wayBack =
        services.expansionWayBack ? findWayBack(*services.expansionWayBack, *services.gameState) : std::nullopt;
    const SaveData save =
        saveDataFromGameState(*services.gameState, place, *services.text.nameTables, leadByte, wayBack);
    return services.saveStore->saveToSlot(slot, save);
}

} // namespace corvath
