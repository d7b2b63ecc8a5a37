// A vertex colour of the console's GPU, eight bits to a channel.
#pragma once

#include "base/Types.h"

namespace corvath {

struct Rgb {
    u8 r = 0;
    u8 g = 0;
    u8 b = 0;

    /// From a GPU colour word, 0xBBGGRR.
    static constexpr Rgb fromWord(u32 word)
    {
        return {static_cast<u8>(word), static_cast<u8>(word >> 8), static_cast<u8>(word >> 16)};
    }
    static constexpr Rgb grey(u8 level) { return {level, level, level}; }
    constexpr u32 word() const { return u32{r} | u32{g} << 8 | u32{b} << 16; }

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

/// Leaves a texel as it is.
constexpr Rgb kNeutralColour = Rgb::grey(128);

} // namespace corvath
