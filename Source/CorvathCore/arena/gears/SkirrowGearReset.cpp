/*
 * Puts a gear back to its starting state: figures by the rules, bars, timers, commands, motion and
 * flags. The table entry and file must be in place beforehand, because the figures, scale and
 * speeds come from them. Several values are chosen for what the next frame does with them, such as
 * forcing the first motion to start.
 */
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

constexpr s16 kGameHitPoints = 300;
constexpr s32 kGameRamp = 16;
constexpr u8 kFullBar = 127;
constexpr u8 kFreshBarFlash = 240;

/// The game's own gears are alike; the content mod's rules give each gear its table row's figures.
void takeFigures(SkirrowGear& gear, SkirrowRules rules)
{
    gear.acceleration = gear.deceleration = kGameRamp;
    gear.hitPoints = gear.shownHitPoints = gear.maximumHitPoints = kGameHitPoints;
    gear.heatReserve = kSkirrowDefaultHeatReserve;
    // A gear without a table row keeps the defaults above, whatever the rules. On this path the
    // drive factor and boost heat stay as they were.
    if (rules == SkirrowRules::Game || gear.tableEntry == nullptr)
        return;
    const SkirrowGearTableEntry& entry = *gear.tableEntry;
    gear.acceleration = entry.acceleration;
    gear.deceleration = entry.deceleration;
    gear.hitPoints = gear.shownHitPoints = gear.maximumHitPoints = static_cast<s16>(entry.hitPoints);
    // The table counts the reserve in eighths of the gear's unit: a row with 50 gives 400.
    gear.heatReserve = static_cast<s16>(entry.heatReserve * 8);
    gear.driveFactor = static_cast<s16>(entry.strengthPercent);
    gear.boostHeat = entry.boostHeat;
}

void clearStatus(SkirrowGear& gear)
{
    using enum SkirrowGearStatus;
    gear.status.clear(GuardHeld);
    gear.status.clear(GuardActive);
    gear.status.clear(GuardBuildUp);
    gear.status.clear(MotionStartedThisFrame);
    gear.status.clear(KnockedOut);
    // Belongs with the turned stick offset that reset sets. followCameraSide then acts just if the
    // camera is on the other side.
    gear.status.set(CameraSide);
    // Lets startMotion open the first motion with a blend of one frame, so the old pose is not
    // mixed in.
    gear.status.set(StartAtHoldOne);
    // Bits 0-4 the movement sounds and the landing, 6 the refused boost.
    gear.secondFlags &= ~0x5Fu;
}

// Unlike flushCommands, it leaves the current special move alone.
void emptyCommands(SkirrowGear& gear)
{
    gear.commandCount = gear.commandRead = gear.commandsPending = 0;
}

} // namespace

void SkirrowGear::reset(SkirrowArena& arena)
{
    position = velocity = push = {};
    takeFigures(*this, arena.match.rules);
    heading = 0;
    heat = pendingDamage = 0;
    heatSoundTimer = 0;
    barStep = kFullBar;
    previousBarStep = arena.match.rules == SkirrowRules::Game ? kFullBar : 0;
    damageThisFrame = 0;
    damageTotal = 0;
    guardTimer = guardCounter = 0;
    timers = {};
    recovery = 0;
    for (SkirrowProjectile& projectile : projectiles)
        projectile.state = SkirrowProjectileState::Free;
    for (SkirrowHitSlot& slot : hitSlots)
        slot.state = SkirrowHitSlotState::Off;
    emptyCommands(*this);
    motion = 0;
    // Differs from motion 0, so the next advanceMotion is bound to start it.
    previousMotion = kSkirrowNone;
    barFlash = kFreshBarFlash;
    stunFrames = 0;
    motionState = SkirrowMotionState::Standing;
    actionState = SkirrowActionState::Free;
    stickAngleOffset = static_cast<s16>(baseStickAngleOffset + kSkirrowStickTurn);
    splashFrames = 0;
    heatDamageBySpecials = heatDamageByBoosting = thirdAttackPresses = attackPresses = 0;
    clearStatus(*this);
    // Without a file the model's scale and the speeds keep their old values.
    if (file != nullptr) {
        const auto scale = static_cast<s16>(file->body.kept32);
        model.scale = {scale, scale, scale};
        driveMultiplier = file->body.kept15;
        motionSpeed = baseMotionSpeed = static_cast<s16>(file->body.baseRate);
    }
    link = kSkirrowNone;
    arena.practiceReadout[side()] = {};
    commandLock = 0;
}

} // namespace corvath
