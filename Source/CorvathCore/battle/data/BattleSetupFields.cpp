/*
 * Unpacks a battle request by reading its bytes in stored order, so the order of the reads is the
 * layout: 7 bytes, 1 skipped and three lists of 8 make 32.
 */
#include "battle/data/BattleSetupFields.h"

#include "base/ByteReader.h"

namespace corvath {

BattleSetupFields BattleSetupFields::fromRequest(const std::array<u8, 32>& setup)
{
    ByteReader in(setup);
    BattleSetupFields fields{};
    fields.scene = in.read<u8>();
    fields.flags = Flags<BattleFlag>::fromBits(in.read<u8>());
    fields.stage = in.read<u8>();
    fields.event = in.read<u8>();
    fields.partyPlaces = in.read<std::array<u8, 3>>();
    // Without the skip the enemy kinds would start at byte 7.
    in.skip(1);
    fields.enemyKinds = in.read<std::array<u8, kEnemySlotCount>>();
    fields.enemyFlags = in.read<std::array<u8, kEnemySlotCount>>();
    fields.enemyPlaces = in.read<std::array<u8, kEnemySlotCount>>();
    return fields;
}

} // namespace corvath
