// The flag word in which the console's geometry unit reports what overflowed or was clamped.
#pragma once

#include "base/Types.h"

namespace corvath {

/// Masks in a plain `u32`. The flags of the y and z rows are the x row's shifted right by one and two.
struct GteFlag {
    enum : u32 {
        DepthCueClamped = 1u << 12,
        ScreenYClamped = 1u << 13,
        ScreenXClamped = 1u << 14,
        ScreenSumTooLow = 1u << 15,
        ScreenSumTooHigh = 1u << 16,
        DivideOverflow = 1u << 17,
        ScreenZClamped = 1u << 18,
        ViewZClamped = 1u << 22,
        ViewYClamped = 1u << 23,
        ViewXClamped = 1u << 24,
        SumZTooLow = 1u << 25,
        SumYTooLow = 1u << 26,
        SumXTooLow = 1u << 27,
        SumZTooHigh = 1u << 28,
        SumYTooHigh = 1u << 29,
        SumXTooHigh = 1u << 30,

        /// Set with any other flag except `DepthCueClamped` and `ViewZClamped`.
        Error = 1u << 31,
    };
};

constexpr u32 withErrorFlag(u32 flags)
{
    constexpr u32 kErrorCauses = 0x7F87E000;
    return (flags & kErrorCauses) ? flags | GteFlag::Error : flags;
}

} // namespace corvath
