#include "disc/image/CheckCodeFolding.h"

#include "disc/codecs/CarrylessFolding.h"

namespace corvath {

namespace {

/// x^n modulo the code's polynomial (ECMA-130, 14.3: x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1), as the
/// multiplication reads an operand of the reflected code: the power x^(63 - j) at bit j. Of the product of two such
/// operands, bit k stands for x^(126 - k), one place off the 128-bit reflected order, which the powers make good.
constexpr u64 reflectedPowerOfX(u32 n)
{
    constexpr u64 kPolynomial = 0x1'8001'801B;
    u64 remainder = 1;
    for (u32 step = 0; step < n; ++step) {
        remainder <<= 1;
        if (remainder >> 32 & 1)
            remainder ^= kPolynomial;
    }
    u64 reflected = 0;
    for (u32 bit = 0; bit < 32; ++bit)
        if (remainder >> bit & 1)
            reflected |= u64{1} << (63 - bit);
    return reflected;
}

/// Moving 16 bytes d bits further on multiplies their first eight, the low half as loaded, by x^(d + 64) and their
/// last eight by x^d.
constexpr FoldDistance foldBy(u32 bits)
{
    return {reflectedPowerOfX(bits + 63), reflectedPowerOfX(bits - 1)};
}

constexpr BlockFolds kFolds{foldBy(128), foldBy(512)};

} // namespace

std::optional<std::array<u8, 16>> foldCheckCodeBlocks(ByteSpan blocks)
{
    return foldBlocks(blocks, kFolds);
}

} // namespace corvath
