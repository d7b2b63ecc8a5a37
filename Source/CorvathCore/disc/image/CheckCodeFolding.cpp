#include "disc/image/CheckCodeFolding.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

/// Moving 16 bytes d bits further on multiplies their first eight by x^(d + 64) and their last eight by x^d.
struct FoldDistance {
    u64 firstHalf;
    u64 secondHalf;
};

constexpr FoldDistance foldBy(u32 bits)
{
    return {reflectedPowerOfX(bits + 63), reflectedPowerOfX(bits - 1)};
}

constexpr FoldDistance kOneBlock = foldBy(128);
constexpr FoldDistance kFourBlocks = foldBy(512);

#if defined(__x86_64__)

__attribute__((target("pclmul,sse2"))) __m128i constantsOf(FoldDistance distance)
{
    return _mm_set_epi64x(static_cast<long long>(distance.secondHalf), static_cast<long long>(distance.firstHalf));
}

/// `folded` moved on by the distance that `by` holds, added to the block there.
__attribute__((target("pclmul,sse2"))) __m128i foldInto(__m128i folded, __m128i by, __m128i block)
{
    const __m128i first = _mm_clmulepi64_si128(folded, by, 0x00);
    const __m128i second = _mm_clmulepi64_si128(folded, by, 0x11);
    return _mm_xor_si128(_mm_xor_si128(first, second), block);
}

__attribute__((target("pclmul,sse2"))) std::array<u8, 16> foldWithProduct(ByteSpan blocks)
{
    const auto load = [&](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&blocks[at])); };
    const __m128i byOne = constantsOf(kOneBlock);
    const __m128i byFour = constantsOf(kFourBlocks);
    // Four blocks at a time, each the fourth before the next, so that the multiplications overlap.
    __m128i lanes[4] = {load(0), load(16), load(32), load(48)};
    size_t at = 64;
    for (; at + 64 <= blocks.size(); at += 64)
        for (size_t lane = 0; lane < 4; ++lane)
            lanes[lane] = foldInto(lanes[lane], byFour, load(at + 16 * lane));
    __m128i folded = lanes[0];
    for (size_t lane = 1; lane < 4; ++lane)
        folded = foldInto(folded, byOne, lanes[lane]);
    for (; at < blocks.size(); at += 16)
        folded = foldInto(folded, byOne, load(at));
    std::array<u8, 16> bytes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes.data()), folded);
    return bytes;
}

#endif

} // namespace

std::optional<std::array<u8, 16>> foldCheckCodeBlocks(ByteSpan blocks)
{
#if defined(__x86_64__)
    static const bool canMultiply = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    if (canMultiply && blocks.size() >= 64 && blocks.size() % 16 == 0)
        return foldWithProduct(blocks);
#endif
    return std::nullopt;
}

} // namespace corvath
