/*
 * Reads an enemy script's entry offsets: entry 3's lies 6 bytes in.
 */
#include "battle/data/BattleScene.h"

#include "base/ByteReader.h"

namespace corvath {

u16 BattleScene::enemyWord(u32 kind, u32 i) const
{
    return loadAt<u16>(bytes, u64{scriptOffsets[kind]} + 2 * u64{i});
}

} // namespace corvath
