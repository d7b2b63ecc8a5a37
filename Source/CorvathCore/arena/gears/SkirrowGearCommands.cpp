/*
 * Turns a gear's queued commands and stick into its motion, action state and drive speed for one
 * frame. `processCommands` first runs either the hit reaction or the command queue, and both can
 * end the frame's work there. The motion state then picks the motion and turns the heading, the
 * drive speed is worked out, and the boost comes last because it doubles that speed and the motion
 * bonus. Motions are asked for by number in `motion`, with `MotionStartedThisFrame` set when an
 * attack or a back dash begins one.
 */
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowAngles.h"
#include "arena/gears/SkirrowHitReaction.h"
#include "arena/gears/SkirrowMoveStrength.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

using enum SkirrowGearStatus;

constexpr u8 kStandingMotion = 0;
constexpr u8 kWalkingMotion = 1;
constexpr u8 kAirMotion = 2;
constexpr u8 kThirdAttackMotion = 3;
constexpr u8 kThirdAttackInTheAirMotion = 4;
constexpr u8 kBackDashMotion = 15;
constexpr u8 kGuardMotion = 17;
/// Gear 41 has no third attack, whatever its table says.
constexpr u8 kGearWithoutThirdAttack = 41;
constexpr s32 kJumpSpeed = -140;
constexpr s32 kDustPuff = 9;
/// Positions of the gear's sound list.
constexpr s32 kJumpSound = 10;
constexpr s32 kBackDashSound = 14;
constexpr u8 kBackDashStun = 6;
constexpr s16 kChainLock = 15;
constexpr s32 kSlideGain = 64;
constexpr s32 kTurnStep = 256;
// The build-up is a small counter held inside the status bits, so it is advanced by adding to the
// raw bits.
constexpr u32 kGuardBuildUpStep = 1u << kSkirrowGuardBuildUpShift;
constexpr u32 kGuardBuildUpFull = 2u << kSkirrowGuardBuildUpShift;
constexpr s32 kGameBoostHeat = 32;
constexpr s32 kBoostFrom = 49;
/// Second flags bit 6: a refused boost waits for the button's release.
constexpr u32 kBoostRefused = 1u << 6;

void startMotion(SkirrowGear& gear, u8 motion)
{
    gear.motion = motion;
    gear.status.set(MotionStartedThisFrame);
}

void thirdAttack(SkirrowGear& gear)
{
    if (gear.commandLock != 0 || gear.tableEntry == nullptr || gear.tableEntry->hitValue == 0 ||
        gear.gearNumber == kGearWithoutThirdAttack)
        return;
    const bool inTheAir = (static_cast<u8>(gear.motionState) & 2) != 0;
    startMotion(gear, inTheAir ? kThirdAttackInTheAirMotion : kThirdAttackMotion);
    // Lets `actWhileFree` add to the slide speed for as long as the attack lasts.
    gear.jumpSlide = true;
    gear.actionState = SkirrowActionState::Attacking;
    gear.status.set(AttackStarted);
    gear.status.set(MotionStartedThisFrame);
}

/// False when the reaction still runs, which stops the gear's commands for the frame.
bool jump(SkirrowGear& gear, SkirrowArena& arena)
{
    if (gear.reactionTimer != 0)
        return false;
    if (gear.inTheAir())
        return true;
    arena.spawnEffect(gear.centrePoint, kDustPuff);
    gear.velocity.y = kJumpSpeed;
    // Sets the airborne bit that `thirdAttack` tests and leaves the other bits as they were.
    gear.motionState = static_cast<SkirrowMotionState>(static_cast<u8>(gear.motionState) | 2);
    arena.stopGearEffect(gear, kJumpSound);
    arena.playGearEffect(gear, kJumpSound, gear.centrePoint, SkirrowVoicePlacement::FollowingPoint);
    return true;
}

void backDash(SkirrowGear& gear, SkirrowArena& arena)
{
    startMotion(gear, kBackDashMotion);
    arena.playGearEffect(gear, kBackDashSound, gear.position, SkirrowVoicePlacement::FollowingPoint);
    // The stunned state keeps `takeNextCommand` from taking commands, and the end of the motion
    // does not lift it as it does for attacks.
    gear.stunFrames = kBackDashStun;
    gear.actionState = SkirrowActionState::Stunned;
}

/// False when the frame's commands stop here.
bool takeNextCommand(SkirrowGear& gear, SkirrowArena& arena)
{
    // A busy or downed gear leaves its commands queued and still goes on with the rest of the
    // frame.
    if (gear.actionState != SkirrowActionState::Free || gear.motionState == SkirrowMotionState::Down ||
        gear.commandsPending == 0)
        return true;
    switch (gear.takeCommand()) {
    case SkirrowCommand::Flush: gear.flushCommands(); break;
    case SkirrowCommand::FirstAttack:
        if (gear.commandLock == 0)
            gear.chainMove(arena, true);
        break;
    case SkirrowCommand::SecondAttack:
        if (gear.commandLock == 0)
            gear.chainMove(arena, false);
        break;
    case SkirrowCommand::ThirdAttack: thirdAttack(gear); break;
    case SkirrowCommand::Jump: return jump(gear, arena);
    case SkirrowCommand::BackDash: backDash(gear, arena); break;
    }
    return true;
}

/// False when the frame's commands stop here.
bool takeCommands(SkirrowGear& gear, SkirrowArena& arena)
{
    // Returning false here also skips the drive speed, which keeps its value from the frame
    // before.
    if (gear.guardTimer != 0) {
        gear.flushCommands();
        return false;
    }
    gear.status.clear(AttackStarted);
    // Commands given under the lock are dropped, so they do not fire late once it ends.
    if (gear.commandLock != 0)
        gear.flushCommands();
    // Comes before the next command is taken, so a follow-up can start in the very frame its
    // predecessor finishes.
    if (gear.status.has(MotionFinished) && gear.actionState != SkirrowActionState::Stunned)
        gear.actionState = SkirrowActionState::Free;
    return takeNextCommand(gear, arena);
}

void actWhileFree(SkirrowGear& gear, u8 motion)
{
    if (gear.actionState == SkirrowActionState::Free)
        gear.motion = motion;
    else if (gear.actionState == SkirrowActionState::Stunned)
        gear.status.set(ReversedStick);
    else if (gear.actionState == SkirrowActionState::Attacking && gear.jumpSlide)
        gear.slideSpeed += kSlideGain;
}

/// Guarding builds up for two frames before it holds.
void guardOrStand(SkirrowGear& gear)
{
    if (gear.actionState != SkirrowActionState::Free || !gear.status.has(GuardHeld)) {
        actWhileFree(gear, kStandingMotion);
        return;
    }
    gear.motion = kGuardMotion;
    const u32 buildUp = gear.status.bits() & static_cast<u32>(GuardBuildUp);
    // The counter stops at 2. From 0, two frames add a step each and the third sets `GuardActive`;
    // `processCommands` clears that flag every time it gets this far, so it must be set anew.
    if (buildUp >= kGuardBuildUpFull)
        gear.status.set(GuardActive);
    else
        gear.status = Flags<SkirrowGearStatus>::fromBits(gear.status.bits() + kGuardBuildUpStep);
}

void moveByMotionState(SkirrowGear& gear, SkirrowArena& arena)
{
    switch (gear.motionState) {
    case SkirrowMotionState::Standing:
        gear.stickDirection = 0;
        guardOrStand(gear);
        gear.headingOffset = approachAngle(gear.headingOffset, 0, kTurnStep, arena.seed);
        break;
    case SkirrowMotionState::Walking:
        // A stick of 4096 gives the full motion speed; a speed of 40 with the stick at 2048 gives
        // 20.
        gear.motionBonus = static_cast<u8>(gear.motionSpeed * gear.stickMagnitude / 4096);
        actWhileFree(gear, kWalkingMotion);
        gear.headingOffset = approachAngle(gear.headingOffset, gear.stickDirection, kTurnStep, arena.seed);
        if (gear.groundKind() == SkirrowGround::Edge && !gear.gearFlags.has(SkirrowGearFlag::EdgeKeepsBoost))
            gear.status.clear(Boost);
        break;
    case SkirrowMotionState::Rising:
        gear.slideSpeed = 0;
        // The drive speed is computed after this, so a stick of 0 brings it to 0 while the gear
        // rises. Falling leaves the stick alone.
        gear.stickMagnitude = 0;
        gear.stickDirection = 0;
        [[fallthrough]];
    case SkirrowMotionState::Falling:
        if (gear.actionState == SkirrowActionState::Free)
            gear.motion = kAirMotion;
        break;
    case SkirrowMotionState::Down: gear.stickMagnitude = 0; break;
    case SkirrowMotionState::KnockedOut: break;
    }
}

void boost(SkirrowGear& gear, SkirrowArena& arena)
{
    // A frame without the boost status lifts an earlier refusal.
    if (!gear.status.has(Boost))
        gear.secondFlags &= ~kBoostRefused;
    else if (gear.actionState == SkirrowActionState::Free && !(gear.secondFlags & kBoostRefused) &&
             gear.driveSpeed >= kBoostFrom && !gear.inTheAir()) {
        // Under the `Game` rules every gear pays the same heat of 32; otherwise the gear's own
        // figure counts.
        const s32 heat = arena.match.rules != SkirrowRules::Game ? gear.boostHeat : kGameBoostHeat;
        if (gear.addHeat(arena, heat, SkirrowHeatCause::Boost)) {
            gear.driveSpeed *= 2;
            gear.motionBonus = static_cast<u8>(gear.motionBonus * 2);
        } else {
            gear.status.clear(Boost);
            gear.secondFlags |= kBoostRefused;
        }
        // Applies whether the heat was accepted or refused.
        if (arena.camera.lagDivisor >= 2)
            arena.camera.lagDivisor = 1;
    }
    // Also drops a boost asked for while the refusal stands, so holding on does not try again.
    if (gear.motionState == SkirrowMotionState::Standing || (gear.secondFlags & kBoostRefused))
        gear.status.clear(Boost);
}

} // namespace

void SkirrowGear::processCommands(SkirrowArena& arena)
{
    // A knocked-out gear changes nothing here, so its speed and flags stay as they were.
    if (motionState == SkirrowMotionState::KnockedOut)
        return;
    if (hitReaction != 0) {
        if (!reactToHit(*this, arena))
            return;
    } else if (!takeCommands(*this, arena)) {
        return;
    }
    // Reset before the motion state is handled, as only walking sets the bonus again and the guard
    // must be earned each frame.
    motionBonus = 0;
    status.clear(GuardActive);
    moveByMotionState(*this, arena);
    const s32 speed = arena.match.rules != SkirrowRules::Game ? driveFactor : motionSpeed;
    // With the stick at 4096 and a multiplier of 16 the product shifts back to the speed itself;
    // half the stick gives half the speed.
    driveSpeed = (speed * stickMagnitude * driveMultiplier) >> 16;
    boost(*this, arena);
}

void SkirrowGear::chainMove(const SkirrowArena& arena, bool firstButton)
{
    // Move numbers past the table use its last row.
    const SkirrowMoveChain& chain =
        arena.data.program.moveChains[std::min<size_t>(currentSpecialMove, kSkirrowMoves - 1)];
    // Advances before the checks below, so a press in the air still moves the chain on although no
    // attack starts.
    currentSpecialMove = firstButton ? chain.afterFirst : chain.afterSecond;
    if (inTheAir() || file == nullptr)
        return;
    const u8 move = std::min<u8>(currentSpecialMove, kSkirrowMoveFlagEntries - 1);
    const SkirrowGearMoveFlags& flags = file->moveFlags[move];
    // A move without a motion ends the chain: queued commands are dropped, and only the `Game`
    // rules lock further ones.
    if (flags.motion == 0) {
        commandLock = arena.match.rules == SkirrowRules::Game ? kChainLock : 0;
        flushCommands();
        return;
    }
    // Entries number their motions from 1 upward relative to a fixed base, as 0 means none.
    startMotion(*this, static_cast<u8>(flags.motion + kSkirrowMoveFirstMotion));
    status.set(AttackStarted);
    jumpSlide = flags.kind != 0;
    actionState = SkirrowActionState::Attacking;
    link = move;
    // Without a table entry the strength of the previous attack stays in place.
    if (tableEntry != nullptr)
        attackStrength = moveStrength(*tableEntry, move, arena.match.rules);
}

} // namespace corvath
