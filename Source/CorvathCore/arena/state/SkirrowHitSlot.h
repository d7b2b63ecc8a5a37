// A hit slot: the short-lived edge or area that a gear's blow arms while it is swung, tested against the opponent's
// body each bout frame. Sixteen for each gear.
#pragma once

#include "base/Flags.h"
#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

enum class SkirrowHitSlotState : u8 {
    Off,
    /// Tested this frame.
    Armed,
    /// Armed again at the next rearming.
    Waiting,
};

enum class SkirrowHitSlotFlag : u8 {
    /// Armed for the first time this swing, and not yet tested.
    NotTested = 1u << 0,
    /// Tested as the segment from corner 1 to corner 0; otherwise as an area along its four edges.
    Blade = 1u << 1,
};

struct SkirrowHitSlot {
    std::array<LongVector, 4> corners{};
    /// The gear's sound played on a clean hit.
    s16 sound = 0;
    Flags<SkirrowHitSlotFlag> flags{};
    SkirrowHitSlotState state = SkirrowHitSlotState::Off;
    u8 reactionLevel = 0;
    u8 damage = 0;
    /// The move that armed it.
    u8 link = 0;
    /// What the blow's event is known by, so that a swing keeps one slot.
    u32 key = 0;
    /// The low byte of the arena frame in which it was armed.
    u8 frameMark = 0;
};

inline constexpr s32 kSkirrowHitSlots = 16;

} // namespace corvath
