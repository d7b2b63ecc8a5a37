#include "sound/movie/Mdec.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvath {

namespace {

constexpr size_t kSide = kMdecBlockSide;

/// Two doubles, which the processor multiplies and adds in one step.
using DoublePair = double __attribute__((vector_size(16)));

/// MPEG-1's intra matrix, but for the first entry.
constexpr MdecTables::Quantisers kDefaultQuantisers{2,  16, 16, 19, 16, 19, 22, 22, 22, 22, 22, 22, 26, 24, 26, 27,
                                                    27, 27, 26, 26, 26, 26, 27, 27, 27, 29, 29, 29, 34, 34, 34, 29,
                                                    29, 29, 27, 27, 29, 29, 32, 32, 34, 34, 37, 38, 37, 35, 35, 34,
                                                    35, 38, 38, 40, 40, 40, 48, 48, 46, 46, 56, 56, 58, 69, 69, 83};

// clang-format off
constexpr MdecTables kDefaultTables{kDefaultQuantisers, kDefaultQuantisers, {
         23170,  23170,  23170,  23170,  23170,  23170,  23170,  23170,
         32138,  27245,  18204,   6392,  -6393, -18205, -27246, -32139,
         30273,  12539, -12540, -30274, -30274, -12540,  12539,  30273,
         27245,  -6393, -32139, -18205,  18204,  32138,   6392, -27246,
         23170, -23171, -23171,  23170,  23170, -23171, -23171,  23170,
         18204, -32139,   6392,  27245, -27246,  -6393,  32138, -18205,
         12539, -30274,  30273, -12540, -12540,  30273, -30274,  12539,
          6392, -18205,  27245, -32139,  32138, -27246,  18204,  -6393,
}};
// clang-format on

/// Takes blocks from the codes one after the other. Most of a block's coefficients are zeros, so each one that is
/// there goes through the transform's first product as it is read, and the second product skips the empty rows.
class BlockDecoder {
    using Row = std::array<DoublePair, kSide / 2>;

public:
    BlockDecoder(std::span<const u16> codes, const MdecTables& tables) : next_(codes.begin()), end_(codes.end())
    {
        std::ranges::copy(tables.transform, cosines_.begin());
        flatLowestRow_ = std::all_of(cosines_.begin(), cosines_.begin() + kSide,
                                     [&](double cosine) { return cosine == cosines_[0]; });
        for (size_t row = 0; row < kSide; ++row)
            for (size_t x = 0; x < kSide / 2; ++x)
                cosinePairs_[row][x] = DoublePair{cosines_[row * kSide + 2 * x], cosines_[row * kSide + 2 * x + 1]};
    }

    /// False when the codes run out.
    bool decode(const MdecTables::Quantisers& quantisers, s16* corner, size_t stride)
    {
        if (!readCoefficients(quantisers))
            return false;
        writeRows(corner, stride);
        return true;
    }

    s32 largestScale() const { return largestScale_; }

private:
    bool readCoefficients(const MdecTables::Quantisers& quantisers)
    {
        next_ = std::find_if(next_, end_, [](u16 code) { return code != kMdecEndCode; });
        if (next_ == end_)
            return false;
        const u16 first = *next_++;
        const s32 scale = mdecRun(first);
        largestScale_ = std::max(largestScale_, scale);
        for (u32 left = usedRows_; left != 0; left &= left - 1)
            rows_[std::countr_zero(left)] = {};
        usedRows_ = 0;
        add(0, mdecLevel(first) * (scale == 0 ? 2 : quantisers[0]));

        for (size_t index = 0; index < kMdecBlockSize - 1;) {
            if (next_ == end_)
                return false;
            const u16 code = *next_++;
            index += mdecRun(code) + 1;
            if (index < kMdecBlockSize) {
                const s32 level = mdecLevel(code);
                add(kZigZag[index], scale == 0 ? 2 * level : (level * scale * quantisers[index] + 4) / 8);
            }
        }
        return true;
    }

    /// The first product in doubles too: its sums are whole numbers below 2^28.
    void add(size_t place, s32 value)
    {
        const double coefficient = std::clamp(value, -1024, 1023);
        Row& row = rows_[place / kSide];
        const Row& cosines = cosinePairs_[place % kSide];
#pragma GCC unroll 4
        for (size_t x = 0; x < kSide / 2; ++x)
            row[x] += coefficient * cosines[x];
        usedRows_ |= 1u << place / kSide;
    }

    /// The second product, in doubles, which hold its sums exactly: each is a whole number below 2^47. The sums
    /// start high enough to stay positive, so that dropping the fraction rounds down.
    void writeRows(s16* corner, size_t stride) const
    {
        constexpr double kRaised = 0x1p20;
        constexpr double kStart = kRaised * 0x1p28 + 0x1p27;
        // With only the lowest vertical frequency, every row of the block is the same.
        if (usedRows_ == 1 && flatLowestRow_) {
            Row sums;
            for (size_t x = 0; x < kSide / 2; ++x)
                sums[x] = kStart + cosines_[0] * rows_[0][x];
            writeRow(sums, corner);
            for (size_t y = 1; y < kSide; ++y)
                std::copy_n(corner, kSide, corner + y * stride);
            return;
        }
        std::array<const Row*, kSide> rows;
        std::array<const double*, kSide> cosines;
        size_t count = 0;
        for (u32 left = usedRows_; left != 0; left &= left - 1, ++count) {
            const size_t row = std::countr_zero(left);
            rows[count] = &rows_[row];
            cosines[count] = &cosines_[row * kSide];
        }
        // Two rows of the output at a time share the loads of the products.
        for (size_t y = 0; y < kSide; y += 2) {
            Row upper;
            Row lower;
            upper.fill(DoublePair{kStart, kStart});
            lower.fill(DoublePair{kStart, kStart});
            for (size_t n = 0; n < count; ++n) {
                const double upperCosine = cosines[n][y];
                const double lowerCosine = cosines[n][y + 1];
#pragma GCC unroll 4
                for (size_t x = 0; x < kSide / 2; ++x) {
                    upper[x] += upperCosine * (*rows[n])[x];
                    lower[x] += lowerCosine * (*rows[n])[x];
                }
            }
            writeRow(upper, corner + y * stride);
            writeRow(lower, corner + (y + 1) * stride);
        }
    }

    /// Takes the sums to 16 bits: less the start, less the fraction, and clamped.
    static void writeRow(const Row& sums, s16* out)
    {
#if defined(__SSE2__)
        const auto whole = [&](size_t pair) {
            const __m128i low = _mm_cvttpd_epi32(sums[pair] * 0x1p-28);
            const __m128i high = _mm_cvttpd_epi32(sums[pair + 1] * 0x1p-28);
            return _mm_sub_epi32(_mm_unpacklo_epi64(low, high), _mm_set1_epi32(1 << 20));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(whole(0), whole(2)));
#else
        for (size_t x = 0; x < kSide; ++x)
            out[x] = saturate<s16>(static_cast<s32>(sums[x / 2][x % 2] * 0x1p-28) - (1 << 20));
#endif
    }

    std::span<const u16>::iterator next_;
    std::span<const u16>::iterator end_;
    std::array<double, kMdecBlockSize> cosines_;
    std::array<Row, kSide> cosinePairs_;
    std::array<Row, kSide> rows_{};
    u32 usedRows_ = 0;
    s32 largestScale_ = 0;
    bool flatLowestRow_ = false;
};

bool decodeMacroblock(BlockDecoder& blocks, const MdecTables& tables, MdecPicture& picture, size_t x, size_t y)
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

u32 toFiveBits(s32 level)
{
    return (saturate<s8>((level + 8) >> 4) >> 3) + 16;
}

} // namespace

const MdecTables& defaultMdecTables()
{
    return kDefaultTables;
}

void MdecPicture::toPixels15(std::span<u16> pixels) const
{
    for (size_t n = 0; n < std::min(pixels.size(), luma.size()); ++n) {
        const size_t colour = n / width / 2 * (width / 2) + n % width / 2;
        const u32 red = toFiveBits(luma[n] + ((cr[colour] * 359 + 128) >> 8));
        const u32 green = toFiveBits(luma[n] + ((128 - cr[colour] * 183 - cb[colour] * 88) >> 8));
        const u32 blue = toFiveBits(luma[n] + ((cb[colour] * 454 + 128) >> 8));
        pixels[n] = static_cast<u16>(red | green << 5 | blue << 10);
    }
}

Result<MdecPicture> decodeMdec(std::span<const u16> codes, s32 width, s32 height, const MdecTables& tables)
{
    if (!isWholeMacroblocks(width, height))
        return failure("an MDEC picture is made of whole 16x16 macroblocks");
    MdecPicture picture;
    picture.width = width;
    picture.height = height;
    picture.luma.resize(size_t{picture.width} * picture.height);
    picture.cb.resize(picture.luma.size() / 4);
    picture.cr.resize(picture.luma.size() / 4);

    BlockDecoder blocks(codes, tables);
    for (s32 x = 0; x < width; x += kMacroblockSide)
        for (s32 y = 0; y < height; y += kMacroblockSide)
            if (!decodeMacroblock(blocks, tables, picture, x, y))
                return failure("the codes end inside macroblock ", x / kMacroblockSide);
    picture.largestScale = blocks.largestScale();
    return picture;
}

} // namespace corvath
