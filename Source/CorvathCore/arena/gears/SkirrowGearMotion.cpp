/*
 * Moves a gear through one frame in two steps. The first builds a velocity from heading, drive
 * speed, gravity, slide, rubber band and push; the second reads the ground below, applies the
 * velocity and lands the gear. Height grows downwards, so gravity is positive and a rise is
 * negative. Angles count 4096 to a turn, and sines and cosines carry 12 fractional bits. On the
 * ground the horizontal velocity is rebuilt each frame, while in the air it carries over.
 */
#include "arena/gears/SkirrowAngles.h"
#include "arena/gears/SkirrowRing.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

constexpr s32 kGravity = 10;
constexpr s32 kTurnStep = 256;
constexpr s32 kTurnFrom = 257;
constexpr s32 kRubberBandFrom = 640;
constexpr s32 kRubberBandPull = 48;
constexpr s32 kBounceFrom = 64;
constexpr u8 kSplashFrames = 15;
/// Second flags bit 4: a fall's landing has sounded.
constexpr u32 kLandingSounded = 1u << 4;
/// The position of the gear's sound list that a knocked-down gear's landing plays.
constexpr s32 kLandingSound = 13;
constexpr u8 kLandingRumble = 6;

// Goes by the motion state and not by the ground flag, so a knocked-down gear counts as grounded
// even in mid-bounce.
bool inTheAir(const SkirrowGear& gear)
{
    return gear.motionState == SkirrowMotionState::Rising || gear.motionState == SkirrowMotionState::Falling;
}

// The shift comes before the mask, which leaves a value from 0 to 3 and so bounds the table index
// in pushKept.
SkirrowGround groundUnder(const SkirrowGear& gear)
{
    return static_cast<SkirrowGround>(gear.status.bits() >> kSkirrowGroundKindShift & 3);
}

/// A walking gear turns to its opponent only from a cell's length away; a standing one always does.
void faceOpponent(SkirrowGear& gear, SkirrowArena& arena, s32 target)
{
    const bool walking = gear.motionState == SkirrowMotionState::Walking;
    if (!walking && gear.motionState != SkirrowMotionState::Standing)
        return;
    if (!walking || arena.bout.groundDistance >= kTurnFrom)
        gear.headingBase =
            gear.headingOffset == 0 ? approachAngle(gear.headingBase, target, kTurnStep, arena.seed) : target;
    // The divisor is only lowered here, so when both gears ask, the smaller value stands.
    arena.camera.lagDivisor = std::min(arena.camera.lagDivisor, walking ? 2 : 4);
}

// Settles the facing and returns the speed for driveOverGround. A stunned gear faces its opponent
// and loses its thrust.
s32 driveOrStun(SkirrowGear& gear, s32 target)
{
    if (gear.actionState == SkirrowActionState::Stunned) {
        gear.heading = gear.headingBase = target;
        gear.headingOffset = 0;
        gear.driveSpeed = 0;
        gear.thrust = {};
        // Negative, so the gear is driven backwards, and in proportion to the stun: 30 frames give
        // -800, 3 give -80.
        return -(gear.stunFrames * 80 / 3);
    }
    gear.heading = gear.headingBase + gear.headingOffset;
    // The saved heading follows the opponent in the air or while the start flag is set. After that
    // a grounded attack keeps facing the way it began.
    if (gear.actionState == SkirrowActionState::Attacking) {
        if (inTheAir(gear) || gear.status.has(SkirrowGearStatus::AttackStarted))
            gear.savedHeading = static_cast<s16>(target);
        gear.heading = gear.savedHeading;
        gear.status.clear(SkirrowGearStatus::ReversedStick);
        // Keeps thrustBy from raising any thrust during the attack, and driveOverGround leaves the
        // flag in place until the attack is over.
        gear.status.set(SkirrowGearStatus::Braking);
    }
    return gear.driveSpeed;
}

void driveOverGround(SkirrowGear& gear, s32 speed)
{
    if (gear.actionState != SkirrowActionState::Attacking)
        gear.status.clear(SkirrowGearStatus::Braking);
    if (inTheAir(gear)) {
        gear.status.clear(SkirrowGearStatus::OnGround);
        gear.status.clear(SkirrowGearStatus::ReversedStick);
        return;
    }
    // An attacking gear faces its saved heading but drives along its base and offset, as every other gear does.
    const s32 along = gear.headingBase + gear.headingOffset;
    // The shift takes out the 12 fractional bits: a speed of 100 with a sine of 4096 gives -100.
    gear.velocity.x = -(speed * rsin(along)) >> 12;
    gear.velocity.z = -(speed * rcos(along)) >> 12;
}

void slide(SkirrowGear& gear, s32 target)
{
    // Needs the exact ground height, which land sets. The height is the one followGround stored
    // last.
    if (gear.slideSpeed == 0 || gear.position.y != gear.groundHeight)
        return;
    // Keeps five eighths a frame, rounded towards zero: 100, 62, 38 and so on until it reaches 0.
    gear.slideSpeed = gear.slideSpeed * 160 / 256;
    gear.slideX = -(rsin(target) * gear.slideSpeed) >> 12;
    gear.slideZ = -(rcos(target) * gear.slideSpeed) >> 12;
    gear.velocity.x += gear.slideX;
    gear.velocity.z += gear.slideZ;
}

// Adds a 48th of the gap on each axis, height included: 960 units apart gives 20 a frame. The
// other gear gets its own share when it is integrated.
void pullTogether(SkirrowGear& gear, const SkirrowArena& arena)
{
    if (!arena.match.rubberBand || arena.bout.distance <= kRubberBandFrom)
        return;
    const LongVector& other = arena.gears[1 - gear.side()].position;
    for (size_t axis = 0; axis < 3; ++axis)
        gear.velocity[axis] += (other[axis] - gear.position[axis]) / kRubberBandPull;
}

/// How much of the push a frame on the ground keeps, in 256ths: edge ground and water stop it at once.
s32 pushKept(const SkirrowGear& gear)
{
    if (gear.motionState == SkirrowMotionState::Down)
        return 255;
    // Indexed by the ground kind's number, so the order must match the enumeration. On kind 2 a
    // push of 100 goes to 50, then 25.
    constexpr s32 kByGround[] = {255, 0, 128, 0};
    return kByGround[static_cast<size_t>(groundUnder(gear))];
}

void applyPush(SkirrowGear& gear)
{
    // A push does not fade in the air; it wears off once the gear is grounded.
    if (!inTheAir(gear)) {
        const s32 kept = pushKept(gear);
        gear.push.x = gear.push.x * kept / 256;
        gear.push.z = gear.push.z * kept / 256;
    }
    gear.velocity += gear.push;
}

void land(SkirrowGear& gear, SkirrowArena& arena)
{
    gear.status.set(SkirrowGearStatus::OnGround);
    // Taken before the velocity is zeroed, as the bounce below depends on it.
    const s32 falling = gear.velocity.y;
    gear.position.y = gear.groundHeight;
    gear.velocity.y = 0;
    if (gear.motionState != SkirrowMotionState::Down)
        return;
    if (!(gear.secondFlags & kLandingSounded)) {
        arena.playGearEffect(gear, kLandingSound, gear.position, SkirrowVoicePlacement::AtPoint);
        arena.queueRumble(gear, kLandingRumble);
    }
    gear.secondFlags |= kLandingSounded;
    // A fall of 90 bounces at -30 and starts 30 above the ground. Anything slower than 64 comes to
    // rest.
    if (falling >= kBounceFrom) {
        gear.velocity.y = -(falling / 3);
        gear.position.y = gear.groundHeight + gear.velocity.y;
    }
}

} // namespace

void SkirrowGear::integrate(SkirrowArena& arena)
{
    previousPosition = position;
    previousCentrePoint = centrePoint;
    const s32 target = arena.bout.bearing + (side() == 1 ? 2048 : 0);
    faceOpponent(*this, arena, target);
    driveOverGround(*this, driveOrStun(*this, target));
    // Added on the ground as well: it takes a resting gear below ground height, so followGround
    // lands it again and restores the ground flag that it clears each frame.
    velocity.y += kGravity;
    slide(*this, target);
    pullTogether(*this, arena);
    applyPush(*this);
}

void SkirrowGear::followGround(SkirrowArena& arena)
{
    // Leaves the gear where it was, with its velocity unapplied, and reports through the arena's
    // fault.
    if (!arena.heightfield.contains(position.x, position.z)) {
        arena.fault = SkirrowFault::OffTheField;
        return;
    }
    const SkirrowGroundPoint ground = arena.heightfield.groundAt(position.x, position.y, position.z, true);
    groundHeight = ground.height;
    const SkirrowGround kind = arena.heightfield.groundKind(SkirrowHeightfield::cellIndex(position.x, position.z));
    // The kind shares the status word with the flags, so its old bits must go before the new ones
    // are merged in.
    status.clear(SkirrowGearStatus::GroundKind);
    status = Flags<SkirrowGearStatus>::fromBits(status.bits() | static_cast<u32>(kind) << kSkirrowGroundKindShift);
    if (kind == SkirrowGround::Water)
        splashFrames = kSplashFrames;
    keepInsideRing(position, velocity, kSkirrowRingRadius, ground.scaledNormalY);
    status.clear(SkirrowGearStatus::OnGround);
    if (position.y + velocity.y > groundHeight)
        land(*this, arena);
    else
        position.y += velocity.y;
    // Comes last, so the height and kind above belong to the spot the gear is leaving.
    position.x += velocity.x;
    position.z += velocity.z;
}

} // namespace corvath
