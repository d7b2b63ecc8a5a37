// The attribute word of a walkmesh triangle: who may stand on it, and what it does to them.
#pragma once

#include "base/Flags.h"
#include "base/Types.h"

namespace corvath {

enum class FloorFlag : u32 {
    NoGearShadow = 0x2,     ///< Sets a gear model's visibility bit 0.
    TakesHigherLayer = 0x4, ///< The actor takes the next higher layer's floor.
    HalfSpeed = 0x100,
    PushesInAir = 0x4000, ///< A conveyor for actors who are jumping or falling.
    Pushes = 0x8000,      ///< A conveyor for actors who stand on it.
    Slippery = 0x20000,   ///< Bit 17: a slope that actors slide down as they walk.
    Ladder = 0x200000,    ///< Bit 21: its own animation and facing; always followed as a slope.
    Steep = 0x400000,     ///< Bit 22: a slope that cannot be walked on or up to.
    Blocking = 0x800000,  ///< Bit 23: no floor here.
};

using FloorWord = Flags<FloorFlag>;

/// 0x420000.
inline constexpr FloorWord kSlidingFloor{FloorFlag::Slippery, FloorFlag::Steep};

/// Bits 5 to 7 bar actors of these sprite kinds.
constexpr bool barsSpriteKind(FloorWord floor, u32 spriteKind)
{
    return (floor.bits() >> 5 & spriteKind & 7) != 0;
}

/// Bits 3 and 4 bar the jumps of sprite kinds 2 and 4.
constexpr bool barsJumpOf(FloorWord floor, u32 spriteKind)
{
    return (floor.bits() >> 3 & spriteKind >> 1 & 3) != 0;
}

/// Bits 9 and 10: a conveyor's speed, as an index.
constexpr u32 floorPushSpeed(FloorWord floor)
{
    return floor.bits() >> 9 & 3;
}

/// Bits 11 to 13: the octant of a conveyor or a ladder.
constexpr u32 floorOctant(FloorWord floor)
{
    return floor.bits() >> 11 & 7;
}

} // namespace corvath
