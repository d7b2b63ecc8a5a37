#include "saves/data/SaveDataLoad.h"

#include "base/ByteReader.h"
#include "kernel/state/GameState.h"
#include "saves/data/RestoreEntries.h"
#include "saves/data/SaveLayout.h"
#include "text/tables/KernelNameTables.h"

#include <algorithm>

namespace corvath {
namespace {

using namespace save_offset;

/// The save's ranges that go back into the block, less the gears and the names.
struct BlockCopy {
    size_t saveOffset;
    size_t blockOffset;
    size_t size;
};

/// The save holds the block's tail from 5,704 as it is, at kBlockTail.
constexpr BlockCopy tailRange(size_t blockOffset, size_t blockEnd)
{
    return {kBlockTail + blockOffset - kBlockTailOffset, blockOffset, blockEnd - blockOffset};
}

constexpr BlockCopy kCharacterRecords{kCharacters, kCharacterBlockOffset, kCharacterBlockSize};
/// Learned masks and the rest of the characters' second records, which go in with the characters.
constexpr BlockCopy kSideRecords = tailRange(kSideRecordsOffset, kSideRecordsEnd);
/// The rest of the tail, which goes in with the names.
constexpr std::array<BlockCopy, 3> kTailRanges{{
    tailRange(kBlockTailOffset, kSideRecordsOffset),
    tailRange(kSideRecordsEnd, kLastNamedRange),
    tailRange(kLastNamedRange, kStateBlockSize),
}};

/// The game would index its gear records with whatever number a character's record holds.
Outcome checkGearNumbers(const SaveData& save)
{
    for (u32 k = 0; k < kCharacterCount; ++k) {
        const u8 gear = save.bytes[kCharacters + kRecordSize * k + kCharacterGearByte];
        if (gear >= kGearCount && gear != kNoGearRecord)
            return failure("the save's character ", k, " has gear ", gear, ", which the game lacks");
    }
    return {};
}

void copyIntoBlock(std::span<u8> block, const SaveData& save, const BlockCopy& copy)
{
    std::copy_n(save.bytes.begin() + copy.saveOffset, copy.size, block.begin() + copy.blockOffset);
}

void copyGearField(GameState& game, const SaveData& save, u32 gear, const GearFieldCopy& copy)
{
    std::array<u8, kStateBlockSize> block;
    std::ranges::copy(game.block(), block.begin());
    std::copy_n(save.bytes.begin() + kGears + kSavedGearSize * gear + copy.saveOffset, copy.size,
                block.begin() + gearRecordOffset(gear) + copy.gearOffset);
    game.setBlock(block);
}

Outcome loadGear(GameState& game, const SaveData& save, u32 gear, const SaveGearRules& rules, SaveLoadOptions options)
{
    for (const GearFieldCopy& copy : kSavedGearParts)
        copyGearField(game, save, gear, copy);
    if (options.penaltyFromSavedTolerance)
        copyGearField(game, save, gear, kSavedGearTolerance);
    const bool built = rules.applyFirstTablePart(game, gear) && rules.applySecondTablePart(game, gear) &&
                       rules.applyThirdTablePart(game, gear) && rules.recomputeForPilot(game, gear);
    if (!built)
        return failure("the save's gear ", gear, " is built of a part the game lacks");
    for (const GearFieldCopy& copy : kSavedGearState)
        copyGearField(game, save, gear, copy);
    return {};
}

void recomputeRiddenGears(GameState& game, const SaveGearRules& rules)
{
    for (u8 k = 0; k < kCharacterCount; ++k) {
        const u8 gear = game.character(k).gear;
        if (gear < kGearCount && rules.pilotOf(gear) == k)
            (void)rules.recomputeForPilot(game, gear);
    }
}

Outcome convertNames(GameState& game, const KernelNameTables& names)
{
    for (u32 i = 0; i < kNameCount; ++i) {
        NameIndices indices;
        for (size_t k = 0; k < kNameLength; ++k)
            indices[k] = loadAt<u16>(game.name(i), 2 * k);
        CORVATH_TRY(text, nameToGameText(indices, 0, names));
        std::ranges::copy(text, game.name(i).begin());
    }
    return {};
}

} // namespace

SaveData restoreSaveData(const SaveData& save, bool expansionAvailable)
{
    if (!hasExtensionBlock(save))
        return save;
    const u8 kind = save.bytes[kStartKind];
    const bool apply = (expansionAvailable && save.bytes[kExpansionMode] == 2) || kind == 1 || kind == 2 || kind == 4;
    return apply ? applyRestoreEntries(save) : save;
}

Result<GameState> gameStateFromSave(const SaveData& save, const GameState& base, const SaveGearRules& gears,
                                    const KernelNameTables& names, SaveLoadOptions options, bool expansionAvailable)
{
    const SaveData data = restoreSaveData(save, expansionAvailable);
    CORVATH_CHECK(checkGearNumbers(data));
    GameState game = base;
    std::array<u8, kStateBlockSize> block;
    std::ranges::copy(game.block(), block.begin());
    copyIntoBlock(block, data, kCharacterRecords);
    copyIntoBlock(block, data, kSideRecords);
    game.setBlock(block);

    for (u32 gear = 0; gear < kGearCount; ++gear)
        CORVATH_CHECK(loadGear(game, data, gear, gears, options));
    if (options.daravuvadsFromGearInUse)
        recomputeRiddenGears(game, gears);

    std::ranges::copy(game.block(), block.begin());
    std::copy_n(data.bytes.begin() + kNames, kNameCount * kNameSize, block.begin());
    for (const BlockCopy& copy : kTailRanges)
        copyIntoBlock(block, data, copy);
    game.setBlock(block);
    game.frameCounter = playFramesOfSave(data);

    const ExpansionMode mode = expansionModeOfSave(data);
    game.expansionMode = mode == ExpansionMode::Expansion && !expansionAvailable ? ExpansionMode::OriginalDisc2 : mode;
    game.expansionName = game.expansionMode == ExpansionMode::Expansion ? expansionNameOfSave(data) : std::string();
    game.partyOrder = partyOrderOfSave(data);
    game.characterForms = characterFormsOfSave(data);
    game.startKind = readSaveStartKind(data);
    for (size_t k = 0; k < game.extraVariables.size(); ++k)
        game.extraVariables[k] = loadAt<u16>(block, kBattleWordsOffset + 2 * k);
    CORVATH_CHECK(convertNames(game, names));
    return game;
}

} // namespace corvath
