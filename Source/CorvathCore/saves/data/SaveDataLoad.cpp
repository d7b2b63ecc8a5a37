/*
 * Rebuilds a game's state from a save in the order that the gear rules need. restoreSaveData first
 * decides which form of the bytes is read. Characters and side records then go in, next the gears,
 * whose remaining values the rules work out from the saved parts, and last the rest of the block's
 * tail and the extension's fields. The work is done on a copy of `base`, so a gear or name that
 * fails gives an error and leaves `base` as it was.
 */
#include "saves/data/SaveDataLoad.h"

#include "kernel/state/GameState.h"
#include "saves/data/RestoreEntries.h"
#include "saves/data/SaveLayout.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>
#include <cstring>

namespace corvath {
namespace {

Outcome loadGear(GameState& game, const SavedGear& saved, u32 gear, const SaveGearRules& rules, SaveLoadOptions options)
{
    GearRecord& record = game.gear(gear);
    std::memcpy(&record, saved.build.data(), kGearBuildSize);
    record.itemBytes = saved.itemBytes;
    // Without the option, the part rules see the tolerance already in the record; the saved one
    // goes in at the end either way.
    if (options.penaltyFromSavedTolerance)
        record.tolerance = saved.tolerance;
    const bool built = rules.applyFirstTablePart(game, gear) && rules.applySecondTablePart(game, gear) &&
                       rules.applyThirdTablePart(game, gear) && rules.recomputeForPilot(game, gear);
    if (!built)
        return failure("the save's gear ", gear, " is built of a part the game lacks");
    // These follow the rules, so the saved values stand whatever the rules wrote to them.
    record.fuel = saved.fuel;
    record.hp = saved.hp;
    record.wearPercent = saved.wearPercent;
    record.byte116 = saved.byte116;
    record.tolerance = saved.tolerance;
    return {};
}

void recomputeRiddenGears(GameState& game, const SaveGearRules& rules)
{
    for (u8 k = 0; k < kCharacterCount; ++k) {
        const u8 gear = game.character(k).gear;
        // A gear number outside the table is skipped, and an empty pilotOf equals no character.
        if (gear < kGearCount && rules.pilotOf(gear) == k)
            (void)rules.recomputeForPilot(game, gear);
    }
}

Outcome convertNames(GameState& game, const std::array<NameIndices, kNameCount>& saved, const KernelNameTables& names)
{
    for (u32 i = 0; i < kNameCount; ++i) {
        // One name that cannot be converted fails the whole load.
        CORVATH_TRY(text, nameToGameText(saved[i], 0, names));
        std::ranges::copy(text, game.name(i).begin());
    }
    return {};
}

} // namespace

SaveData restoreSaveData(const SaveData& save, bool expansionAvailable)
{
    if (!hasExtensionBlock(save))
        return save;
    // The reference to a member of the temporary image keeps that image alive to the end of the
    // function.
    const SaveExtension& extension = saveImageOf(save).extension;
    const u8 kind = extension.startKind;
    // Start kind 3 does not count by itself: such a save is read as stored unless its expansion is
    // available.
    const bool apply = (expansionAvailable && extension.expansionMode == static_cast<u8>(ExpansionMode::Expansion)) ||
                       kind == 1 || kind == 2 || kind == 4;
    return apply ? applyRestoreEntries(save) : save;
}

Result<GameState> gameStateFromSave(const SaveData& save, const GameState& base, const SaveGearRules& gears,
                                    const KernelNameTables& names, SaveLoadOptions options, bool expansionAvailable)
{
    const SaveData data = restoreSaveData(save, expansionAvailable);
    const SaveImage image = saveImageOf(data);
    GameState game = base;
    for (u32 k = 0; k < kCharacterCount; ++k)
        game.character(k) = image.characters[k];
    // The side records go in with the characters, for the gears' pilots to find.
    game.blockTail().sideRecords = image.blockTail.sideRecords;

    for (u32 gear = 0; gear < kGearCount; ++gear)
        CORVATH_CHECK(loadGear(game, image.gears[gear], gear, gears, options));
    if (options.daravuvadsFromGearInUse)
        recomputeRiddenGears(game, gears);

    // The rest of the tail goes in after the gears: pilots past the eleventh have changed bytes of it in the base.
    const auto sideRecords = game.blockTail().sideRecords;
    // This assignment replaces the whole tail, so the side records are set aside before it and put
    // back after it, as the gear rules left them.
    game.blockTail() = image.blockTail;
    game.blockTail().sideRecords = sideRecords;
    game.frameCounter = image.summary.frameCounter;

    const ExpansionMode mode = expansionModeOfSave(data);
    // An expansion's save still loads without the expansion: it goes on as OriginalDisc2, with an
    // empty expansion name.
    game.expansionMode = mode == ExpansionMode::Expansion && !expansionAvailable ? ExpansionMode::OriginalDisc2 : mode;
    game.expansionName = game.expansionMode == ExpansionMode::Expansion ? expansionNameOfSave(data) : std::string();
    game.partyOrder = partyOrderOfSave(data);
    game.characterForms = characterFormsOfSave(data);
    game.startKind = readSaveStartKind(data);
    game.extraVariables = game.blockTail().battleWords;
    CORVATH_CHECK(convertNames(game, image.names, names));
    return game;
}

} // namespace corvath
