// Everything a battle needs that does not change from one battle to the next, gathered once at boot so that a
// damaged or missing battle file stops the game at start with its sentence, never in the middle of a battle.
#pragma once

#include "base/Result.h"
#include "battle/data/BattleDataFile.h"
#include "battle/data/BattleEventObjects.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/events/BattleEventArchive.h"
#include "battlehud/resources/HudResources.h"
#include "battleview/BattleStartSounds.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/files/MarkerModel.h"
#include "gears/packs/BattleModelFiles.h"
#include "graphics/sprite/BattleHudSheet.h"
#include "kernel/GameDisc.h"

#include <memory>

namespace corvath {

struct DiscImage;
struct DiscFileIndex;
struct ExeImage;

/// The sprite sources and the model files read the disc they were gathered from, which outlives them. Only the
/// events' voices and portraits change their disc afterwards, as the kernel that owns the data chooses it.
struct BattleData {
    BattleDataFile dataFile;
    BattleProgramTables programTables;
    Bytes growthTable;
    BattleEventArchive eventArchive;
    BattleSpriteSources effects;
    BattleHudSheet hudSheet;
    HudResources hudResources;
    MarkerModel markerModel;
    GearModelFiles modelFiles;
    BattleEventObjects eventObjects;
    BattleStartSounds startSounds{};

    /// The events' two stream sources, their portraits and their voices, both on `disc`, which must outlive the
    /// data.
    void streamFrom(GameDisc disc);
};

/// The first loader that fails ends the gathering with its own sentence, and nothing of it is kept.
Result<std::unique_ptr<BattleData>> loadBattleData(const DiscImage& disc, const DiscFileIndex& index,
                                                   const ExeImage& executable);

/// The Battle program's voice set table, as the events' objects take it.
std::array<u32, kVoiceSetCount> voiceSetTable(const BattleProgramTables& tables);

} // namespace corvath
