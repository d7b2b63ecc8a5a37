/*
 * Advances one gear's counters by a frame and then settles what the frame did to it. tickTimers
 * runs the guard, command and reaction timers first, since the motion state and the release of a
 * motion depend on which of them have run out. Damage comes next: the totals that hits have
 * gathered on the gear are taken from its hit points and set back to zero. The knock-out comes
 * last because it looks at the hit points just written.
 */
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

using enum SkirrowGearStatus;

constexpr u8 kBarFlashFade = 16;
constexpr u8 kFreshBarFlash = 240;
constexpr s32 kLongestGuardTimer = 20;
constexpr s32 kGuardTimerWhileGuarding = 15;
constexpr s32 kLanded = 48;
constexpr u8 kHeatSoundFrames = 20;
/// The arena's effect that sounds every 20 frames while overheat damage is pending.
constexpr u8 kOverheatSound = 45;
constexpr u8 kKnockOutMotion = 13;
constexpr s32 kKnockOutRise = -80;
constexpr u8 kKnockOutRumble = 20;
constexpr u8 kRisingMotion = 9;
constexpr u8 kBackDashMotion = 15;
constexpr u8 kAirMotion = 2;
/// Both reaction sides: the next hit counts as on a new side.
constexpr u32 kEitherReactionSide = 3;

void fadeBarFlash(SkirrowGear& gear)
{
    // A fresh flash of 240 is gone after 15 frames, and the comparison keeps the unsigned value
    // from wrapping below zero.
    gear.barFlash = static_cast<u8>(gear.barFlash > kBarFlashFade ? gear.barFlash - kBarFlashFade : 0);
}

void tickGuardUnderModRules(SkirrowGear& gear, SkirrowRules rules)
{
    if (gear.guardCounter != 0) {
        // The timer is read before its own tick below. With the timer at 0 a counter of 5 goes 3,
        // 1, 0; while the timer runs, the counter falls by 1 under the expert rules and stands
        // still under the basic ones.
        const s32 fall = gear.guardTimer == 0 ? 2 : rules == SkirrowRules::Expert ? 1 : 0;
        gear.guardCounter = static_cast<s16>(std::max(0, gear.guardCounter - fall));
    }
    if (gear.guardTimer != 0) {
        const s32 most = gear.status.has(GuardActive) ? kGuardTimerWhileGuarding : kLongestGuardTimer;
        // The cap comes before the tick, so a timer of 40 becomes 19, or 14 while guarding.
        gear.guardTimer = std::min(gear.guardTimer, most) - 1;
    } else {
        // The flag goes on the first frame that begins with the timer at 0, not on the one that
        // counts it down to 0.
        gear.status.clear(MotionStartedThisFrame);
    }
}

void tickGuardUnderGameRules(SkirrowGear& gear)
{
    // A timer above 20 is cut straight to 19, guarding or not. Unlike under the mod rules, the
    // counter below falls by 1 a frame whatever the timer holds.
    if (gear.guardTimer > kLongestGuardTimer)
        gear.guardTimer = kLongestGuardTimer - 1;
    else if (gear.guardTimer != 0)
        --gear.guardTimer;
    else
        gear.status.clear(MotionStartedThisFrame);
    if (gear.guardCounter != 0)
        --gear.guardCounter;
}

void tickCommandTimers(SkirrowGear& gear)
{
    if (gear.commandLock != 0)
        --gear.commandLock;
    // The first of the gear's two timers is the recovery that each hit sets: while it runs, hits count in a row.
    if (gear.recovery != 0)
        --gear.recovery;
    // This holds on each frame without recovery, not just on the one where it ends, so a row of
    // hits lasts only as long as new hits renew the recovery.
    if (gear.recovery == 0) {
        gear.hitsInARow = 0;
        // Clears the side field, then sets both sides in it, and leaves the other status bits
        // alone.
        gear.status = Flags<SkirrowGearStatus>::fromBits((gear.status.bits() & ~kSkirrowReactionSides) |
                                                         kEitherReactionSide << kSkirrowReactionSideShift);
    }
    // A stun of 1 still holds the gear for this frame, and the next tick frees it. Only the
    // Stunned state is turned to Free, so another action state is left as it is.
    if (gear.stunFrames != 0) {
        gear.actionState = SkirrowActionState::Stunned;
        --gear.stunFrames;
    } else if (gear.actionState == SkirrowActionState::Stunned) {
        gear.actionState = SkirrowActionState::Free;
    }
}

s32 coolingUnderModRules(const SkirrowGear& gear, bool moving)
{
    const SkirrowGround ground = gear.groundKind();
    s32 k = 0;
    if (ground == SkirrowGround::Water)
        k = 1;
    else if (ground == SkirrowGround::Edge && !gear.gearFlags.has(SkirrowGearFlag::EdgeHalvesAcceleration))
        k = -1;
    // Gives -8 at rest and -6 moving. Water cools one more (-9 and -7); an edge without the flag
    // cools one less (-7 and -5).
    return 2 * (moving ? 1 : 0) - k - 8;
}

s32 coolingUnderGameRules(const SkirrowGear& gear, bool moving)
{
    if (!moving)
        return -8;
    switch (gear.groundKind()) {
    // Water slows the cooling of a moving gear to 2 a frame here, where the mod rules speed it up;
    // with the flag it cools as fast as at rest.
    case SkirrowGround::Water: return gear.gearFlags.has(SkirrowGearFlag::EdgeHalvesAcceleration) ? -8 : -2;
    case SkirrowGround::Edge: return -6;
    default: return -4;
    }
}

void coolHeat(SkirrowGear& gear, SkirrowRules rules)
{
    if (gear.heat == 0)
        return;
    // Bit 0 of the motion state means moving. settleMotionState runs later in the tick, so this
    // bit does not yet follow this frame's stick.
    const bool moving = (static_cast<u8>(gear.motionState) & 1) != 0;
    const s32 change =
        rules != SkirrowRules::Game ? coolingUnderModRules(gear, moving) : coolingUnderGameRules(gear, moving);
    gear.heat = static_cast<s16>(std::max(0, gear.heat + change));
}

void settleMotionState(SkirrowGear& gear, bool reactionOver)
{
    if (gear.motionState == SkirrowMotionState::Down) {
        // A downed gear leaves this state here only when its reaction timer has run out, and its
        // stick and height are not looked at until the next tick.
        if (reactionOver) {
            gear.motionState = SkirrowMotionState::Standing;
            gear.actionState = SkirrowActionState::Free;
        }
        return;
    }
    u8 state = static_cast<u8>(gear.motionState);
    // Heights grow downward, so the difference is the height above the ground. At 48 or less the
    // airborne bit 1 is cleared; this function does not set it.
    if (gear.groundHeight - gear.position.y <= kLanded)
        state &= ~2u;
    state = static_cast<u8>((state & ~1u) | (gear.stickMagnitude != 0 ? 1 : 0));
    gear.motionState = static_cast<SkirrowMotionState>(state);
}

void releaseMotion(SkirrowGear& gear, bool reactionOver)
{
    if (!gear.status.has(MotionFinished))
        return;
    const u8 held = gear.releasedMotion;
    // Each held motion waits for its own end: rising for the reaction, the back dash for the stun,
    // the air motion for the ground.
    if ((held == kRisingMotion && reactionOver) ||
        (held == kBackDashMotion && gear.actionState != SkirrowActionState::Stunned) ||
        (held == kAirMotion && gear.status.has(OnGround)))
        gear.status.set(MotionReleased);
}

void soundOverheat(SkirrowGear& gear, SkirrowArena& arena)
{
    if (gear.pendingDamage == 0) {
        // Resetting the timer lets the next spell of overheat damage sound at once.
        gear.heatSoundTimer = 0;
        return;
    }
    if (gear.heatSoundTimer == 0) {
        // The timer is set to 20 and drops to 19 in the same call, so the sound returns exactly 20
        // frames later. In a replay the timer runs on without the sound.
        gear.heatSoundTimer = kHeatSoundFrames;
        if (arena.state != SkirrowArenaState::Replay)
            playEffect(arena.voices, kOverheatSound, static_cast<u8>(arena.frameCounter));
    }
    --gear.heatSoundTimer;
}

/// The hit points after this frame's damage. A gear without most hit points, which the loading of its table row
/// refuses, keeps its hit points and its bar.
void takeDamage(SkirrowGear& gear, SkirrowArena& arena)
{
    s32 hp = gear.hitPoints - (gear.damageTotal + gear.pendingDamage);
    // Must run before pendingDamage is cleared below, since that is what it tests.
    soundOverheat(gear, arena);
    const s32 most = gear.maximumHitPoints;
    // With a maximum of 1000, side 1 falling to 313 or lower is lifted to at least 312, which
    // keeps it from being knocked out.
    if (arena.match.edgeRule && gear.side() == 1 && hp <= most * 80 / 255)
        hp = std::max(hp, most * 80 / 256);
    hp = std::max(hp, 0);
    gear.hitPoints = static_cast<s16>(hp);
    if (hp != gear.shownHitPoints && most > 0) {
        gear.previousBarStep = gear.barStep;
        // Rounds up to 128ths, so any hit points left show on the bar: 1 of 1000 gives step 1,
        // which is then drawn as 2, and only 0 gives 0.
        const s32 step = (128 * hp + most - 1) / most;
        gear.barStep = static_cast<u8>(step == 1 ? 2 : step);
        gear.shownHitPoints = static_cast<s16>(hp);
        gear.barFlash = kFreshBarFlash;
    }
    gear.pendingDamage = 0;
    gear.damageTotal = 0;
}

void knockOut(SkirrowGear& gear, SkirrowArena& arena)
{
    // The KnockedOut flag lets the rest run once. In practice and demonstration matches a gear may
    // stand at 0 hit points.
    if (gear.hitPoints != 0 || arena.match.kind == SkirrowMatchKind::Practice ||
        arena.match.kind == SkirrowMatchKind::Demonstration || gear.status.has(KnockedOut))
        return;
    gear.motion = kKnockOutMotion;
    gear.previousMotion = kSkirrowNone;
    gear.motionState = SkirrowMotionState::KnockedOut;
    gear.actionState = SkirrowActionState::Free;
    gear.velocity.y = kKnockOutRise;
    gear.status.set(MotionReleased);
    gear.status.set(MotionStartedThisFrame);
    gear.status.set(KnockedOut);
    // The two sides are pushed opposite ways along the bout's bearing.
    const s32 sign = gear.side() == 0 ? 1 : -1;
    gear.push.x += sign * (rsin(arena.bout.bearing) >> 9);
    gear.push.z += sign * (rcos(arena.bout.bearing) >> 9);
    arena.queueRumble(gear, kKnockOutRumble);
    gear.hitReaction = 0;
}

} // namespace

void SkirrowGear::tickTimers(SkirrowArena& arena)
{
    fadeBarFlash(*this);
    // A gear already knocked out takes no more damage and runs no timers; only its bar flash goes
    // on fading.
    if (motionState == SkirrowMotionState::KnockedOut)
        return;
    if (arena.match.rules != SkirrowRules::Game)
        tickGuardUnderModRules(*this, arena.match.rules);
    else
        tickGuardUnderGameRules(*this);
    tickCommandTimers(*this);
    if (reactionTimer != 0)
        --reactionTimer;
    // Taken after the tick, so a timer that reaches 0 on this frame already counts as over for
    // both functions that use it.
    const bool reactionOver = reactionTimer == 0;
    coolHeat(*this, arena.match.rules);
    settleMotionState(*this, reactionOver);
    releaseMotion(*this, reactionOver);
    takeDamage(*this, arena);
    knockOut(*this, arena);
}

} // namespace corvath
