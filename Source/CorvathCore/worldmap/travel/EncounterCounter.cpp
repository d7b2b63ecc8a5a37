/*
 * Counts travel steps down to random encounters, picks the battle setup for one, and searches a
 * trigger list for the record under a point. A reset makes the next step draw a new period, and
 * each later step lowers the countdowns and reports in due how many were reached. The counter and
 * the weighted pick both draw from a seed that the caller owns, so the order of calls decides the
 * numbers.
 */
#include "worldmap/travel/EncounterCounter.h"

#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/terrain/TerrainView.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kRemappedGround = 4;
constexpr s32 kLongestPeriod = 0x7FFF;

// Advances the caller's seed and answers 0 to 32,767.
s32 drawNumber(u32& seed)
{
    seed = seed * 1103515245u + 12345u;
    return static_cast<s32>((seed >> 16) & 0x7FFF);
}

// A lower rate lengthens the period: 384 becomes 1,536 at Quarter and 192 at Double. The result
// stays between 1 and 32,767 for positive periods, so it can divide and its values fit the 16-bit
// countdowns.
s32 scaledPeriod(const EncounterCounter& counter)
{
    s32 period = counter.period;
    switch (counter.rate) {
    case EncounterRate::Quarter: period *= 4; break;
    case EncounterRate::Half: period *= 2; break;
    case EncounterRate::Double: period = std::max(period / 2, 1); break;
    default: break;
    }
    return std::min(period, kLongestPeriod);
}

} // namespace

void resetEncounterCounter(EncounterCounter& counter, bool longPeriod)
{
    counter.stepsLeft.fill(0);
    // With one step left, the next step draws the moments at once. The rate is left as it was.
    counter.periodLeft = 1;
    counter.period = longPeriod ? 768 : 384;
    counter.count = 1;
}

void stepEncounterCounter(EncounterCounter& counter, u32& seed)
{
    // Without encounters the countdowns stand still and the seed is not touched.
    if (counter.rate == EncounterRate::None) {
        counter.due = 0;
        return;
    }
    const s32 count = std::clamp(counter.count, 0, static_cast<s32>(counter.stepsLeft.size()));
    if (--counter.periodLeft == 0) {
        // The rate is applied only here, so a change between the other rates waits for the next
        // period.
        const s32 period = scaledPeriod(counter);
        for (s32 i = 0; i < count; ++i) {
            s32 value = 0;
            // Draws again until the value differs from the earlier moments, so no two fall on one
            // step. This needs a period at least as long as the count, or the loop would not end.
            do
                value = drawNumber(seed) % period + 1;
            while (std::find(counter.stepsLeft.begin(), counter.stepsLeft.begin() + i, value) !=
                   counter.stepsLeft.begin() + i);
            counter.stepsLeft[i] = static_cast<s16>(value);
        }
        counter.periodLeft = period;
    }
    counter.due = 0;
    for (s32 i = 0; i < count; ++i) {
        // A moment drawn as 1 is due in this same step. Once past, a countdown goes to 0 and below
        // and cannot match again before the next draw.
        counter.due += counter.stepsLeft[i] == 1;
        --counter.stepsLeft[i];
    }
}

s32 encounterRegionAt(const TerrainView& terrain, const WorldMapProgramTables& tables, s32 x, s32 z)
{
    const s32 region = terrain.regionAt(x, z);
    if (terrain.groundKind(x, z) == kRemappedGround)
        return tables.regionRemap[region];
    return region;
}

Result<u16> pickEncounter(const TerrainView& terrain, const WorldMapProgramTables& tables,
                          std::span<const EncounterRegion> regions, s32 x, s32 z, u16 value, u32& seed)
{
    const s32 region = encounterRegionAt(terrain, tables, x, z);
    if (region < 0 || region >= std::ssize(regions))
        return failure("the world map's encounter falls in region ", region, ", which its scene lacks");
    s32 stage = 0;
    // The stage is the number of leading thresholds that value has reached: with 10, 20 and 30, a
    // value of 20 gives stage 2.
    while (stage < std::ssize(tables.encounterStages) && tables.encounterStages[stage] <= value)
        ++stage;
    const EncounterRegion& weights = regions[region];
    // The program would read the weights of a fifth stage out of the next region's battle setups.
    if (stage >= std::ssize(weights.weights))
        return failure("the world map's encounter stage ", stage, " has no weights in region ", region);
    const std::array<u8, 16>& row = weights.weights[stage];
    s32 total = 0;
    for (const u8 weight : row)
        total += weight;
    // A row without weights means no encounter, and returns before the seed is used.
    if (total == 0)
        return u16{0};
    const s32 pick = drawNumber(seed) % total;
    s32 sum = 0;
    for (s32 slot = 0; slot < std::ssize(row); ++slot) {
        sum += row[slot];
        // Weights 3, 0 and 5 total 8; a pick of 3 passes the first two slots and gives 0x102. A
        // weight of 0 is never picked.
        if (sum > pick)
            return static_cast<u16>(kEncounterPicked + slot);
    }
    return u16{0};
}

RegionHit findRegionAt(std::span<const TriggerRecord> records, s32 x, s32 z)
{
    RegionHit hit;
    const s32 px = static_cast<u16>(x >> 12), pz = static_cast<u16>(z >> 12);
    // The first record that holds the point ends the search, so list order decides where records
    // overlap.
    for (size_t i = 0; i < records.size(); ++i) {
        const TriggerRecord& record = records[i];
        if (!record.holds(px, pz))
            continue;
        // This kind fills in only the second message: found stays 0 and the index -1.
        if (record.kind == TriggerRecord::kFourLineMessage) {
            hit.secondMessage = static_cast<s16>(record.message);
            return hit;
        }
        hit.firstMessage = static_cast<s16>(record.message);
        hit.record = record;
        hit.found = 1;
        hit.index = static_cast<s32>(i);
        return hit;
    }
    return hit;
}

} // namespace corvath
