/*
 * Starts and stops sounds from a gear's own sound list, telling the two sides apart by
 * `gear.side() != 0`; a gear without a list does nothing, and only starting takes a point, a
 * placement and the seed.
 */
#include "arena/data/SkirrowData.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {

void SkirrowArena::playGearEffect(const SkirrowGear& gear, s32 position, const LongVector& point,
                                  SkirrowVoicePlacement placement)
{
    if (gear.soundList != nullptr)
        playFromTable(voices, data.program.soundPairs, *gear.soundList, gear.side() != 0, position, point, placement,
                      seed);
}

void SkirrowArena::stopGearEffect(const SkirrowGear& gear, s32 position)
{
    if (gear.soundList != nullptr)
        stopFromTable(voices, data.program.soundPairs, *gear.soundList, gear.side() != 0, position);
}

} // namespace corvath
