// A projectile that a gear's blow launches and that then flies by itself toward the opponent: eight slots for each
// gear, moved once a bout frame and tested against the opponent's body.
#pragma once

#include "kernel/geometry/Vector.h"

namespace corvath {

enum class SkirrowProjectileState : u8 { Free, Flying };

/// How a projectile moves and what trail it leaves.
enum class SkirrowProjectileMotion : u8 {
    /// Two half steps a frame, a puff at each.
    HalfSteps,
    Puffs,
    Sparks,
    /// A linked effect follows it, keyed by its parameter.
    Linked,
    /// Sparks of a random pale blue.
    ColouredSparks,
    ColouredSparksLinked,
};

inline constexpr u8 kSkirrowProjectileMotions = 6;

enum class SkirrowProjectileBehaviour : u8 {
    None,
    /// Faster each frame up to a speed of 127.
    Accelerating,
    /// Its turn toward the opponent grows as its countdown runs out.
    EverMoreHoming,
    Straight,
};

/// An entry of the program's table of the seven projectile kinds, read.
struct SkirrowProjectileKindEntry {
    /// 4.12: 0 flies straight, 4096 always toward the opponent.
    s16 turn = 0;
    SkirrowProjectileMotion motion = SkirrowProjectileMotion::HalfSteps;
    u8 countdown = 0;
    u8 speed = 0;
    SkirrowProjectileBehaviour behaviour = SkirrowProjectileBehaviour::None;
    /// The gear's sound position played at launch; 0 for none.
    u8 launchSound = 0;
};

struct SkirrowProjectile {
    LongVector position{};
    /// Where it was before this frame's move.
    LongVector previous{};
    ShortVector velocity{};
    /// A 4.12 unit vector.
    ShortVector direction{};
    SkirrowProjectileState state = SkirrowProjectileState::Free;
    /// The step's length a frame.
    u8 speed = 0;
    SkirrowProjectileMotion motion = SkirrowProjectileMotion::HalfSteps;
    SkirrowProjectileBehaviour behaviour = SkirrowProjectileBehaviour::None;
    /// To the opponent's centre point, measured each frame.
    s32 distance = 0;
    /// Given at launch; the key of its linked effects.
    s32 parameter = 0;
    u16 damage = 0;
    s16 turn = 0;
    /// Frames left.
    u16 countdown = 0;

    bool flying() const { return state == SkirrowProjectileState::Flying; }
};

inline constexpr s32 kSkirrowProjectileSlots = 8;

} // namespace corvath
