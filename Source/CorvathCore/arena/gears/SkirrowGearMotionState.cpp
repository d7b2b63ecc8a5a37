/*
 * Advances a gear's motion by one frame and writes the result to the replay entry of the current
 * slot. At the start of a frame the passing values and flags are cleared; advancing then starts a
 * motion if it changed, converts speed into whole animation frames and lets the motion's pair
 * decide what follows its end. Guard, boost and stick flags are added to the same entry
 * separately, so the slot must stay put in between. Two arena lookups of ground and cells close
 * the code.
 */
#include "arena/gears/SkirrowGearAnimation.h"
#include "arena/gears/SkirrowMoveStrength.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

/// Replay heading word: bits 0-11 the heading, then the flags.
constexpr u16 kHeadingBits = 0x0FFF;
// Bit 12 is left out, so writeReplayPlace wipes the start mark and it survives just in a frame
// where startMotion sets it again.
constexpr u16 kKeptHeadingFlags = 0xE000;
constexpr u16 kReplayStarted = 1u << 12;
constexpr u16 kReplayBoost = 1u << 13;
constexpr u16 kReplayReversedStick = 1u << 14;
/// Gear 13 hides the part that its arrival attached below joint 12 whenever a motion starts.
constexpr size_t kVorraskPartJoint = 13;

SkirrowGearMode modeOf(const SkirrowGear& gear, u8 motion)
{
    return gear.file->modeOf(motion);
}

void writeReplayPlace(SkirrowGear& gear)
{
    SkirrowReplayEntry& entry = gear.replay[gear.replaySlot];
    entry.x = static_cast<s16>(gear.position.x);
    entry.y = static_cast<s16>(gear.position.y);
    entry.z = static_cast<s16>(gear.position.z);
    // The mask folds the heading into one turn, so 4196 is stored as 100, and keeps it out of the
    // flag bits.
    entry.headingWord = static_cast<u16>((entry.headingWord & kKeptHeadingFlags) | (gear.heading & kHeadingBits));
    entry.motion = gear.motion;
}

void startMotion(SkirrowGear& gear, const SkirrowArena& arena)
{
    using enum SkirrowGearStatus;
    const u8 motion = gear.motion;
    const SkirrowGearMode mode = modeOf(gear, motion);
    // Stops the next frame from starting the same motion again.
    gear.previousMotion = motion;
    gear.status.clear(MotionFinished);
    gear.status.set(MotionStartedThisFrame);
    // A motion that chain restarts or hands on keeps the counter it has run down, instead of
    // loading a new blend length.
    if (!gear.status.has(RestartMotion))
        gear.holdCounter = mode.mode;
    // Overrides the mode's blend with the shortest one, so the motion takes its pose at once. The
    // request is used up here.
    if (gear.status.has(StartAtHoldOne)) {
        gear.holdCounter = 1;
        gear.status.clear(StartAtHoldOne);
        gear.status.clear(MotionFinished);
    }
    // The step is in sixteenths of a frame. A rate of 16 gives one frame per call at a motion
    // speed of 256 and half a frame at 128.
    gear.motionStep = static_cast<u8>(mode.rate * gear.motionSpeed / 256);
    gear.resetJointVisibility();
    startAnimation(gear.animation, *gear.file, motion);
    gear.lastEventFrame = -1;
    gear.status.clear(RestartMotion);
    gear.replay[gear.replaySlot].headingWord |= kReplayStarted;
    // The pair table has entries just for motion numbers below the limit, so the range test must
    // come first.
    const bool held = motion < kSkirrowMotions && arena.motionPairs[motion].end == SkirrowMotionEnd::HoldUntilReleased;
    gear.releasedMotion = held ? motion : 0;
    gear.motionPosition = 0;
}

/// Plays the animation on by the frames the motion moved; the hold counter is the blend's length.
bool playOn(SkirrowGear& gear)
{
    return advanceAnimation(gear.animation, *gear.file, gear.model.joints, gear.framesAdvanced, gear.holdCounter)
        .finished;
}

void setFinished(SkirrowGear& gear, bool finished)
{
    if (finished)
        gear.status.set(SkirrowGearStatus::MotionFinished);
    else
        gear.status.clear(SkirrowGearStatus::MotionFinished);
}

void playOnce(SkirrowGear& gear, u8 next)
{
    // A finished motion is not played on, so its last pose stays until something changes the
    // motion.
    if (gear.status.has(SkirrowGearStatus::MotionFinished))
        return;
    setFinished(gear, playOn(gear));
    if (!gear.status.has(SkirrowGearStatus::MotionFinished))
        return;
    // The successor is merely named here. The next advanceMotion sees that it differs from the
    // previous motion and starts it.
    if (next != kSkirrowNone)
        gear.motion = next;
    else
        gear.status.clear(SkirrowGearStatus::MotionStartedThisFrame);
}

void chain(SkirrowGear& gear, u8 next)
{
    gear.status.clear(SkirrowGearStatus::RestartMotion);
    gear.status.clear(SkirrowGearStatus::MotionStartedThisFrame);
    if (!playOn(gear))
        return;
    // Makes the next frame start a motion even when there is no successor, which is how a motion
    // loops onto itself.
    gear.status.set(SkirrowGearStatus::RestartMotion);
    if (next != kSkirrowNone)
        gear.motion = next;
}

/// Returns the hold byte that the replay keeps: 0 while a finished motion waits for its release.
bool holdUntilReleased(SkirrowGear& gear, u8 next)
{
    using enum SkirrowGearStatus;
    gear.status.clear(RestartMotion);
    gear.status.clear(MotionStartedThisFrame);
    // Read before playing on, so the frame in which the motion finishes still records its real
    // hold counter, and 0 follows from the next.
    const bool waiting = gear.status.has(MotionFinished);
    if (waiting)
        gear.framesAdvanced = 0;
    else
        setFinished(gear, playOn(gear));
    // A release counts even before the motion has finished, and it is used up whether or not there
    // is a successor.
    if (gear.status.has(MotionReleased)) {
        if (next != kSkirrowNone)
            gear.motion = next;
        else
            gear.status.clear(MotionStartedThisFrame);
        gear.status.clear(MotionReleased);
    }
    return waiting;
}

// Has no successor: the last pose stays until another motion is set from elsewhere.
void playAndStop(SkirrowGear& gear)
{
    if (!gear.status.has(SkirrowGearStatus::MotionFinished))
        setFinished(gear, playOn(gear));
}

} // namespace

void SkirrowGear::beginFrame(SkirrowArena& arena)
{
    driveSpeed = 0;
    hitDamage = 0;
    hitReaction = 0;
    // After the tutorial state both flags keep their values from frame to frame instead of being
    // cleared.
    if (arena.previousState != SkirrowArenaState::Tutorial) {
        status.clear(SkirrowGearStatus::GuardHeld);
        status.clear(SkirrowGearStatus::Boost);
    }
    status.clear(SkirrowGearStatus::ReversedStick);
    // Both factors count 256 as normal speed, so a scale of 128 halves the motion.
    motionSpeed = static_cast<s16>(baseMotionSpeed * arena.match.motionSpeedScale / 256);
    captionPosition = {static_cast<s16>(side() == 1 ? 240 : 40), 40};
    // Without a special move the practice readout keeps showing the last one.
    if (currentSpecialMove == 0 || tableEntry == nullptr)
        return;
    const s32 strength = moveStrength(*tableEntry, currentSpecialMove, arena.match.rules);
    arena.practiceReadout[side()] = {currentSpecialMove, static_cast<u8>(strength)};
}

// Needs the gear's file, which starting and playing a motion read without a test. The replay place
// is written first, because startMotion then marks the same entry.
void SkirrowGear::advanceMotion(SkirrowArena& arena)
{
    writeReplayPlace(*this);
    if (motion != previousMotion || status.has(SkirrowGearStatus::RestartMotion))
        startMotion(*this, arena);
    const s16 before = motionPosition;
    motionPosition = static_cast<s16>(motionPosition + motionStep + motionBonus);
    // Counts whole frames crossed, and the fraction carries over. With a step of 24, going from 20
    // to 44 crosses one frame and from 44 to 68 two.
    framesAdvanced = static_cast<s16>((motionPosition >> 4) - (before >> 4));
    // Read before the animation plays on below, so it is the frame that this call started from.
    motionFrame = static_cast<s16>(animation.frame);
    // Never falls below 1, which leaves 0 in the replay free to mean a motion waiting for release.
    holdCounter = static_cast<s16>(std::max(1, holdCounter - framesAdvanced));
    const SkirrowMotionPair pair = motion < kSkirrowMotions ? arena.motionPairs[motion] : SkirrowMotionPair{};
    bool waiting = false;
    switch (pair.end) {
    case SkirrowMotionEnd::PlayOnce: playOnce(*this, pair.next); break;
    case SkirrowMotionEnd::Chain: chain(*this, pair.next); break;
    case SkirrowMotionEnd::HoldUntilReleased: waiting = holdUntilReleased(*this, pair.next); break;
    default: playAndStop(*this); break;
    }
    SkirrowReplayEntry& entry = replay[replaySlot];
    entry.framesAdvanced = static_cast<u8>(framesAdvanced);
    entry.holdCounter = waiting ? 0 : static_cast<u8>(holdCounter);
}

void SkirrowGear::recordReplayFlags()
{
    SkirrowReplayEntry& entry = replay[replaySlot];
    entry.guard = status.has(SkirrowGearStatus::GuardActive) ? 1 : 0;
    // Clears both bits first, as the entry may still hold those of an earlier use of the slot.
    u16 word = entry.headingWord & ~(kReplayBoost | kReplayReversedStick);
    if (status.has(SkirrowGearStatus::Boost))
        word |= kReplayBoost;
    if (status.has(SkirrowGearStatus::ReversedStick))
        word |= kReplayReversedStick;
    entry.headingWord = word;
}

void SkirrowGear::resetJointVisibility()
{
    // Order matters: show every joint that has a part, then hide the file's list, then the
    // attached part. Joints without a part are left as they are.
    for (SkirrowGearJoint& joint : model.joints)
        if (joint.part >= 0)
            joint.hidden = 0;
    if (file != nullptr)
        for (const u8 joint : file->hiddenJoints)
            if (joint < model.joints.size())
                model.joints[joint].hidden = 1;
    if (gearNumber == kVorraskGear && kVorraskPartJoint < model.joints.size())
        model.joints[kVorraskPartJoint].hidden = 1;
}

SkirrowGroundPoint SkirrowArena::groundHeightAt(const LongVector& point, bool kinds)
{
    if (!heightfield.contains(point.x, point.z)) {
        fault = SkirrowFault::OffTheField;
        return {};
    }
    return heightfield.groundAt(point.x, point.y, point.z, kinds);
}

// On a point outside the field, or with cells not loaded, it returns 0 and sets the fault, so the
// fault alone tells this from a cell whose value is 0.
u32 SkirrowArena::cellAt(const LongVector& point)
{
    constexpr s32 kFieldUnits = kSkirrowFieldSide * kSkirrowCellUnits;
    if (point.x < 0 || point.z < 0 || point.x >= kFieldUnits || point.z >= kFieldUnits ||
        heightfield.cells.size() < static_cast<size_t>(kSkirrowCells)) {
        fault = SkirrowFault::OffTheField;
        return 0;
    }
    // Cells are stored row by row along z, 256 units to a side: x 700 and z 300 lie in column 2 of
    // row 1.
    return heightfield.cells[static_cast<size_t>((point.z >> 8) * kSkirrowFieldSide + (point.x >> 8))];
}

} // namespace corvath
