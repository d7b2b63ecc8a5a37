/*
 * Folds a run of 16-byte blocks into a single block by carry-less multiplication. The entry point
 * first checks the processor and the run's length, because the folding code tests neither. Four
 * lanes then advance 64 bytes at a time and are merged into one, which takes in the remaining
 * blocks singly. The result is put back into the input's byte order.
 */
#include "disc/codecs/CarrylessFolding.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace corvath {

namespace {

#if defined(__x86_64__)

__attribute__((target("pclmul,ssse3"))) __m128i constantsOf(FoldDistance distance)
{
    return _mm_set_epi64x(static_cast<long long>(distance.highHalf), static_cast<long long>(distance.lowHalf));
}

/// `folded` moved on by the distance that `by` holds, added to the block there.
__attribute__((target("pclmul,ssse3"))) __m128i foldInto(__m128i folded, __m128i by, __m128i block)
{
    // Low half times low constant, high half times high constant; XOR adds without carries.
    const __m128i low = _mm_clmulepi64_si128(folded, by, 0x00);
    const __m128i high = _mm_clmulepi64_si128(folded, by, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), block);
}

class BlockLoader {
public:
    // The intrinsic names the highest byte first, so the reversed order brings source byte 15 to
    // byte 0.
    __attribute__((target("pclmul,ssse3"))) explicit BlockLoader(bool reversed)
        : order_(reversed ? _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)
                          : _mm_set_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0))
    {
    }

    /// The bytes in the order the CRC reads them; the same order twice over gives them back as they were.
    __attribute__((target("pclmul,ssse3"))) __m128i arranged(__m128i block) const
    {
        return _mm_shuffle_epi8(block, order_);
    }
    __attribute__((target("pclmul,ssse3"))) __m128i load(const u8* at) const
    {
        return arranged(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    }

private:
    __m128i order_;
};

__attribute__((target("pclmul,ssse3"))) std::array<u8, 16> foldWithProduct(ByteSpan blocks, const BlockFolds& folds,
                                                                           const std::array<u8, 16>& first)
{
    const BlockLoader in(folds.reversed);
    const __m128i byOne = constantsOf(folds.oneBlock);
    const __m128i byFour = constantsOf(folds.fourBlocks);
    // Added before the bytes are arranged, so it is in the input's own order.
    const __m128i added = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first.data()));
    // Four blocks at a time, each the fourth before the next, so that the multiplications overlap.
    __m128i lanes[4] = {
        in.arranged(_mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks.data())), added)),
        in.load(&blocks[16]), in.load(&blocks[32]), in.load(&blocks[48])};
    size_t at = 64;
    for (; at + 64 <= blocks.size(); at += 64)
        for (size_t lane = 0; lane < 4; ++lane)
            lanes[lane] = foldInto(lanes[lane], byFour, in.load(&blocks[at + 16 * lane]));
    // Lane 0 holds the earliest block, so each step moves the sum one block on, onto the next
    // lane.
    __m128i folded = lanes[0];
    for (size_t lane = 1; lane < 4; ++lane)
        folded = foldInto(folded, byOne, lanes[lane]);
    // Of 176 bytes, the lanes take 128 and this loop the blocks at 128, 144 and 160.
    for (; at < blocks.size(); at += 16)
        folded = foldInto(folded, byOne, in.load(&blocks[at]));
    std::array<u8, 16> bytes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes.data()), in.arranged(folded));
    return bytes;
}

#endif

} // namespace

std::optional<std::array<u8, 16>> foldBlocks(ByteSpan blocks, const BlockFolds& folds, const std::array<u8, 16>& first)
{
#if defined(__x86_64__)
    static const bool canMultiply = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    // The four lanes load 64 bytes unconditionally, and a partial last block would be read past
    // its end.
    if (canMultiply && blocks.size() >= 64 && blocks.size() % 16 == 0)
        return foldWithProduct(blocks, folds, first);
#endif
    return std::nullopt;
}

} // namespace corvath
