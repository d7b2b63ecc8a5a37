/*
 * Finds a character's voice set word by offset: character 2's starts at byte 8.
 */
#include "battle/data/BattleProgramTables.h"

#include "base/ByteReader.h"

namespace corvath {

u32 BattleProgramTables::voiceSet(u32 character) const
{
    return loadAt<u32>(voiceSetBytes, u64{character} * 4);
}

} // namespace corvath
