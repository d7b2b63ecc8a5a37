// The controller's sixteen buttons in their two bit orders: as the console's port sends them, and as the game's
// programs and scripts see them.
#pragma once

#include "base/Flags.h"
#include "base/Types.h"

#include <bit>

namespace corvath {

/// Port order. A "pad bit" is a button's position in this word.
enum class PadButton : u16 {
    Select = 0x0001,
    L3 = 0x0002,
    R3 = 0x0004,
    Start = 0x0008,
    Up = 0x0010,
    Right = 0x0020,
    Down = 0x0040,
    Left = 0x0080,
    L2 = 0x0100,
    R2 = 0x0200,
    L1 = 0x0400,
    R1 = 0x0800,
    Triangle = 0x1000,
    Circle = 0x2000,
    Cross = 0x4000,
    Square = 0x8000,
};
using PadButtons = Flags<PadButton>;

/// Game order.
enum class GameButton : u16 {
    L2 = 0x0001,
    R2 = 0x0002,
    L1 = 0x0004,
    R1 = 0x0008,
    Square = 0x0010,
    Cross = 0x0020,
    Circle = 0x0040,
    Triangle = 0x0080,
    Select = 0x0100,
    L3 = 0x0200,
    R3 = 0x0400,
    Start = 0x0800,
    Up = 0x1000,
    Right = 0x2000,
    Down = 0x4000,
    Left = 0x8000,
};
using GameButtons = Flags<GameButton>;

constexpr u8 kPadBitCount = 16;
/// Every button, as the buttons before the first sample: nothing held from the start is then a press.
constexpr PadButtons kEveryPadButton = PadButtons::fromBits(0xFFFF);
/// Every button in the game's order, as a mask that lets all of them through.
constexpr GameButtons kEveryGameButton = GameButtons::fromBits(0xFFFF);
constexpr PadButtons kPadDirections{PadButton::Up, PadButton::Right, PadButton::Down, PadButton::Left};
constexpr GameButtons kGameDirections{GameButton::Up, GameButton::Right, GameButton::Down, GameButton::Left};

constexpr u8 padBitOf(PadButton button)
{
    return static_cast<u8>(std::countr_zero(static_cast<u16>(button)));
}

constexpr PadButton padButtonAt(u8 padBit)
{
    return static_cast<PadButton>(1u << padBit);
}

/// Reverses bits 4 to 7.
constexpr u16 mirrorFaceButtons(u16 word)
{
    return static_cast<u16>((word & 0xFF0F) | (word & 0x10) << 3 | (word & 0x20) << 1 | (word & 0x40) >> 1 |
                            (word & 0x80) >> 3);
}

/// Exchanges Circle with Cross and Triangle with Square in a port word whose bytes are already exchanged.
constexpr u16 swapFaceButtons(u16 word)
{
    return mirrorFaceButtons(word);
}

constexpr GameButtons toGameOrder(PadButtons buttons, bool exchangeFaceButtons = false)
{
    const u16 word = std::rotl(buttons.bits(), 8);
    return GameButtons::fromBits(mirrorFaceButtons(exchangeFaceButtons ? swapFaceButtons(word) : word));
}

} // namespace corvath
