// The 64 flag bits of an actor. Scripts read and write them as four 16-bit words, and the game
// keeps them as two 32-bit words, the status word and the second status word; each comment opens
// with the bit's number and its mask within its own word.
#pragma once

#include "base/Flags.h"
#include "base/Types.h"

namespace corvath {

enum class ActorFlag : u64 {
    // The status word.
    Paused = 1ull << 0,           ///< 0, 0x1: keeps its thread but runs nothing, and is held still.
    Collision2 = 1ull << 2,       ///< 2, 0x4: set by SetCollisionFlags; nothing here reads it.
    Collision3 = 1ull << 3,       ///< 3, 0x8: likewise.
    Immovable = 1ull << 4,        ///< 4, 0x10: does not give way when bumped.
    Collision5 = 1ull << 5,       ///< 5, 0x20: set by SetCollisionFlags; nothing here reads it.
    NoContacts = 1ull << 7,       ///< 7, 0x80: the leader passes through; also set for a door walk.
    BoundSprite = 1ull << 8,      ///< 8, 0x100: sprite kind 1.
    RidingGear = 1ull << 9,       ///< 9, 0x200: sprite kind 2.
    PartyCharacter = 1ull << 10,  ///< 10, 0x400: sprite kind 4.
    Action = 1ull << 11,          ///< 11, 0x800: the action button's jump or stroke is under way.
    Airborne = 1ull << 12,        ///< 12, 0x1000
    Box = 1ull << 13,             ///< 13, 0x2000: contacts test its box rather than its radius.
    PadControlled = 1ull << 14,   ///< 14, 0x4000
    FacingLocked = 1ull << 15,    ///< 15, 0x8000: walk mode 1; a move ends in `savedFacing`.
    Jumping = 1ull << 16,         ///< 16, 0x10000: a script flies it, and the mover holds it.
    TalkOff = 1ull << 17,         ///< 17, 0x20000: neither talked to nor touched.
    HeightByScript = 1ull << 18,  ///< 18, 0x40000: stands at `heightWord`, as in a glide.
    DoorOpen = 1ull << 20,        ///< 20, 0x100000
    WalkingToLeader = 1ull << 21, ///< 21, 0x200000
    Moved = 1ull << 22,           ///< 22, 0x400000: moved or placed; cleared on landing.
    TouchOff = 1ull << 23,        ///< 23, 0x800000: SetStateFlag23.
    FollowsTrail = 1ull << 24,    ///< 24, 0x1000000
    AnimationLock = 1ull << 25,   ///< 25, 0x2000000
    OnSlope = 1ull << 26,         ///< 26, 0x4000000
    TouchLatches = 1ull << 27,    ///< 27, 0x8000000: touching it sets `talkLatch`.

    // The second status word.
    IgnoresLayer0 = 1ull << 32,      ///< 32 to 34, 0x1 to 0x4: see `ignoresLayerFlag`.
    AttributesOff0 = 1ull << 35,     ///< 35 to 38, 0x8 to 0x40: see `attributesOffFlag`.
    TurnsRiders = 1ull << 38,        ///< 38, 0x40: with SolidModel, riders turn with it.
    SolidModel = 1ull << 39,         ///< 39, 0x80: the leader collides with its model.
    LeaderOverModel = 1ull << 40,    ///< 40, 0x100: the leader's next point lies in its model.
    OffScreen = 1ull << 41,          ///< 41, 0x200: see `FieldActor::isDormant`.
    AlwaysActive = 1ull << 42,       ///< 42, 0x400: the show flag; it runs off the screen too.
    NoShadow = 1ull << 43,           ///< 43, 0x800: default or hidden sprite, no floor alignment.
    FloorAnimationRest = 1ull << 44, ///< 44, 0x1000: stands still in the floor's own animation.
    Gear = 1ull << 45,               ///< 45, 0x2000: animations and steps go to its gear slot.
    Touched = 1ull << 46,            ///< 46, 0x4000: by the leader, this tick.
    StoodOn = 1ull << 47,            ///< 47, 0x8000: the leader stands on it.
    AnimationEnded = 1ull << 48,     ///< 48, 0x10000: its sprite's signal.
    RootMotion = 1ull << 49,         ///< 49, 0x20000: its gear's animation moves and turns it.
    TalkNeedsFacing = 1ull << 50,    ///< 50, 0x40000: a box that the leader must face.
    StepsByField = 1ull << 51,       ///< 51, 0x80000: walk mode 2.
    Removed = 1ull << 52,            ///< 52, 0x100000: scripts off, and not turned.
    OffFloor = 1ull << 53,           ///< 53, 0x200000: follows requested animations while held.
    InContact = 1ull << 54,          ///< 54, 0x400000: with the leader.
    Underfoot = 1ull << 55,          ///< 55, 0x800000: blocks the leader from below.
    NoAnimations = 1ull << 56,       ///< 56, 0x1000000: its sprite has none.
    SpriteHidden = 1ull << 57,       ///< 57, 0x2000000
    NoTalkScript = 1ull << 58,       ///< 58, 0x4000000: its entry 2 begins with End.
};

using ActorFlags = Flags<ActorFlag>;

/// Bits 8 to 10.
inline constexpr ActorFlags kSpriteKindFlags{ActorFlag::BoundSprite, ActorFlag::RidingGear, ActorFlag::PartyCharacter};
/// 0x1800 of the status word, 0x18 of its second byte.
inline constexpr ActorFlags kInTheAirFlags{ActorFlag::Action, ActorFlag::Airborne};
/// Bits 32 to 37, which SetWalkmeshMask replaces.
inline constexpr ActorFlags kWalkmeshMaskFlags = ActorFlags::fromBits(0x3Full << 32);
/// Bits 35 to 37: no floor stops the leader on his way through a door.
inline constexpr ActorFlags kDoorWalkFlags = ActorFlags::fromBits(0x38ull << 32);

/// The layer (0 to 2) gives the actor no floor.
constexpr ActorFlag ignoresLayerFlag(u32 layer)
{
    return static_cast<ActorFlag>(static_cast<u64>(ActorFlag::IgnoresLayer0) << layer);
}

/// The layer (0 to 3) is plain floor to the actor.
constexpr ActorFlag attributesOffFlag(u32 layer)
{
    return static_cast<ActorFlag>(static_cast<u64>(ActorFlag::AttributesOff0) << layer);
}

} // namespace corvath
