// One queued pad sample as the bout reads it: an entry for each port, port 1 first. The host makes one for each
// sample of the frame; the gears read their side's entry, and the demonstration passes none.
#pragma once

#include "base/Types.h"

#include <array>
#include <span>

namespace corvath {

/// The port entry's kind.
enum class SkirrowPortKind : u8 { Empty = 0, Digital = 1, Analogue = 4 };

struct SkirrowPortEntry {
    SkirrowPortKind kind = SkirrowPortKind::Empty;
    u8 spare = 0;
    u16 held = 0;
    u16 pressed = 0;
    u16 word = 0;
    /// The pad's stick across, then up and down, as the pad gives them; 128 is the centre. The gears take the
    /// second as their stick's x, the axis that their up and down thrusts follow, and the first as its y.
    std::array<u8, 2> stick{128, 128};
    /// The direction buttons that the stick made.
    u16 stickDirections = 0;
    /// The kernel's pad type of the port; 0 when it is empty.
    u8 padType = 0;
};

static_assert(sizeof(SkirrowPortEntry) == 14);
static_assert(offsetof(SkirrowPortEntry, held) == 2);
static_assert(offsetof(SkirrowPortEntry, stick) == 8);
static_assert(offsetof(SkirrowPortEntry, stickDirections) == 10);

struct SkirrowInput {
    std::array<SkirrowPortEntry, 2> ports{};
};

/// The buttons of the program's word (the game's order) that the bout reads.
namespace skirrow_button {
/// L1 guards, R1 is the third attack.
inline constexpr u16 Guard = 0x0004;
inline constexpr u16 ThirdAttack = 0x0008;
inline constexpr u16 FirstAttack = 0x0010;
inline constexpr u16 SecondAttack = 0x0020;
inline constexpr u16 Boost = 0x0040;
inline constexpr u16 Jump = 0x0080;
inline constexpr u16 Start = 0x0800;
inline constexpr u16 Up = 0x1000;
inline constexpr u16 Right = 0x2000;
inline constexpr u16 Down = 0x4000;
inline constexpr u16 Left = 0x8000;
inline constexpr u16 Directions = 0xF000;
} // namespace skirrow_button

/// A frame's records; with the pad queue overflowed the bout ignores them.
struct SkirrowInputFrame {
    std::span<const SkirrowInput> records;
    bool padOverflow = false;
};

} // namespace corvath
