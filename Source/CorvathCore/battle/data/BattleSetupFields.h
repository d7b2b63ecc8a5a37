// What a battle is: its scene, stage, events and who stands where, as the kernel keeps the request's 32 bytes.
#pragma once

#include "base/Flags.h"
#include "base/Types.h"

#include <array>

namespace corvath {

inline constexpr u32 kEnemySlotCount = 8;
inline constexpr u8 kNoEnemy = 127;

enum class BattleFlag : u8 {
    ClosingEvents = 0x08,   ///< Read by the closing driver.
    FixedCompanions = 0x10, ///< The leader fights beside two fixed companions.
    EventBattle = 0x20,     ///< The battle has event scripts.
    ForceCommand14 = 0x40,  ///< Command word 14 is given whatever the member's flags say.
    ForceCommand15 = 0x80,
};

enum class EnemyKindBit : u8 {
    InGear = 0x80,
};
enum class EnemySetupFlag : u8 {
    Further = 0x01, ///< Becomes the place's enemy flag.
    Hidden = 0x80,
};

struct BattleSetupFields {
    u8 scene;
    Flags<BattleFlag> flags;
    u8 stage;
    u8 event;
    std::array<u8, 3> partyPlaces;
    std::array<u8, kEnemySlotCount> enemyKinds; ///< kNoEnemy for none; EnemyKindBit above the kind.
    std::array<u8, kEnemySlotCount> enemyFlags; ///< EnemySetupFlag.
    std::array<u8, kEnemySlotCount> enemyPlaces;

    /// The request's bytes 0 to 6 and 8 to 31; byte 7 is not read.
    static BattleSetupFields fromRequest(const std::array<u8, 32>& setup);
    bool blocksPartyOrder() const { return flags.hasAny({BattleFlag::FixedCompanions, BattleFlag::EventBattle}); }
};

static_assert(sizeof(BattleSetupFields) == 31);

} // namespace corvath
