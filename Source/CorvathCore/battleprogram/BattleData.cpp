/*
 * Runs the loaders for the battle's boot-time data one after another into a single heap object,
 * which is handed over only when every one has succeeded. streamFrom can later point the events'
 * portraits and voices at another disc without loading the rest again.
 */
#include "battleprogram/BattleData.h"

namespace corvath {

std::array<u32, kVoiceSetCount> voiceSetTable(const BattleProgramTables& tables)
{
    std::array<u32, kVoiceSetCount> sets{};
    for (u32 c = 0; c < kVoiceSetCount; ++c)
        sets[c] = tables.voiceSet(c);
    return sets;
}

void BattleData::streamFrom(GameDisc disc)
{
    // An index describes the files of its own image, so the two are replaced together.
    eventObjects.portraitDisc = eventObjects.voiceDisc = disc.image;
    eventObjects.portraitIndex = eventObjects.voiceIndex = disc.fileIndex;
}

Result<std::unique_ptr<BattleData>> loadBattleData(const DiscImage& disc, const DiscFileIndex& index,
                                                   const ExeImage& executable)
{
    auto data = std::make_unique<BattleData>();
    CORVATH_ASSIGN(data->dataFile, loadBattleDataFile(disc, index));
    CORVATH_ASSIGN(data->programTables, loadBattleProgram(disc, index));
    CORVATH_ASSIGN(data->growthTable, loadGrowthTable(disc, index));
    CORVATH_ASSIGN(data->eventArchive, loadBattleEventArchive(disc, index));
    CORVATH_ASSIGN(data->effects, loadBattleEffects(disc, index));
    CORVATH_ASSIGN(data->hudSheet, loadBattleHudSheet(disc, index));
    CORVATH_ASSIGN(data->hudResources, loadHudResources(disc, index, executable));
    CORVATH_ASSIGN(data->markerModel, readMarkerModel(executable));
    CORVATH_ASSIGN(data->modelFiles, openGearModelFiles(disc, index));
    // Must come after the program tables are loaded, since the voice sets passed here are read out
    // of them.
    CORVATH_ASSIGN(data->eventObjects, loadBattleEventObjects(disc, index, voiceSetTable(data->programTables)));
    CORVATH_ASSIGN(data->startSounds, readBattleStartSounds(executable));
    return data;
}

} // namespace corvath
