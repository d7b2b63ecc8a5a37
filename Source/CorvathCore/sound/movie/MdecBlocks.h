// The picture decoder's blocks, for any source of codes: a code at a time from `bool next(u16& code)`, which is
// false once they have run out. The movie bitstream hands its codes straight to it, with no list of them between.
#pragma once

#include "sound/movie/Mdec.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvath {

namespace mdec {

constexpr size_t kSide = kMdecBlockSide;

/// For each place in the code order, the bit of the row that it lies in.
constexpr std::array<u8, kMdecBlockSize> kRowBits = [] {
    std::array<u8, kMdecBlockSize> bits{};
    for (size_t index = 0; index < kMdecBlockSize; ++index)
        bits[index] = static_cast<u8>(1u << kZigZag[index] / kSide);
    return bits;
}();

/// Takes blocks from the codes one after the other and runs the transform's two products in 16-bit halves, which the
/// processor multiplies eight at a time into exact 32-bit sums.
///
/// A clamped coefficient has 11 bits and a cosine 16, so the first product's sums stay below 2^28. Each of them is
/// split into a high part h of at most 14 bits and a low part l of -2^13..2^13 - 1, the sum being 2^14 h + l. A
/// second product of eight cosines with either part stays below 2^31; the two give the whole, 2^14 A + B, and with
/// the rounding added to B, (A + (B + 2^27 >> 14)) >> 14 is the whole sum shifted down by 28, as the transform
/// rounds it. Those bounds hold for cosines near the transform's own; others take the sums whole, in 64 bits.
template <typename Codes>
class MdecBlockDecoder {
    using Block = std::array<s16, kMdecBlockSize>;

public:
    MdecBlockDecoder(Codes& codes, const MdecTables& tables) : codes_(codes)
    {
        const auto& m = tables.transform;
        flatLowestRow_ = std::all_of(m.begin(), m.begin() + kSide, [&](s16 cosine) { return cosine == m[0]; });
        for (size_t pair = 0; pair < kSide / 2; ++pair)
            for (size_t column = 0; column < kSide; ++column) {
                rowPairs_[pair][2 * column] = m[2 * pair * kSide + column];
                rowPairs_[pair][2 * column + 1] = m[(2 * pair + 1) * kSide + column];
            }
        for (size_t column = 0; column < kSide; ++column)
            for (size_t pair = 0; pair < kSide / 2; ++pair)
                for (size_t lane = 0; lane < kSide; ++lane)
                    columnPairs_[column][pair][lane] = m[(2 * pair + lane % 2) * kSide + column];
        s32 widest = 0;
        for (size_t column = 0; column < kSide; ++column) {
            s32 sum = 0;
            for (size_t row = 0; row < kSide; ++row)
                sum += std::abs(s32{m[row * kSide + column]});
            widest = std::max(widest, sum);
        }
        halvesFit_ = widest <= kWidestHalvedColumns;
    }

    /// False when the codes run out.
    bool decode(const MdecTables::Quantisers& quantisers, s16* corner, size_t stride)
    {
        if (!readCoefficients(quantisers))
            return false;
        transform(corner, stride);
        return true;
    }

    s32 largestScale() const { return largestScale_; }

private:
    bool readCoefficients(const MdecTables::Quantisers& quantisers)
    {
        u16 first = kMdecEndCode;
        while (first == kMdecEndCode)
            if (!codes_.next(first))
                return false;
        const s32 scale = mdecRun(first);
        largestScale_ = std::max(largestScale_, scale);
        // Only the rows that the block before used hold anything.
        for (u32 left = usedRows_; left != 0; left &= left - 1)
            std::fill_n(&coefficients_[static_cast<size_t>(std::countr_zero(left)) * kSide], kSide, s16{0});
        usedRows_ = 0;
        // Kept apart from the members while the codes are read, where the compiler could not tell it from theirs.
        u32 usedRows = 0;
        const auto put = [&](size_t index, s32 value) {
            coefficients_[kZigZag[index]] = static_cast<s16>(std::clamp(value, -1024, 1023));
            usedRows |= kRowBits[index];
        };
        put(0, mdecLevel(first) * (scale == 0 ? 2 : quantisers[0]));
        // A scale of 0 leaves the quantisers out. The two loops keep the test out of each coefficient.
        const bool whole =
            scale == 0
                ? readRest(put, [](s32 level, size_t) { return 2 * level; })
                : readRest(put, [&](s32 level, size_t index) { return (level * scale * quantisers[index] + 4) / 8; });
        usedRows_ = usedRows;
        return whole;
    }

    /// The codes after a block's first, up to its end or the end of its places.
    bool readRest(const auto& put, const auto& dequantised)
    {
        for (size_t index = 0; index < kMdecBlockSize - 1;) {
            u16 code;
            if (!codes_.next(code))
                return false;
            index += mdecRun(code) + 1;
            if (index < kMdecBlockSize)
                put(index, dequantised(mdecLevel(code), index));
        }
        return true;
    }

    s16 cosine(size_t row, size_t column) const { return rowPairs_[row / 2][2 * column + row % 2]; }

    /// Cosines whose columns' magnitudes sum to more than this would carry the halves' sums past 32 bits. The
    /// transform's own sum to 173,131.
    static constexpr s32 kWidestHalvedColumns = 180'000;

    void transform(s16* corner, size_t stride) const
    {
#if defined(__SSE2__)
        if (halvesFit_) [[likely]]
            return transformInHalves(corner, stride);
#endif
        transformWhole(corner, stride);
    }

#if defined(__SSE2__)
    static __m128i load(const void* at)
    {
        return _mm_loadu_si128(static_cast<const __m128i*>(at));
    }

    void transformInHalves(s16* corner, size_t stride) const
    {
        // The first product, a row at a time: the row's coefficients two by two against two rows of cosines. Its
        // sums leave split into their parts, each packed to 16 bits.
        const __m128i halfLow = _mm_set1_epi32(1 << 13);
        const auto firstProduct = [&](size_t row, __m128i& high, __m128i& low) {
            if (!(usedRows_ >> row & 1)) {
                high = low = _mm_setzero_si128();
                return;
            }
            const __m128i coefficients = load(&coefficients_[row * kSide]);
            __m128i left = _mm_setzero_si128();
            __m128i right = _mm_setzero_si128();
#pragma GCC unroll 4
            for (size_t pair = 0; pair < kSide / 2; ++pair) {
                const __m128i taken = pair == 0   ? _mm_shuffle_epi32(coefficients, 0x00)
                                      : pair == 1 ? _mm_shuffle_epi32(coefficients, 0x55)
                                      : pair == 2 ? _mm_shuffle_epi32(coefficients, 0xAA)
                                                  : _mm_shuffle_epi32(coefficients, 0xFF);
                left = _mm_add_epi32(left, _mm_madd_epi16(taken, load(&rowPairs_[pair][0])));
                right = _mm_add_epi32(right, _mm_madd_epi16(taken, load(&rowPairs_[pair][kSide])));
            }
            const __m128i leftHigh = _mm_srai_epi32(_mm_add_epi32(left, halfLow), 14);
            const __m128i rightHigh = _mm_srai_epi32(_mm_add_epi32(right, halfLow), 14);
            high = _mm_packs_epi32(leftHigh, rightHigh);
            low = _mm_packs_epi32(_mm_sub_epi32(left, _mm_slli_epi32(leftHigh, 14)),
                                  _mm_sub_epi32(right, _mm_slli_epi32(rightHigh, 14)));
        };

        // Two rows' parts side by side, column by column: the left four columns, then the right four. A pair of
        // rows without coefficients is left out of both products.
        __m128i interleaved[kSide / 2][4];
        for (size_t pair = 0; pair < kSide / 2; ++pair) {
            if (!(usedRows_ >> 2 * pair & 3))
                continue;
            __m128i upperHigh, upperLow, lowerHigh, lowerLow;
            firstProduct(2 * pair, upperHigh, upperLow);
            firstProduct(2 * pair + 1, lowerHigh, lowerLow);
            interleaved[pair][0] = _mm_unpacklo_epi16(upperHigh, lowerHigh);
            interleaved[pair][1] = _mm_unpackhi_epi16(upperHigh, lowerHigh);
            interleaved[pair][2] = _mm_unpacklo_epi16(upperLow, lowerLow);
            interleaved[pair][3] = _mm_unpackhi_epi16(upperLow, lowerLow);
        }

        // With only the lowest vertical frequency and a flat lowest row of cosines, every row of the block is the
        // same.
        const size_t rows = usedRows_ == 1 && flatLowestRow_ ? 1 : kSide;
        const __m128i rounding = _mm_set1_epi32(1 << 27);
        for (size_t y = 0; y < rows; ++y) {
            __m128i sums[4] = {};
#pragma GCC unroll 4
            for (size_t pair = 0; pair < kSide / 2; ++pair) {
                if (!(usedRows_ >> 2 * pair & 3))
                    continue;
                const __m128i cosines = load(&columnPairs_[y][pair]);
#pragma GCC unroll 4
                for (size_t part = 0; part < 4; ++part)
                    sums[part] = _mm_add_epi32(sums[part], _mm_madd_epi16(interleaved[pair][part], cosines));
            }
            const auto whole = [&](__m128i high, __m128i low) {
                return _mm_srai_epi32(_mm_add_epi32(high, _mm_srai_epi32(_mm_add_epi32(low, rounding), 14)), 14);
            };
            _mm_storeu_si128(reinterpret_cast<__m128i*>(corner + y * stride),
                             _mm_packs_epi32(whole(sums[0], sums[2]), whole(sums[1], sums[3])));
        }
        for (size_t y = rows; y < kSide; ++y)
            std::copy_n(corner, kSide, corner + y * stride);
    }
#endif

    void transformWhole(s16* corner, size_t stride) const
    {
        std::array<s64, kMdecBlockSize> products{};
        for (size_t k = 0; k < kSide; ++k)
            for (size_t j = 0; j < kSide; ++j)
                for (size_t n = 0; n < kSide; ++n)
                    products[k * kSide + j] += s64{coefficients_[k * kSide + n]} * cosine(n, j);
        for (size_t i = 0; i < kSide; ++i)
            for (size_t j = 0; j < kSide; ++j) {
                s64 sum = 0x8000000;
                for (size_t k = 0; k < kSide; ++k)
                    sum += cosine(k, i) * products[k * kSide + j];
                corner[i * stride + j] = saturate<s16>(sum >> 28);
            }
    }

    Codes& codes_;
    /// For each pair of rows of cosines, their entries column by column, one row's beside the other's.
    std::array<std::array<s16, 2 * kSide>, kSide / 2> rowPairs_;
    /// For each column of cosines and each pair of rows, the two rows' entries in that column, four times over.
    std::array<std::array<std::array<s16, kSide>, kSide / 2>, kSide> columnPairs_;
    alignas(16) Block coefficients_{};
    u32 usedRows_ = 0;
    s32 largestScale_ = 0;
    bool flatLowestRow_ = false;
    bool halvesFit_ = false;
};

template <typename Codes>
bool decodeMacroblock(MdecBlockDecoder<Codes>& blocks, const MdecTables& tables, MdecPicture& picture, size_t x,
                      size_t y)
{
    const size_t width = picture.width;
    for (std::vector<s16>* plane : {&picture.cr, &picture.cb})
        if (!blocks.decode(tables.colour, &(*plane)[y / 2 * (width / 2) + x / 2], width / 2))
            return false;
    for (const size_t offset : {size_t{0}, kSide, kSide * width, kSide * width + kSide})
        if (!blocks.decode(tables.luminance, &picture.luma[y * width + x + offset], width))
            return false;
    return true;
}

} // namespace mdec

template <typename Codes>
Result<MdecPicture> decodeMdecFrom(Codes& codes, s32 width, s32 height, const MdecTables& tables)
{
    if (!isWholeMacroblocks(width, height))
        return failure("an MDEC picture is made of whole 16x16 macroblocks");
    MdecPicture picture;
    picture.width = width;
    picture.height = height;
    picture.luma.resize(size_t{picture.width} * picture.height);
    picture.cb.resize(picture.luma.size() / 4);
    picture.cr.resize(picture.luma.size() / 4);

    mdec::MdecBlockDecoder<Codes> blocks(codes, tables);
    for (s32 x = 0; x < width; x += kMacroblockSide)
        for (s32 y = 0; y < height; y += kMacroblockSide)
            if (!mdec::decodeMacroblock(blocks, tables, picture, x, y))
                return failure("the codes end inside macroblock ", x / kMacroblockSide);
    picture.largestScale = blocks.largestScale();
    return picture;
}

} // namespace corvath
