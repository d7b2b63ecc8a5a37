// The console's 16-bit pixel: five bits each of red, green and blue from the bottom up, and the semi-transparency
// flag on top. The value 0 is transparent.
#pragma once

#include "base/Types.h"

namespace corvath {

using Colour15 = u16;

constexpr Colour15 kTransparentColour = 0;
constexpr Colour15 kRedField = 0x001F;
constexpr Colour15 kGreenField = 0x03E0;
constexpr Colour15 kBlueField = 0x7C00;
constexpr Colour15 kColourFields = 0x7FFF;
constexpr Colour15 kSemiTransparentBit = 0x8000;
constexpr int kChannelMax = 31;

/// From channels of 0 to 31.
constexpr Colour15 makeColour15(int red, int green, int blue)
{
    return static_cast<Colour15>(red | green << 5 | blue << 10);
}

constexpr int redOf(Colour15 colour)
{
    return colour & kRedField;
}

constexpr int greenOf(Colour15 colour)
{
    return (colour & kGreenField) >> 5;
}

constexpr int blueOf(Colour15 colour)
{
    return (colour & kBlueField) >> 10;
}

constexpr bool isSemiTransparent(Colour15 colour)
{
    return (colour & kSemiTransparentBit) != 0;
}

/// A 5-bit channel as 8 bits, so that 31 becomes 255.
constexpr u8 widenChannel(int channel)
{
    return static_cast<u8>(channel << 3 | channel >> 2);
}

} // namespace corvath
