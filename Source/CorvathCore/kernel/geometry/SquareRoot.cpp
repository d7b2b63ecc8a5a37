/*
 * Finds roots and inverse roots by lookup. `normalise` splits a number into a mantissa and a power
 * of four, whose root is a plain shift, and two tables made at compile time give the mantissa's
 * part. The inverse comes back as a factor and a shift, so that one lookup can serve all
 * components of a vector.
 */
#include "kernel/geometry/SquareRoot.h"

#include "kernel/geometry/Vector.h"

#include <array>
#include <bit>

namespace corvath {
namespace {

constexpr u32 kFirstMantissa = 64;
constexpr u32 kMantissaCount = 192;

constexpr u16 floorOfRoot(u32 n)
{
    u32 root = 0;
    for (u32 bit = 1u << 15; bit != 0; bit >>= 1) {
        if ((root | bit) * (root | bit) <= n)
            root |= bit;
    }
    return static_cast<u16>(root);
}

template <typename Radicand>
constexpr std::array<u16, kMantissaCount> makeRootTable(Radicand radicandOf)
{
    std::array<u16, kMantissaCount> table{};
    for (u32 entry = 0; entry < kMantissaCount; ++entry)
        table[entry] = floorOfRoot(radicandOf(kFirstMantissa + entry));
    return table;
}

/// 512 times the mantissa's root, and 32768 divided by it.
constexpr auto kSquareRootTable = makeRootTable([](u32 mantissa) { return mantissa * 512 * 512; });
constexpr auto kInverseSquareRootTable = makeRootTable([](u32 mantissa) { return 32768 * 32768 / mantissa; });

/// A number as a mantissa of 64 to 255 times a power of four.
struct Normalised {
    u32 entry;
    int halfExponent;
};

Normalised normalise(u32 n)
{
    // An even shift keeps the exponent a power of four. 1000 is shifted by 22 to the mantissa 250,
    // entry 186, with a half exponent of 4.
    const int leadingZeros = std::countl_zero(n) & ~1;
    return {((n << leadingZeros) >> 24) - kFirstMantissa, (30 - leadingZeros) / 2};
}

} // namespace

s32 squareRoot(s32 n)
{
    // Zero has no leading bit for `normalise` to find.
    if (n <= 0)
        return 0;
    const auto [entry, halfExponent] = normalise(static_cast<u32>(n));
    // For 1000 the table holds 8095, and 8095 << 4 >> 12 is 31.
    return (kSquareRootTable[entry] << halfExponent) >> kFixedShift;
}

InverseSquareRoot inverseSquareRoot(u32 n)
{
    const auto [entry, halfExponent] = normalise(n);
    return {kInverseSquareRootTable[entry], halfExponent};
}

} // namespace corvath
