/*
 * Runs three pools of particles in `effects`: drops, wake drops and debris. The spawning methods
 * fill free entries, and `stepEffects` moves the live ones and rebuilds the lists of points for
 * drops and wake drops. Entries are reused once they die, so a full pool yields fewer particles
 * than asked for. Random choices all come from the arena's `draw`, so adding, dropping or
 * reordering a draw changes what later draws give. Throughout, y grows downward.
 */
#include "arena/data/SkirrowData.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>
#include <cstdlib>

namespace corvath {
namespace {

constexpr s32 kDebrisLife = 32;
constexpr s32 kDebrisGravity = 4;
// An upper bound on y, which means a lower limit in space: a wake drop sinks no further than 16
// units below y = 0.
constexpr s16 kWakeCeiling = 16;
constexpr s32 kWaterLine = 128;

ShortVector shortOf(s32 x, s32 y, s32 z)
{
    return {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(z)};
}

s32 lengthOf(s32 x, s32 y, s32 z)
{
    const s32 a = static_cast<s16>(x), b = static_cast<s16>(y), c = static_cast<s16>(z);
    return squareRoot(a * a + b * b + c * c);
}

/// Bits 16 to 21 of a draw, less 32: a spread of 64 units.
s32 spread(SkirrowArena& arena)
{
    return (arena.draw() & 63) - 32;
}

/// One drift component of a wake drop: outward along the motion when the gear moves, else a little either way.
s8 wakeDrift(SkirrowArena& arena, s32 groundDistance, s32 direction)
{
    if (groundDistance <= 15)
        return static_cast<s8>((arena.draw() & 15) - 8);
    const s32 r = arena.draw() & 0xFFF;
    // A faster gear throws its drops wider: a ground distance of 70 gives 10 before the
    // direction's share is added. The last draw then picks the sign.
    const s32 size = groundDistance / 7 + ((r * direction) >> 14);
    return static_cast<s8>((arena.draw() & 1) != 0 ? size : -size);
}

void placeWakeDrop(SkirrowArena& arena, SkirrowWakeDrop& drop, const LongVector& from, const ShortVector& direction,
                   s32 groundDistance, s32 fall)
{
    drop.driftX = wakeDrift(arena, groundDistance, direction.x);
    drop.driftZ = wakeDrift(arena, groundDistance, direction.z);
    // A fall of 60 gives a countdown of 21 and draws the speed modulo 30. The test also keeps the
    // divisor `fall / 2` at 4 or more, so it cannot be 0. The countdown reaches its cap of 120 at
    // a fall of 357.
    if (fall > 8) {
        drop.verticalSpeed = static_cast<s16>(1 - arena.draw() % (fall / 2));
        drop.countdown = static_cast<s16>(std::min(fall / 3 + 1, 120));
    } else {
        drop.verticalSpeed = -4;
        drop.countdown = 20;
    }
    const s32 x = from.x + (arena.draw() & 31) + 2 * drop.driftX - 16;
    const s32 z = from.z + (arena.draw() & 31) + 2 * drop.driftZ - 16;
    drop.point = shortOf(x, -16, z);
}

void stepDrops(SkirrowEffectPools& pools, u32 frameCounter)
{
    // Steps the even entries on even frames and the odd entries on odd ones, so a drop moves and
    // is listed on alternate frames.
    for (s32 i = static_cast<s32>(frameCounter & 1); i < kSkirrowDropsStepped; i += 2) {
        SkirrowDrop& drop = pools.drops[static_cast<size_t>(i)];
        if (!drop.alive)
            continue;
        // Listed before it moves, so a drop that lands in this step is still listed at its last
        // point above the ground.
        pools.dropList[static_cast<size_t>(pools.dropListCount++)] = drop.point;
        drop.point.y = static_cast<s16>(drop.point.y + drop.verticalSpeed);
        // The limit is the ground height where the drop started. One launched at -10 gains 2 each
        // step and is back at its limit on the eleventh.
        if (drop.point.y >= drop.limit)
            drop.alive = false;
        drop.verticalSpeed = static_cast<s8>(drop.verticalSpeed + 2);
    }
}

void stepWake(SkirrowEffectPools& pools)
{
    for (s32 i = 0; i < kSkirrowWakeDropsUsed; ++i) {
        SkirrowWakeDrop& drop = pools.wakeDrops[static_cast<size_t>(i)];
        if (drop.countdown == 0)
            continue;
        drop.point.x = static_cast<s16>(drop.point.x + drop.driftX);
        drop.point.z = static_cast<s16>(drop.point.z + drop.driftZ);
        // Listed after the drift but before the vertical move, once for each unit of the
        // countdown.
        pools.wakeList[static_cast<size_t>(pools.wakeListCount++)] = drop.point;
        drop.point.y = static_cast<s16>(std::min<s32>(drop.point.y + drop.verticalSpeed, kWakeCeiling));
        drop.verticalSpeed = static_cast<s16>(drop.verticalSpeed + 2);
        --drop.countdown;
    }
}

/// Every free piece takes a new direction; as many as are asked for are thrown from the origin.
void throwDebris(SkirrowArena& arena)
{
    SkirrowEffectPools& pools = arena.effects;
    // The count is only read here, so while it stays above 0 each step throws again.
    if (pools.debrisSpawnCount == 0)
        return;
    // Free pieces beyond the number thrown also use three draws each. Limiting this loop to the
    // thrown ones would shift the random sequence.
    for (SkirrowDebris& piece : pools.debris) {
        if (piece.life != 0)
            continue;
        const s32 azimuth = arena.draw();
        // Keeps the direction within about 67 degrees of the y axis, where the cosine is positive,
        // so a piece sets off downward and rises only after its first bounce.
        const s32 elevation = arena.draw() % 768;
        const s32 speed = (arena.draw() & 31) + 8;
        const s32 spread = rsin(elevation);
        piece.velocity = shortOf(speed * ((rsin(azimuth) * spread) >> 12) >> 12,
                                 speed * ((rcos(azimuth) * spread) >> 12) >> 12, speed * rcos(elevation) >> 12);
    }
    s32 thrown = 0;
    for (SkirrowDebris& piece : pools.debris) {
        if (thrown == pools.debrisSpawnCount)
            break;
        if (piece.life != 0)
            continue;
        piece.position = shortOf(pools.debrisOrigin.x, pools.debrisOrigin.y, pools.debrisOrigin.z);
        piece.life = kDebrisLife;
        ++thrown;
    }
}

/// Falls and bounces off the plane y = 0, dying once a bounce is slow.
void moveDebris(SkirrowEffectPools& pools)
{
    for (SkirrowDebris& piece : pools.debris) {
        // Taken before the life is counted down, so a piece stays visible in the step that ends
        // its life.
        piece.visible = piece.life != 0;
        if (piece.life == 0)
            continue;
        --piece.life;
        piece.velocity.y = static_cast<s16>(piece.velocity.y + kDebrisGravity);
        piece.position = piece.position + piece.velocity;
        if (piece.position.y > 0) {
            // Reverses the speed and keeps two thirds of it: 12 becomes -8. A piece that lands at
            // 5 gets -3 and dies, while one at 6 gets -4 and goes on.
            piece.velocity.y = static_cast<s16>(-2 * piece.velocity.y / 3);
            if (std::abs(piece.velocity.y) <= 3)
                piece.life = 0;
        }
    }
}

} // namespace

void SkirrowArena::spawnDrops(const LongVector& point, s32 n)
{
    s32 placed = 0;
    for (s32 i = 0; i < kSkirrowDropsSpawned && placed < n; ++i) {
        SkirrowDrop& drop = effects.drops[static_cast<size_t>(i)];
        if (drop.alive)
            continue;
        const s32 x = point.x + spread(*this);
        const s32 z = point.z + spread(*this);
        // One point off the field sets the fault and gives up the rest of the batch; drops already
        // placed stay alive.
        if (!heightfield.contains(x, z)) {
            fault = SkirrowFault::OffTheField;
            return;
        }
        const s16 ground = heightfield.height(SkirrowHeightfield::cellIndex(x, z));
        drop.point = shortOf(x, ground, z);
        drop.limit = ground;
        drop.alive = true;
        drop.verticalSpeed = static_cast<s8>(-(draw() % 10) - 10);
        ++placed;
    }
}

void SkirrowArena::spawnWake(const LongVector& from, const LongVector& to)
{
    // Nothing is spawned unless at least one end of the move lies deeper than the water line.
    if (from.y <= kWaterLine && to.y <= kWaterLine)
        return;
    const s32 fall = std::abs(from.y - to.y);
    // One drop for each 6 units moved, and at least one: a move of 20 units asks for 3.
    s32 count = std::max(1, lengthOf(from.x - to.x, from.y - to.y, from.z - to.z) / 6);
    const s32 groundDistance = lengthOf(from.x - to.x, 0, from.z - to.z);
    const ShortVector direction = normalizeVectorShort({from.x - to.x, 0, from.z - to.z});
    for (s32 i = 0; i < kSkirrowWakeDropsUsed && count > 0; ++i) {
        SkirrowWakeDrop& drop = effects.wakeDrops[static_cast<size_t>(i)];
        if (drop.countdown != 0)
            continue;
        placeWakeDrop(*this, drop, from, direction, groundDistance, fall);
        --count;
    }
}

void SkirrowArena::stepEffects(bool spawn)
{
    // Both lists are emptied even when `spawn` is false; drops and wake drops then stand still and
    // unlisted while the debris goes on.
    effects.dropListCount = effects.wakeListCount = 0;
    if (spawn) {
        stepDrops(effects, frameCounter);
        stepWake(effects);
    }
    // Thrown before the move, so new pieces take their first step and become visible at once.
    throwDebris(*this);
    moveDebris(effects);
}

void SkirrowArena::clearDrops()
{
    for (SkirrowDrop& drop : effects.drops)
        drop.alive = false;
    for (SkirrowWakeDrop& drop : effects.wakeDrops)
        drop.countdown = 0;
    effects.dropListCount = effects.wakeListCount = 0;
}

void SkirrowArena::seedDebrisSizes()
{
    for (size_t piece = 0; piece < effects.debris.size(); ++piece) {
        const s32 b = draw() & 1;
        // Both forms give the same result: a draw of 0 makes the sizes 2 and 4, a draw of 1 makes
        // them 3 and 6.
        const auto first = static_cast<u16>(piece % 2 == 0 ? b + 2 : (b | 2));
        effects.debris[piece].sizes = {first, static_cast<u16>(2 * b + 4)};
    }
}

void SkirrowArena::seedWakeDropSizes()
{
    for (SkirrowWakeDrop& drop : effects.wakeDrops) {
        const auto width = static_cast<u16>(2 + draw() % 3);
        drop.sizes = {width, static_cast<u16>(2 + draw() % 3)};
    }
}

void SkirrowArena::clearDebris()
{
    for (SkirrowDebris& piece : effects.debris) {
        piece.life = 0;
        piece.visible = false;
    }
    // Without this the next `stepEffects` would throw debris again.
    effects.debrisSpawnCount = 0;
}

} // namespace corvath
