// An actor's script state: its threads, its place on the walkmesh, and how it moves and looks.
// Members start at the values that a reset gives them. y grows downward; 4096 is a full turn.
#pragma once

#include "field/map/FloorWord.h"
#include "field/state/ActorFlags.h"
#include "field/state/ThreadSlot.h"
#include "graphics/colour/Rgb.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/geometry/Vector.h"

#include <array>
#include <optional>

namespace corvath {

struct ActorSlot;
struct Walkmesh;

inline constexpr u8 kNoActor = 255;
/// Bit 15 of a direction: the actor stands still, facing the angle in the low 12 bits.
inline constexpr u16 kStandStill = 0x8000;

/// Direction codes count eighths of a turn, twice round.
inline constexpr u32 kTurnCodes = 16;

/// The standing direction of a code, which lies below `kTurnCodes`.
constexpr u16 facingOfTurnCode(s32 code)
{
    return static_cast<u16>((code + 6) % kOctants * kEighthTurn | kStandStill);
}

/// The code from 0 to 7 of the eighth nearest `facing`: the one that turns an actor back to it.
constexpr s32 turnCodeOfFacing(u16 facing)
{
    return (nearestOctant(facing) + 2) & kOctantMask;
}
inline constexpr s16 kNoAnimation = 255;
inline constexpr u8 kNoFace = 255;
inline constexpr u8 kNoActorSound = 255;
inline constexpr u16 kNoExtraAnimationFile = 0xFFFF;
inline constexpr u16 kNoJointLink = 0xFFFF;

/// The animations that the field picks by itself.
inline constexpr s16 kWalkAnimation = 1;
inline constexpr s16 kRunAnimation = 2;
inline constexpr s16 kJumpAnimation = 3;
inline constexpr s16 kFloorAnimation = 6;

enum class RotationAxis : u8 { None, X, Y, Z };
/// Whose file a sprite comes from; a party sprite can lie at two places in VRAM.
enum class SpriteSource : u8 { Map, Party, PartySecond };
/// What SetTextureSlots and SetTextureSlots2 have placed in VRAM.
enum class SheetMode : u8 { Own, Image, ImageAndColours };

struct CollisionSizes {
    u16 halfWidth = 16;
    u16 height = 96;
    u16 halfDepth = 16;
    u16 radius = 16;
};

/// The overrides for the actor's message windows; 0 leaves a size or place to the window.
struct ActorMessage {
    u8 messageFace = kNoFace;
    u8 choiceResult = 0; ///< 255 while a choice is open. A reset keeps it.
    u8 windowWidth = 0;
    u8 windowLines = 0;
    u32 messageOptions = 0; ///< The stored window flags; the upper half holds when it is set.
    s16 windowX = 0;
    s16 windowY = 0;
    u8 portraitSlot = 0; ///< 0 to 2.
};

/// Which sprite the actor was given, kept so that it can be given again.
struct ActorSprite {
    static constexpr u8 kChosenByScript = 0x80;

    SpriteSource kind = SpriteSource::Map;
    u8 number = 0;
    u8 source = 0; ///< The number again, with kChosenByScript for a map or gear sprite.
    u8 palette = 0;
    bool noAnimationCheck = false;
    SheetMode sheetMode = SheetMode::Own;
    u8 imagePage = 0;  ///< VRAM x / 64.
    u16 imageRow = 0;  ///< VRAM y, 9 bits.
    u8 colourPage = 0; ///< The same for the colour table.
    u16 colourRow = 0;
};

/// Kept while the actor stands on another.
struct RidingState {
    bool mark = false;
    ShortVector rotation{}; ///< The ridden slot's angles as last seen.
    s16 distance = 0;
};

struct GroundPoint {
    s16 x = 0;
    s16 z = 0;
};

struct FieldActor {
    static constexpr size_t kThreadCount = 8;
    static constexpr u8 kMaxCallDepth = 4;

    /// Starts the record afresh, but for its place, its sprite, its gear slot, its last answer and
    /// its part values.
    void reset(u16 randomValue);

    /// The attribute under the actor in its layer; nothing when the walkmesh does not hold it.
    std::optional<FloorWord> floorAttribute(const Walkmesh& walkmesh) const;
    /// Stands the actor at its slot's position, and moves the slot down onto the floor.
    bool placeOnStart(ActorSlot& slot, const Walkmesh& walkmesh);
    /// Stands the actor and its slot on its layer at (x, z), with its movement stopped.
    bool placeAt(ActorSlot& slot, const Walkmesh& walkmesh, s16 x, s16 z);

    /// Notes where a move of `kind` starts, on the move's first run only.
    void latchMoveStart(MoveKind kind);
    /// The standing direction that ends a move; `choice` is the flags from before its last step.
    u16 facingWord(ActorFlags choice) const
    {
        return (choice.has(ActorFlag::FacingLocked) ? savedFacing : facing) | kStandStill;
    }
    void setDirection(u16 direction) { requestedDirection = facing = direction; }

    /// The integer parts of `position`.
    s16 x() const { return static_cast<s16>(position.x >> 16); }
    s16 y() const { return static_cast<s16>(position.y >> 16); }
    s16 z() const { return static_cast<s16>(position.z >> 16); }
    LongVector wholePosition() const { return {x(), y(), z()}; }

    u32 flags0() const { return static_cast<u32>(flags.bits()); }
    u32 flags1() const { return static_cast<u32>(flags.bits() >> 32); }
    /// Bits 8 to 10 as a number.
    u32 spriteKind() const { return flags0() >> 8 & 7; }
    /// 0x600 of the second word is 0x200: it neither moves, turns nor animates.
    bool isDormant() const { return flags.has(ActorFlag::OffScreen) && !flags.has(ActorFlag::AlwaysActive); }

    ThreadSlot& thread() { return threads[currentThread]; }
    const ThreadSlot& thread() const { return threads[currentThread]; }

    ActorFlags flags{ActorFlag::Immovable, ActorFlag::Collision5, ActorFlag::NoContacts, ActorFlag::NoShadow};

    // Scripts.
    u16 pc = 0;
    u8 currentThread = 0;
    u8 waitSlot = 0; ///< The thread of another actor that this one waits on.
    u8 callDepth = 0;
    std::array<u16, kMaxCallDepth> returnStack{};
    std::array<ThreadSlot, kThreadCount> threads{};
    u16 character = 255;
    u8 talkOctant = 0; ///< 0 to 7: the leader's side, as of the last talk or touch.
    ActorMessage message;

    // Its place.
    LongVector position{};               ///< 16.16.
    ShortVector previousPosition{};      ///< Whole units, a tick ago.
    std::array<s16, 4> layerTriangles{}; ///< -1: none.
    s16 walkmeshLayer = 0;
    FloorWord floorWord;
    LongVector floorNormal{}; ///< 4.12.
    s16 drawnHeight = 0;      ///< The floor height that its sprite is drawn on.
    s16 heightWord = 0;       ///< Its y while HeightByScript is set.
    CollisionSizes collisionSizes;
    ShortVector interactOffset{}; ///< From its position to the point that is talked to.
    u8 standingOnActor = kNoActor;
    u8 attachedTo = kNoActor;     ///< The actor whose model carries its model.
    u16 jointLink = kNoJointLink; ///< Gear slot << 12 | joint.

    // Its movement.
    LongVector velocity{};  ///< 16.16: this tick's move.
    LongVector push{};      ///< 16.16: gathered before the walking step.
    LongVector moveStart{}; ///< A move's latched start, or its step; a sliding door's position.
    s32 fallSpeed = 0;      ///< 16.16; also the speed of a slide.
    u16 speed = 256;        ///< Larger is slower.
    u16 requestedDirection = kStandStill;
    u16 facing = kStandStill;
    u16 modelFacing = kStandStill; ///< The shown facing, which turns toward `facing`.
    u16 savedFacing = 0;
    s16 turnSpeed = 512;
    s16 stuckCount = 0;    ///< Ticks without progress on a walk.
    s16 wanderCounter = 0; ///< Also counts the frames of a jump or a flight.
    s16 jumpFrames = 0;
    u8 bumpCount = 0;
    bool doorMoving = false;
    u8 doorStep = 0;
    bool moveBoundsOn = false;

    // Its look and sound.
    s16 idleAnimation = 0;
    s16 currentAnimation = 0;           ///< kNoAnimation: choose anew.
    s16 scriptAnimation = kNoAnimation; ///< The requested one; ~n is n of the extra file.
    u16 extraAnimationFile = kNoExtraAnimationFile;
    ActorSprite sprite;
    u8 gearSlot = 0;
    ShortVector scale{4096, 4096, 4096};
    std::array<Rgb, 2> colour{kNeutralColour, kNeutralColour};
    u8 drawMode = 0;  ///< Bit k draws part group k + 1 on its own.
    s16 drawWord = 0; ///< The height at which the part groups meet.
    RotationAxis extraRotationAxis = RotationAxis::None;
    s16 extraRotationAngle = 0;
    u16 actorSound = 0;
    u8 actorSoundVolume = 0;
    u8 actorSoundMode = kNoActorSound;

    // The tail, which an entry run out of turn keeps.
    RidingState riding;
    std::array<GroundPoint, 4> moveBounds{};
    std::array<s32, 32> partValues{}; ///< Its model's morph weights, 4.12.
};

} // namespace corvath
