// One side's live gear in the arena: where it is and how it moves, its hit points and heat, its motion, its
// commands and the ring that the replay plays back. Gear 0 and gear 1 lie side by side in the arena object.
#pragma once

#include "arena/data/SkirrowArchive.h"
#include "arena/data/SkirrowGearFile.h"
#include "arena/data/SkirrowHeightfield.h"
#include "arena/data/SkirrowProgramTables.h"
#include "arena/state/SkirrowGearAnimState.h"
#include "arena/state/SkirrowGearModel.h"
#include "arena/state/SkirrowHitSlot.h"
#include "arena/state/SkirrowProjectile.h"
#include "base/Flags.h"
#include "kernel/geometry/Vector.h"

namespace corvath {

/// Half a turn: what a reset and the practice partner add to the base stick-angle offset.
inline constexpr s16 kSkirrowStickTurn = 2048;

/// The fight camera looks at the two gears from the side, so a stick straight up has to turn a quarter from the
/// opponent, into the screen: a quarter one way for side 0 and the other way for side 1, whose opponent is the
/// other way round. Negating it, or adding `kSkirrowStickTurn`, is then the same turn.
constexpr s16 skirrowBaseStickAngleOffset(u32 side)
{
    return side == 0 ? 1024 : -1024;
}

/// Bits of `SkirrowGear::status`.
enum class SkirrowGearStatus : u32 {
    AttackStarted = 1u << 0,
    GuardHeld = 1u << 1,
    GuardActive = 1u << 2,
    /// Bits 3 to 5 count the guard's build-up.
    GuardBuildUp = 7u << 3,
    ComputerControlled = 1u << 6,
    Braking = 1u << 8,
    MotionReleased = 1u << 10,
    MotionFinished = 1u << 11,
    MotionStartedThisFrame = 1u << 12,
    Boost = 1u << 15,
    BoostLastFrame = 1u << 16,
    /// The camera side that the controls follow.
    CameraSide = 1u << 17,
    OnGround = 1u << 18,
    ReversedStick = 1u << 19,
    KnockedOut = 1u << 23,
    StickBackward = 1u << 24,
    StartAtHoldOne = 1u << 25,
    /// The blade of a blow is live.
    BladeLive = 1u << 26,
    /// 1 for gear 1.
    Side = 1u << 27,
    RestartMotion = 1u << 28,
    /// Bits 29 and 30: the kind of ground under the gear.
    GroundKind = 3u << 29,
};

inline constexpr u32 kSkirrowGuardBuildUpShift = 3;
/// Status bits 20 to 22: the side of the last reaction, 1 high and 2 low.
inline constexpr u32 kSkirrowReactionSideShift = 20;
inline constexpr u32 kSkirrowReactionSides = 7u << kSkirrowReactionSideShift;
inline constexpr u32 kSkirrowGroundKindShift = 29;

/// Bits of `SkirrowGear::gearFlags`, which the gear's number decides.
enum class SkirrowGearFlag : u8 {
    NoFootDust = 1u << 0,
    EdgeKeepsBoost = 1u << 1,
    EdgeHalvesAcceleration = 1u << 2,
};

enum class SkirrowMotionState : u8 { Standing, Walking, Rising, Falling, Down, KnockedOut };
enum class SkirrowActionState : u8 { Free = 0, Attacking = 2, Stunned = 4 };

/// A frame of the replay: the low halves of the position, and the heading with three flags above it.
struct SkirrowReplayEntry {
    s16 x = 0, y = 0, z = 0;
    /// Bits 0-11 the heading, 12 motion started, 13 boost, 14 reversed stick, 15 a special strike that struck.
    u16 headingWord = 0;
    u8 motion = 0;
    u8 framesAdvanced = 0;
    u8 holdCounter = 0;
    u8 guard = 0;
};

inline constexpr u16 kSkirrowReplayHeading = 0x0FFF;
inline constexpr u16 kSkirrowReplayMotionStarted = 1u << 12;
inline constexpr u16 kSkirrowReplayBoost = 1u << 13;
inline constexpr u16 kSkirrowReplayReversedStick = 1u << 14;
/// Kept when the heading is written, as boost and the reversed stick are, so that the replay's strike does as the
/// bout's did whatever the heat says then.
inline constexpr u16 kSkirrowReplayStruck = 1u << 15;

/// The bit of `SkirrowGear::secondFlags` set while the opponent's guarded hit or projectile lights the gear.
inline constexpr u32 kSkirrowLitByOpponent = 1u << 5;

inline constexpr s32 kSkirrowReplayFrames = 256;
inline constexpr s32 kSkirrowCommandRing = 32;
inline constexpr s16 kSkirrowHeatMost = 4096;
inline constexpr s16 kSkirrowDefaultHeatReserve = 1152;

class SkirrowArena;
struct SkirrowInput;

/// What the controls and the computer player queue for a gear.
enum class SkirrowCommand : u8 { Flush, FirstAttack, SecondAttack, ThirdAttack, Jump, BackDash };

/// What the heat was spent on: the overheat damage is counted by cause for the round's result.
enum class SkirrowHeatCause : u8 { Special = 1, Boost = 2 };

struct SkirrowGear {
    LongVector position{};
    LongVector velocity{};
    /// Knock-back, added to the velocity each frame and damped on the ground.
    LongVector push{};
    s32 slideX = 0, slideZ = 0;
    s32 driveSpeed = 0;
    /// Decays to 160/256 each frame on the ground.
    s32 slideSpeed = 0;
    /// 0 to 256; 0 below 48.
    s32 stickMagnitude = 0;
    u8 motion = 0;
    /// The last motion started; `kSkirrowNone` for none.
    u8 previousMotion = kSkirrowNone;
    /// In 16ths of a frame added each bout frame.
    u8 motionStep = 0;
    s16 lastEventFrame = 0;
    u8 motionBonus = 0;
    /// The heading base plus the heading offset.
    s32 heading = 0;
    /// The stick's angle plus the stick-angle offset; 0 when idle.
    s32 stickDirection = 0;
    LongVector previousPosition{};
    /// One for each direction button, 0 to 256.
    std::array<s32, 4> thrust{};
    s32 acceleration = 16, deceleration = 16;
    s16 driveFactor = 0;
    s32 boostHeat = 0;
    s32 groundHeight = 0;
    s16 hitPoints = 0;
    /// 0 to `kSkirrowHeatMost`.
    s16 heat = 0;
    s16 shownHitPoints = 0;
    s16 pendingDamage = 0;
    s16 maximumHitPoints = 0;
    s16 heatReserve = kSkirrowDefaultHeatReserve;
    u8 barStep = 0, previousBarStep = 0, barFlash = 0;
    u8 stunFrames = 0;
    SkirrowMotionState motionState = SkirrowMotionState::Standing;
    SkirrowActionState actionState = SkirrowActionState::Free;
    SkirrowMotionState previousMotionState = SkirrowMotionState::Standing;
    std::array<s16, 2> timers{};
    /// What a reset, a change of camera side and the practice partner build the offset from: the arena gives each
    /// side its `skirrowBaseStickAngleOffset`.
    s16 baseStickAngleOffset = 0;
    /// The base, negated while the camera stands on side 1: the gears change sides on the screen when the camera
    /// does. A reset leaves the base plus `kSkirrowStickTurn`, the same turn for a quarter-turn base.
    s16 stickAngleOffset = 0;
    Flags<SkirrowGearStatus> status{};
    /// Bits 0-1 this frame's movement sound, 2-3 the last frame's, 4 a fall's landing sounded, 5 lit by the
    /// opponent, 6 boost refused until released.
    u32 secondFlags = 0;
    s16 roundWins = 0;
    s32 headingOffset = 0;
    /// The facing that the turn steps move.
    s32 headingBase = 0;
    u8 gearNumber = 0;
    Flags<SkirrowGearFlag> gearFlags{};
    u8 splashFrames = 0;
    s16 savedHeading = 0;
    u8 releasedMotion = 0;
    u8 heatSoundTimer = 0;
    /// Of the gear's special moves, those that are ranged.
    u8 rangedMoveCount = 0;
    s16 commandLock = 0;
    s16 guardCounter = 0;
    /// Frames that a knock-down or a guarded blow keeps the gear from acting.
    s32 guardTimer = 0;
    LongVector bodyPoint{}, centrePoint{}, headPoint{}, previousCentrePoint{};
    std::array<s16, 2> previousFootHeights{};
    s16 damageThisFrame = 0;
    LongVector hitSource{};
    s16 motionFrame = 0;
    s16 framesAdvanced = 0;
    s16 holdCounter = 0;
    /// In 16ths of a frame.
    s16 motionPosition = 0;
    std::array<u8, kSkirrowCommandRing> commands{};
    u8 commandCount = 0, commandRead = 0, commandsPending = 0, currentSpecialMove = 0;
    std::array<SkirrowReplayEntry, kSkirrowReplayFrames> replay{};
    u8 replaySlot = 0, previousReplaySlot = 0;
    /// Lights the opponent and colours the gear's trails.
    std::array<u8, 3> colour{};
    s16 driveMultiplier = 0;
    s16 motionSpeed = 0, baseMotionSpeed = 0;
    u8 link = kSkirrowNone;
    s32 heatDamageBySpecials = 0, heatDamageByBoosting = 0, thirdAttackPresses = 0, attackPresses = 0;

    /// What hits have done to the gear: the damage that the end of the frame takes from its hit points, a second
    /// sum the expert rules keep apart, and how long it takes to recover.
    s32 damageTotal = 0;
    s16 secondDamage = 0;
    s16 recovery = 0;
    /// 255 on a clean hit, 192 or 128 on a guarded one; the drawing lets it fade.
    u8 hitFlash = 0;
    /// The hit flash as the frame's end copies it for the drawing, before it fades.
    u8 drawnHitFlash = 0;
    /// Set by a landed blow under the basic rules.
    u8 slotHit = 0;
    /// Projectile hits taken under the expert rules.
    s16 projectileHitsTaken = 0;

    /// The combat values that the controls and the hit reactions step.
    s16 hitsInARow = 0;
    /// Counts down from a knock-down; the gear cannot jump while it runs.
    s16 reactionTimer = 0;
    /// Of the move under way.
    s32 attackStrength = 0;
    /// The basic rules' one extra light reaction.
    u8 extraHit = 0;
    /// The attack slides the gear on while it stands.
    bool jumpSlide = false;
    /// Where the HUD writes the gear's captions.
    std::array<s16, 2> captionPosition{};

    /// Lent by the host and the boot's data for the whole bout.
    const SkirrowGearFile* file = nullptr;
    const SkirrowGearTableEntry* tableEntry = nullptr;
    const SkirrowSoundList* soundList = nullptr;

    SkirrowGearModel model;
    SkirrowGearAnimState animation;

    std::array<SkirrowHitSlot, kSkirrowHitSlots> hitSlots{};
    std::array<SkirrowProjectile, kSkirrowProjectileSlots> projectiles{};
    /// Of the gear's own flying projectiles, the one nearest the opponent, measured each frame.
    s32 nearestProjectileDistance = 0;
    u8 nearestProjectile = 0;

    /// The frame's hit, which the beginning of the frame clears: its amount and its reaction (0 not hit, else the
    /// hit's reaction level + 1). Where it landed is `hitSource`.
    s32 hitDamage = 0;
    u8 hitReaction = 0;
    u16 hitsReceived = 0;
    LongVector lastHitPosition{};

    // The combat values of gear control are added by the code that owns them.

    u32 side() const { return status.has(SkirrowGearStatus::Side) ? 1 : 0; }

    // These are defined with the gears' motion and combat, in arena/gears.

    /// Its feet, centre, body and head points from its posed model, and the dust, splashes, wake, boost trail and
    /// movement sounds they raise. Defined with the bout's effects' callers, in arena/gears.
    void updateEffectPoints(SkirrowArena& arena);

    /// Makes the gear ready for a new round under the match's rules.
    void reset(SkirrowArena& arena);
    /// The frame's velocity from the drive, the stun, gravity, the slide, the rubber band and the push.
    void integrate(SkirrowArena& arena);
    /// Moves the gear by its velocity over the ground, inside the ring; off the heightfield it sets fault 1.
    void followGround(SkirrowArena& arena);
    /// Clears what each bout frame sets again and takes the match's motion speed.
    void beginFrame(SkirrowArena& arena);
    /// Starts, plays and chains the gear's motion, writing the replay ring's entry of this frame.
    void advanceMotion(SkirrowArena& arena);
    /// The guard, the boost and the reversed stick into the replay ring's entry of this frame.
    void recordReplayFlags();
    /// Shows every joint with a part but those the gear file hides, as every motion starts.
    void resetJointVisibility();

    /// The thrust, guard, boost and commands of the gear's side of one input record.
    void readInput(SkirrowArena& arena, const SkirrowInput& record);
    /// Queues a back dash when the stick pulls back close to an opponent on the ground.
    void checkBackDash(const SkirrowArena& arena);
    /// The hit reaction, or the next command, then the motion that the motion state asks for.
    void processCommands(SkirrowArena& arena);
    /// Steps the chain of attack moves by command 1 (`firstButton`) or command 2.
    void chainMove(const SkirrowArena& arena, bool firstButton);
    /// The guard, command and reaction timers, heat cooling, hit points and the knock-out.
    void tickTimers(SkirrowArena& arena);
    /// Runs the events of the motion's frames from `frame` on for the `advanced` frames it moved.
    void runMotionEvents(SkirrowArena& arena, s32 frame, s32 advanced);
    /// Drops the command when 32 are pending.
    void pushCommand(SkirrowCommand command);
    void flushCommands();
    /// The next pending command; the caller checks that one is pending.
    SkirrowCommand takeCommand();

    SkirrowGround groundKind() const
    {
        return static_cast<SkirrowGround>(status.bits() >> kSkirrowGroundKindShift & 3);
    }
    bool inTheAir() const
    {
        return motionState == SkirrowMotionState::Rising || motionState == SkirrowMotionState::Falling;
    }

    /// Adds heat; above the most it costs hit points, and it is refused when they would not cover it.
    bool addHeat(SkirrowArena& arena, s32 amount, SkirrowHeatCause cause);
    /// Whether `amount` more heat would be allowed, by the game's rule whatever the rules variant.
    bool heatAllows(s32 amount) const;
};

} // namespace corvath
