// The bout's particles and marks in their fixed pools: effects that rise or follow a projectile or a blade, sparks,
// splashing drops, the wake that a gear pushes through water, and debris. The bout fills and steps them; the
// drawing reads them and the two screen lists. Coordinates are 16-bit copies of arena points.
#pragma once

#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

enum class SkirrowEffectLink : u8 {
    /// Placed at a point, where it may rise.
    Point,
    /// A mark of a chain made frame by frame under one key, drawn from each to the one before.
    Linked,
    /// The same between two points: a blade's ribbon.
    Trail,
};

struct SkirrowEffect {
    bool active = false;
    u8 age = 0;
    u8 life = 0;
    SkirrowEffectLink link = SkirrowEffectLink::Point;
    u8 index = 0;
    ShortVector point{};
    s16 riseStep = 0;
    s16 riseSpeed = 0;
    std::array<u8, 3> colour{};
    /// Drawn in `colour` rather than the effect's own.
    bool ownColour = false;
    u16 arenaFrame = 0;
    s16 effectsFrame = 0;
    s32 key = 0;
    u8 side = 0;
    /// A ribbon's half width when drawn.
    u16 linkValue = 0;
    /// The slot of the same key made the effects frame before; `kSkirrowNoLink` for none.
    u8 previousLink = 0xFF;
    ShortVector secondPoint{};
};

inline constexpr u8 kSkirrowNoLink = 0xFF;
inline constexpr s32 kSkirrowEffectSlots = 60;

/// The effects that blows, projectiles and steps leave, each slot free again when its life is spent.
using SkirrowEffectPool = std::array<SkirrowEffect, kSkirrowEffectSlots>;

struct SkirrowSpark {
    ShortVector from{};
    ShortVector to{};
    std::array<u8, 3> colour{};
};

inline constexpr s32 kSkirrowSparks = 100;

struct SkirrowDrop {
    ShortVector point{};
    /// The ground it falls back to.
    s16 limit = 0;
    bool alive = false;
    s8 verticalSpeed = 0;
};

/// The spawner looks at the first 251, the step at the first 252.
inline constexpr s32 kSkirrowDrops = 255;
inline constexpr s32 kSkirrowDropsSpawned = 251;
inline constexpr s32 kSkirrowDropsStepped = 252;

struct SkirrowWakeDrop {
    ShortVector point{};
    s16 countdown = 0;
    s8 driftX = 0, driftZ = 0;
    s16 verticalSpeed = 0;
    std::array<u16, 2> sizes{};
};

/// The spawner and the step use the first 536.
inline constexpr s32 kSkirrowWakeDrops = 540;
inline constexpr s32 kSkirrowWakeDropsUsed = 536;

struct SkirrowDebris {
    s16 life = 0;
    ShortVector position{};
    ShortVector velocity{};
    std::array<u16, 2> sizes{};
    bool visible = false;
};

inline constexpr s32 kSkirrowDebrisPieces = 96;

struct SkirrowEffectPools {
    SkirrowEffectPool effects{};
    std::array<SkirrowSpark, kSkirrowSparks> sparks{};
    s32 sparkCount = 0;
    s32 previousSparkCount = 0;
    std::array<SkirrowDrop, kSkirrowDrops> drops{};
    std::array<SkirrowWakeDrop, kSkirrowWakeDrops> wakeDrops{};
    std::array<SkirrowDebris, kSkirrowDebrisPieces> debris{};
    /// Pieces to throw this frame from `debrisOrigin`.
    s32 debrisSpawnCount = 0;
    LongVector debrisOrigin{};
    /// What the drawing takes of the drops and the wake this frame.
    std::array<ShortVector, kSkirrowDrops> dropList{};
    s32 dropListCount = 0;
    std::array<ShortVector, kSkirrowWakeDrops> wakeList{};
    s32 wakeListCount = 0;
};

} // namespace corvath
