/*
 * Derives a few world points from the gear's posed model (the feet, their midpoint, the body and
 * the head) and drives the dust, splashes, wake, boost trail and movement sounds from them. The
 * feet come first, because the centre, the splash test and the head point build on them. The
 * helpers compare this frame with the last through foot heights, a boost flag and sound bits kept
 * in the gear, so those are overwritten after the helpers have read them.
 */
#include "arena/effects/SkirrowPointEffects.h"
#include "arena/gears/SkirrowGearSkeleton.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

using enum SkirrowGearStatus;

/// The gear's sound-list positions of its steps and engine.
constexpr s32 kBoostBurst = 8;
constexpr s32 kWalking = 7;
constexpr s32 kBoosting = 9;
/// Played when the gear's middle sinks below the water line.
constexpr u8 kIntoWater = 58;
constexpr s32 kSplashReach = 96;
constexpr s32 kSplashDrops = 32;
// Subtracted from y, which raises the point, since y grows downwards throughout.
constexpr s32 kBodyPointLift = 56;
/// Kind 1, through which the gears wade.
constexpr SkirrowGround kWadingGround = SkirrowGround::Edge;

// The values 0 to 3 are stored as they are in two bits of the gear's second flags, so a fifth
// sound would need a wider mask and a new shift.
enum class MovementSound : u32 { Still, Walking, Boosting, Attacking };

constexpr u32 kMovementSoundBits = 3;
constexpr u32 kLastMovementSoundShift = 2;

LongVector midpoint(const LongVector& a, const LongVector& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

SkirrowGround groundUnder(const SkirrowGear& gear)
{
    return static_cast<SkirrowGround>((gear.status.bits() & static_cast<u32>(GroundKind)) >> kSkirrowGroundKindShift);
}

// Tests the low bit of the state's number, so renumbering the motion states would change which of
// them leave a boost trail.
bool odd(SkirrowMotionState state)
{
    return (static_cast<u8>(state) & 1) != 0;
}

// Runs while the frames that followGround refills on water last. A foot throws drops when it is
// less than 96 units above the ground and has sunk more than 6 since the last call: with the
// ground at 0, a move from -20 to -10 splashes, one from -14 to -10 does not.
void splash(SkirrowArena& arena, SkirrowGear& gear, const std::array<LongVector, 2>& feet)
{
    if (gear.splashFrames == 0)
        return;
    for (size_t foot = 0; foot < feet.size(); ++foot)
        if (feet[foot].y > gear.groundHeight - kSplashReach && feet[foot].y > gear.previousFootHeights[foot] + 6)
            arena.spawnDrops(feet[foot], kSplashDrops);
    --gear.splashFrames;
}

void wade(SkirrowArena& arena, const SkirrowGear& gear)
{
    arena.spawnWake(gear.centrePoint, gear.previousCentrePoint);
    // The sound needs the centre to pass from 127 or less to 129 or more between two frames, so a
    // gear already standing deep does not repeat it.
    if (arena.previousState != SkirrowArenaState::Tutorial && gear.centrePoint.y >= 129 &&
        gear.previousCentrePoint.y <= 127)
        playEffectAt(arena.voices, gear.side() != 0, kIntoWater, gear.centrePoint,
                     SkirrowVoicePlacement::FollowingPoint);
}

void boostTrail(SkirrowArena& arena, SkirrowGear& gear)
{
    if (gear.actionState != SkirrowActionState::Free || !gear.status.has(Boost) || !odd(gear.motionState))
        return;
    const auto side = static_cast<u8>(gear.side());
    arena.trailColour = gear.colour;
    arena.spawnTrail(side, gear.bodyPoint, gear.centrePoint, side);
    // The burst belongs to the first frame of a boost. The old voice is stopped first, so that a
    // quick second boost starts the sound afresh.
    if (!gear.status.has(BoostLastFrame)) {
        arena.stopGearEffect(gear, kBoostBurst);
        arena.playGearEffect(gear, kBoostBurst, gear.centrePoint, SkirrowVoicePlacement::FollowingPoint);
    }
}

// An attack outranks walking, so a gear that attacks while it walks has its step and engine sounds
// stopped.
MovementSound movementSound(const SkirrowGear& gear)
{
    if (gear.actionState == SkirrowActionState::Attacking)
        return MovementSound::Attacking;
    if (gear.motionState == SkirrowMotionState::Walking)
        return gear.status.has(Boost) ? MovementSound::Boosting : MovementSound::Walking;
    return MovementSound::Still;
}

void soundTheMovement(SkirrowArena& arena, SkirrowGear& gear)
{
    if (gear.actionState == SkirrowActionState::Stunned)
        return;
    const MovementSound sound = movementSound(gear);
    // Bits 0-1 take the new sound while bits 2-3 still hold the last call's. Going from walking to
    // boosting gives 0110, and the unequal halves let the switch run once per change.
    gear.secondFlags = (gear.secondFlags & ~kMovementSoundBits) | static_cast<u32>(sound);
    if (static_cast<u32>(sound) == (gear.secondFlags >> kLastMovementSoundShift & kMovementSoundBits))
        return;
    switch (sound) {
    case MovementSound::Boosting:
        arena.playGearEffect(gear, kBoosting, gear.centrePoint, SkirrowVoicePlacement::FollowingPoint);
        arena.stopGearEffect(gear, kWalking);
        break;
    case MovementSound::Walking:
        arena.playGearEffect(gear, kWalking, gear.position, SkirrowVoicePlacement::FollowingPoint);
        arena.stopGearEffect(gear, kBoosting);
        break;
    default:
        arena.stopGearEffect(gear, kWalking);
        arena.stopGearEffect(gear, kBoosting);
        break;
    }
}

} // namespace

void SkirrowGear::updateEffectPoints(SkirrowArena& arena)
{
    // A gear without its file keeps its old points and its old record of the last frame.
    if (file == nullptr)
        return;
    const SkirrowGearBody& body = file->body;
    const std::array<LongVector, 2> feet{modelPoint(model, body.firstFootJoint, body.firstFootVertex, *this),
                                         modelPoint(model, body.secondFootJoint, body.secondFootVertex, *this)};
    centrePoint = midpoint(feet[0], feet[1]);
    if (status.has(ReversedStick) && groundUnder(*this) != kWadingGround && !gearFlags.has(SkirrowGearFlag::NoFootDust))
        for (const LongVector& foot : feet)
            arena.spawnEffect(foot, kSkirrowDustPuff);
    splash(arena, *this, feet);
    if (groundUnder(*this) == kWadingGround)
        wade(arena, *this);
    previousFootHeights = {static_cast<s16>(feet[0].y), static_cast<s16>(feet[1].y)};
    bodyPoint = modelPoint(model, body.bodyJoint, body.bodyVertex, *this);
    bodyPoint.y -= kBodyPointLift;
    // The body point is already lifted here: a body at -300 becomes -356, and with the centre at 0
    // the head point lies at -178.
    headPoint = midpoint(bodyPoint, centrePoint);
    boostTrail(arena, *this);
    soundTheMovement(arena, *this);
    previousMotionState = motionState;
    // Copies bits 0-1 into bits 2-3 for the next call's comparison and leaves the other bits
    // alone: 0110 becomes 1010.
    secondFlags = (secondFlags & ~(kMovementSoundBits << kLastMovementSoundShift)) | (secondFlags & kMovementSoundBits)
                                                                                         << kLastMovementSoundShift;
    status.set(BoostLastFrame, status.has(Boost));
}

} // namespace corvath
