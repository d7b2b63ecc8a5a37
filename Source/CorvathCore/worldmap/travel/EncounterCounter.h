// How far the party is from its next random encounter: countdowns to the encounter moments of the current period;
// and which of the region's 16 battle setups an encounter that falls due starts, by the ground and the story.
#pragma once

#include "base/Result.h"
#include "kernel/settings/GameSettings.h"
#include "worldmap/scene/WorldMapScene.h"

#include <array>
#include <span>

namespace corvath {

class TerrainView;
struct WorldMapProgramTables;

struct EncounterCounter {
    std::array<s16, 16> stepsLeft{}; ///< one countdown for each encounter moment of the period
    s32 periodLeft = 0;              ///< steps left in the period; a new one is drawn at 0
    s32 period = 0;                  ///< 768, or 384
    s32 count = 0;                   ///< moments in a period
    s32 due = 0;                     ///< moments reached at the last step
    EncounterRate rate = EncounterRate::Original;
};

/// A fresh counter: a new period at the next step, of 768 steps when `longPeriod`, else 384, with one moment.
void resetEncounterCounter(EncounterCounter& counter, bool longPeriod);

/// One step of travel, drawing the next period's moments from the seed when the period is over.
void stepEncounterCounter(EncounterCounter& counter, u32& seed);

/// The encounter region under a point; ground of kind 4 takes the program's remap of it.
s32 encounterRegionAt(const TerrainView& terrain, const WorldMapProgramTables& tables, s32 x, s32 z);

/// A formation picked by weight: 0x100 + its slot, or 0 for none.
inline constexpr u16 kEncounterPicked = 0x100;
Result<u16> pickEncounter(const TerrainView& terrain, const WorldMapProgramTables& tables,
                          std::span<const EncounterRegion> regions, s32 x, s32 z, u16 value, u32& seed);

/// What the region search found: the messages, the record and where it stood.
struct RegionHit {
    s16 firstMessage = -1;
    s16 secondMessage = -1;
    TriggerRecord record;
    u8 found = 0;
    s32 index = -1;
};

RegionHit findRegionAt(std::span<const TriggerRecord> records, s32 x, s32 z);

} // namespace corvath
