#include "arena/gears/SkirrowHitReaction.h"

#include "arena/data/SkirrowData.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

using enum SkirrowGearStatus;

constexpr u8 kHighHitMotion = 6;
constexpr u8 kKnockDownMotion = 8;
constexpr u8 kRisingMotion = 9;
constexpr u8 kRisingHitMotion = 12;
constexpr s16 kKnockDownFrames = 60;
constexpr s32 kKnockDownGuard = 40;
/// A fall that has sped past this is simply held at the fall speed below.
constexpr s32 kFallLimit = -139;
constexpr s32 kFallSpeed = -130;

/// The reactions name their motion and mark it started; a motion already playing goes on rather than restarting.
void startMotion(SkirrowGear& gear, u8 motion)
{
    gear.motion = motion;
    gear.status.set(MotionStartedThisFrame);
}

s64 groundDistanceSquared(const LongVector& a, const LongVector& b)
{
    const s64 dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// Away from the hit's source; turned round when the source lies beyond the gear, farther from the opponent than
/// the gear is, so that a blow that swept through still throws the gear away from its opponent.
s32 knockBackAngle(const SkirrowGear& gear, const SkirrowArena& arena)
{
    const SkirrowGear& opponent = arena.gears[1 - gear.side()];
    s32 angle =
        ratan2(gear.position.x - gear.hitSource.x, gear.position.z - gear.hitSource.z, arena.data.program.arctangents);
    if (groundDistanceSquared(gear.position, opponent.position) <
        groundDistanceSquared(gear.hitSource, opponent.position))
        angle += 2048;
    return angle;
}

void knockBack(SkirrowGear& gear, s32 angle, s32 shift)
{
    gear.push.x += rsin(angle) >> shift;
    gear.push.z += rcos(angle) >> shift;
}

/// The new upward speed: never below `floor`, then lifted.
s32 thrownUp(s32 velocityY, s32 floor, s32 lift)
{
    return velocityY < kFallLimit ? kFallSpeed : std::max(velocityY, floor) - lift;
}

void ruleA(SkirrowGear& gear)
{
    gear.velocity.y = thrownUp(gear.velocity.y, -2, 128);
}

void ruleB(SkirrowGear& gear)
{
    gear.velocity.y = thrownUp(gear.velocity.y, -30, 100);
}

void knockDown(SkirrowGear& gear, s32 angle, s32 shift)
{
    startMotion(gear, kKnockDownMotion);
    gear.reactionTimer = kKnockDownFrames;
    gear.guardTimer = kKnockDownGuard;
    gear.motionState = SkirrowMotionState::Down;
    gear.actionState = SkirrowActionState::Free;
    gear.secondFlags &= ~(1u << 4);
    gear.status.clear(MotionReleased);
    gear.status.set(MotionStartedThisFrame);
    knockBack(gear, angle, shift);
}

void heavyKnockDown(SkirrowGear& gear, SkirrowArena& arena, s32 angle)
{
    knockDown(gear, angle, 10);
    gear.velocity.y = thrownUp(gear.velocity.y, 30, 160);
    gear.guardTimer = 0;
    gear.guardCounter = 0;
    arena.queueRumble(gear, 15);
    if (arena.match.rules != SkirrowRules::Expert)
        gear.hitsInARow = 0;
}

void lightReaction(SkirrowGear& gear, SkirrowArena& arena, s32 angle, s32 level)
{
    knockBack(gear, angle, 10);
    if (gear.velocity.y < kFallLimit) {
        gear.velocity.y = kFallSpeed;
    } else {
        if (level != 2)
            gear.velocity.y -= 30;
        gear.velocity.y = std::max(gear.velocity.y, kFallSpeed);
    }
    arena.queueRumble(gear, 4);
}

void pushedBack(SkirrowGear& gear, SkirrowArena& arena, s32 angle)
{
    startMotion(gear, kHighHitMotion);
    knockBack(gear, angle, 12);
    ruleB(gear);
    arena.queueRumble(gear, 4);
}

void underModRules(SkirrowGear& gear, SkirrowArena& arena, s32 angle, s32 level)
{
    const s32 guardLimit =
        arena.gears[1 - gear.side()].tableEntry != nullptr ? arena.gears[1 - gear.side()].tableEntry->guardLimit : 0;
    const bool guardSpent = guardLimit <= gear.guardCounter;
    if (level == 4 || (level == 3 && guardSpent)) {
        gear.guardCounter = 0;
        knockDown(gear, angle, 11);
        ruleA(gear);
        arena.queueRumble(gear, 4);
    } else if (level == 3) {
        pushedBack(gear, arena, angle);
    } else if (guardSpent) {
        heavyKnockDown(gear, arena, angle);
    } else {
        s32 lightHits = 3;
        if (arena.match.rules == SkirrowRules::Basic && gear.extraHit != 0) {
            lightHits = 4;
            gear.extraHit = 0;
        }
        if (gear.hitsInARow <= lightHits)
            lightReaction(gear, arena, angle, level);
        else
            heavyKnockDown(gear, arena, angle);
    }
}

void underGameRules(SkirrowGear& gear, SkirrowArena& arena, s32 angle, s32 level)
{
    if (level == 4) {
        gear.guardCounter = kKnockDownGuard;
        knockDown(gear, angle, 11);
        ruleA(gear);
        arena.queueRumble(gear, 4);
    } else if (level == 3) {
        pushedBack(gear, arena, angle);
    } else if (gear.guardCounter <= 37 && gear.hitsInARow < 4) {
        lightReaction(gear, arena, angle, level);
    } else {
        gear.guardCounter = kKnockDownGuard;
        heavyKnockDown(gear, arena, angle);
    }
}

} // namespace

bool reactToHit(SkirrowGear& gear, SkirrowArena& arena)
{
    if (arena.match.rules != SkirrowRules::Expert)
        ++gear.hitsInARow;
    if (gear.reactionTimer != 0) {
        if (gear.motion == kRisingMotion) {
            startMotion(gear, kRisingHitMotion);
            arena.queueRumble(gear, 4);
        }
        return false;
    }
    // The released game goes on here to the knock-back whatever the guard, and so do we: the guard's rumble of 2
    // and the reaction motion that would come first (5 for a low hit, 6 for a high one, 7 for the same side hit
    // twice) are never reached from this test, and the game plays so.
    const s32 angle = knockBackAngle(gear, arena);
    const s32 level = gear.hitReaction & 7;
    if (arena.match.rules != SkirrowRules::Game)
        underModRules(gear, arena, angle, level);
    else
        underGameRules(gear, arena, angle, level);
    return true;
}

} // namespace corvath
