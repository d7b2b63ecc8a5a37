/*
 * Launches a gear's projectiles, flies them frame by frame and passes its hit slots on. A launch
 * fills the gear's first slot that is not flying from the program's kind table, and a step frees
 * the slot again when time, field or ground ends the shot. Within a step the distance is measured
 * before the move, then the direction is blended toward the opponent, the shot moves and leaves
 * its trail, and last its behaviour changes speed or turn, which therefore tells only in the next
 * frame. Directions are fixed point with 4096 as one, and y grows downward.
 */
#include "arena/gears/SkirrowProjectiles.h"

#include "arena/data/SkirrowData.h"
#include "arena/effects/SkirrowPointEffects.h"
#include "kernel/geometry/SquareRoot.h"

#include <algorithm>
#include <cstdlib>

namespace corvath {
namespace {

/// A shot at the opponent aims this far above its feet.
constexpr s32 kAimAboveFeet = 144;
// Above any root of an s32 (at most 46,340), so the first flying projectile measured replaces it.
constexpr s32 kUnapproachedDistance = 65536;
constexpr u8 kFastest = 111;
constexpr s32 kLinkedTrail = 2;

SkirrowGear& opponentOf(SkirrowArena& arena, const SkirrowGear& gear)
{
    return arena.gears[gear.side() ^ 1];
}

s32 signOf(s32 v)
{
    return v < 0 ? -1 : 1;
}

/// The unit direction of `d`, first scaled down by the root of its largest component so that it fits 16 bits.
ShortVector aimAlong(LongVector d)
{
    const s32 root = squareRoot(std::abs(largestComponent(d)));
    // With no length to aim along, signOf counts zero as positive, so the shot gets the diagonal
    // (1, 1, 1) to normalize instead of a zero vector.
    if (root == 0)
        return normalizeVectorShort({signOf(d.x), signOf(d.y), signOf(d.z)});
    return normalizeVectorShort({d.x / root, d.y / root, d.z / root});
}

// A direction of 4096 at speed 100 steps 100 units. The shift rounds down, so at speed 15 a
// component of 2048 steps 7 and one of -2048 steps -8.
ShortVector stepOf(const ShortVector& direction, s32 speed)
{
    return {static_cast<s16>(direction.x * speed >> 12), static_cast<s16>(direction.y * speed >> 12),
            static_cast<s16>(direction.z * speed >> 12)};
}

// Holds only for offsets whose components each fit 16 bits, as the higher bits are dropped before
// squaring.
s32 lengthOf16(const LongVector& d)
{
    const s32 x = static_cast<s16>(d.x), y = static_cast<s16>(d.y), z = static_cast<s16>(d.z);
    return squareRoot(x * x + y * y + z * z);
}

/// Turns the direction toward the opponent by the projectile's turn.
void home(SkirrowProjectile& projectile, const LongVector& toOpponent)
{
    const ShortVector toward = normalizeVectorShort(toOpponent);
    const s32 turn = projectile.turn;
    for (size_t axis = 0; axis < 3; ++axis) {
        // A turn of 0 keeps the old direction and 4096 would replace it. At 1024, an old 4096
        // against a new 0 gives 3072. The blend is not normalized again, so a sharp turn also
        // shortens the step: halfway between two square directions is (2048, 2048), about 0.7 of
        // full length.
        const s32 value = (projectile.direction[axis] * (4096 - turn) >> 12) + (toward[axis] * turn >> 12);
        projectile.direction[axis] = static_cast<s16>(std::clamp(value, -32768, 32767));
    }
    projectile.velocity = stepOf(projectile.direction, projectile.speed);
}

void fullStep(SkirrowProjectile& projectile)
{
    projectile.position += toLongVector(projectile.velocity);
}

/// Two half steps, z first, with a puff after each.
void halfSteps(SkirrowArena& arena, SkirrowProjectile& projectile)
{
    const ShortVector& v = projectile.velocity;
    // Each half is cut toward zero, so an odd component loses a unit a frame: 7 moves 3 and 3,
    // where a full step moves 7.
    projectile.position.z += v.z / 2;
    projectile.position.x += v.x / 2;
    projectile.position.y += v.y / 2;
    arena.spawnEffect(projectile.position, kSkirrowScatteredPuff);
    projectile.position.x += v.x / 2;
    projectile.position.y += v.y / 2;
    projectile.position.z += v.z / 2;
    arena.spawnEffect(projectile.position, kSkirrowScatteredPuff);
}

void paleSpark(SkirrowArena& arena, const SkirrowProjectile& projectile)
{
    const auto c = static_cast<u8>(arena.draw() % 191 + 64);
    arena.addSpark(projectile.previous, projectile.position, {c, c, 255});
}

void moveAndMark(SkirrowArena& arena, const SkirrowGear& gear, SkirrowProjectile& projectile, s32 slot)
{
    using enum SkirrowProjectileMotion;
    const auto side = static_cast<u8>(gear.side());
    // The half steps do the whole move themselves; going on to the full step would move the shot
    // twice.
    if (projectile.motion == HalfSteps) {
        halfSteps(arena, projectile);
        return;
    }
    fullStep(projectile);
    switch (projectile.motion) {
    case Puffs: arena.spawnEffect(projectile.position, kSkirrowPuff); break;
    case Sparks:
        // Green runs through 255, 63, 127 and 191 as frame plus slot grows, so neighbouring slots
        // show different shades in the same frame.
        arena.addSpark(projectile.previous, projectile.position,
                       {255, static_cast<u8>((arena.frameCounter + static_cast<u32>(slot)) * 64 - 1), 64});
        break;
    case Linked: arena.spawnLinkedEffect(side, projectile.position, projectile.parameter, kLinkedTrail); break;
    case ColouredSparks: paleSpark(arena, projectile); break;
    case ColouredSparksLinked:
        paleSpark(arena, projectile);
        arena.spawnLinkedEffect(side, projectile.position, projectile.parameter, kLinkedTrail);
        break;
    default:
        // A kind past the program's six motions moves without a trail.
        break;
    }
}

void behave(SkirrowProjectile& projectile)
{
    switch (projectile.behaviour) {
    case SkirrowProjectileBehaviour::Accelerating:
        // The test comes before the addition, so 111 still rises to 127 and 112 stays; the speed
        // cannot overflow its byte.
        if (projectile.speed <= kFastest)
            projectile.speed = static_cast<u8>(projectile.speed + 16);
        break;
    case SkirrowProjectileBehaviour::EverMoreHoming:
        // The turn grows as time runs out: 0 at a countdown of 32, 768 at 16. Above 32 it is
        // negative and leans the shot away from the opponent.
        projectile.turn = static_cast<s16>(1536 - projectile.countdown * 48);
        break;
    // Runs after the first move, so the kind's own turn still bends that one step.
    case SkirrowProjectileBehaviour::Straight: projectile.turn = 0; break;
    default: break;
    }
}

/// False when the projectile ends before it moves: its time is up, it has left the field or it is in the ground.
bool survives(SkirrowArena& arena, SkirrowProjectile& projectile)
{
    // Tested before counting down, so a countdown of 3 allows three moves and the fourth call
    // frees the slot.
    if (projectile.countdown == 0) {
        projectile.state = SkirrowProjectileState::Free;
        return false;
    }
    --projectile.countdown;
    // A shot that flies off the heightfield is gone; the released game's ground test would stop the bout.
    if (!arena.heightfield.contains(projectile.position.x, projectile.position.z)) {
        projectile.state = SkirrowProjectileState::Free;
        return false;
    }
    // A larger y is lower, so this is a shot below the ground, where the last frame's move left
    // it.
    if (arena.groundHeightAt(projectile.position, true).height < projectile.position.y) {
        projectile.state = SkirrowProjectileState::Free;
        arena.spawnEffect(projectile.position, kSkirrowGroundBurst);
        return false;
    }
    return true;
}

} // namespace

// The turn is stored low byte first: bytes 0 and 6 read as 1536. Motion and behaviour are cast
// unchecked, so the switches over them need their default cases.
SkirrowProjectileKindEntry readProjectileKind(const SkirrowProjectileKind& bytes)
{
    return {
        .turn = static_cast<s16>(bytes[0] | bytes[1] << 8),
        .motion = static_cast<SkirrowProjectileMotion>(bytes[2]),
        .countdown = bytes[3],
        .speed = bytes[4],
        .behaviour = static_cast<SkirrowProjectileBehaviour>(bytes[5]),
        .launchSound = bytes[6],
    };
}

void launchSkirrowProjectile(SkirrowArena& arena, SkirrowGear& gear, const LongVector& origin, const LongVector* second,
                             s32 kind, s32 damage, s32 parameter)
{
    if (kind < 0 || kind >= kSkirrowProjectileKinds)
        return;
    const auto free = std::ranges::find_if(gear.projectiles, [](const auto& p) { return !p.flying(); });
    if (free == gear.projectiles.end())
        return;
    SkirrowProjectile& projectile = *free;
    const SkirrowGear& opponent = opponentOf(arena, gear);
    // Both forms point the way the shot flies: away from the second point through the origin, or
    // from the origin to the opponent.
    const LongVector d =
        second != nullptr ? origin - *second
                          : LongVector{opponent.position.x - origin.x, opponent.position.y - kAimAboveFeet - origin.y,
                                       opponent.position.z - origin.z};
    projectile.direction = aimAlong(d);
    const SkirrowProjectileKindEntry entry =
        readProjectileKind(arena.data.program.projectileKinds[static_cast<size_t>(kind)]);
    projectile.turn = entry.turn;
    projectile.motion = entry.motion;
    projectile.countdown = entry.countdown;
    projectile.speed = entry.speed;
    projectile.behaviour = entry.behaviour;
    projectile.damage = static_cast<u16>(damage);
    projectile.parameter = parameter;
    if (entry.launchSound != 0)
        arena.playGearEffect(gear, entry.launchSound, projectile.position, SkirrowVoicePlacement::FollowingPoint);
    projectile.velocity = stepOf(projectile.direction, projectile.speed);
    projectile.position = projectile.previous = origin;
    projectile.state = SkirrowProjectileState::Flying;
}

void stepSkirrowProjectiles(SkirrowArena& arena, SkirrowGear& gear)
{
    gear.nearestProjectileDistance = kUnapproachedDistance;
    arena.trailColour = gear.colour;
    const SkirrowGear& opponent = opponentOf(arena, gear);
    for (s32 slot = 0; slot < kSkirrowProjectileSlots; ++slot) {
        SkirrowProjectile& projectile = gear.projectiles[static_cast<size_t>(slot)];
        if (!projectile.flying() || !survives(arena, projectile))
            continue;
        projectile.previous = projectile.position;
        // The opponent's middle, halfway between its body and its feet.
        const LongVector toOpponent = opponent.headPoint - projectile.position;
        projectile.distance = lengthOf16(toOpponent);
        // On a tie the lower slot stays. The slot number is written only here, so it means nothing
        // while the distance is still the starting one.
        if (projectile.distance < gear.nearestProjectileDistance) {
            gear.nearestProjectileDistance = projectile.distance;
            gear.nearestProjectile = static_cast<u8>(slot);
        }
        home(projectile, toOpponent);
        moveAndMark(arena, gear, projectile, slot);
        behave(projectile);
    }
}

// A slot lasts one pass unless its blow's event sets it waiting again before the next call. This
// must therefore run once, after the pass's events: a second call would switch off the slots just
// armed. Only the state changes, so the corners and key remain for the next sweep.
void rearmSkirrowHitSlots(SkirrowGear& gear)
{
    for (SkirrowHitSlot& slot : gear.hitSlots)
        slot.state = slot.state == SkirrowHitSlotState::Waiting ? SkirrowHitSlotState::Armed : SkirrowHitSlotState::Off;
}

} // namespace corvath
