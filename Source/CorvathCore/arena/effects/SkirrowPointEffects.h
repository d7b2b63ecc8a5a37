// The kinds of the bout's point effects and what each lives and rises by. The gears' events, steps and projectiles
// name them by kind; kinds from 8 are the same five scattered about their point.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct SkirrowPointEffect {
    u8 life = 0;
    /// Added to the rise speed each frame; y grows downward, so a negative step rises.
    s8 riseStep = 0;
};

inline constexpr std::array<SkirrowPointEffect, 5> kSkirrowPointEffects{
    {{12, 0}, {16, -2}, {12, 0}, {16, -2}, {16, 0}}};

/// The effect that takes the arena's trail colour as its own.
inline constexpr u8 kSkirrowColouredEffect = 2;
inline constexpr s32 kSkirrowScatteredEffects = 8;
/// Kinds 17 to 19 are bands of sparks.
inline constexpr s32 kSkirrowFirstBand = 17;
inline constexpr s32 kSkirrowBandKinds = 3;

/// Linked effects and trails fade out over this many frames.
inline constexpr u8 kSkirrowLinkedLife = 8;

/// Some of the point effects' kinds by use.
inline constexpr s32 kSkirrowHitFlare = 0;
inline constexpr s32 kSkirrowGroundBurst = 1;
inline constexpr s32 kSkirrowPuff = 2;
inline constexpr s32 kSkirrowDustPuff = 9;
inline constexpr s32 kSkirrowScatteredPuff = 10;

} // namespace corvath
