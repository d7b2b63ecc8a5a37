/*
 * Decodes pictures from a list of codes in memory and turns the decoded planes into 15-bit pixels.
 * decodeMdec wraps the list in a small reader and leaves the work to the block decoder's template,
 * which also takes other sources. The tables here serve callers that bring none of their own.
 */
#include "sound/movie/Mdec.h"

#include "sound/movie/MdecBlocks.h"

namespace corvath {

namespace {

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

struct SpanCodes {
    // Borrowed from the caller's span, which has to outlive the reader.
    const u16* at;
    const u16* end;

    bool next(u16& code)
    {
        if (at == end)
            return false;
        code = *at++;
        return true;
    }
};

u32 toFiveBits(s32 level)
{
    // Rounds away the four fraction bits, clamps to -128..127, keeps the top five bits and shifts
    // the range to 0..31. A level of 0 gives 16, and 2047 rounds to 128, is clamped to 127 and
    // gives 31.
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
        // Each 2x2 square of pixels shares one colour sample. At width 16, pixel 35 is row 2,
        // column 3, and takes sample 1 * 8 + 1 = 9.
        const size_t colour = n / width / 2 * (width / 2) + n % width / 2;
        // The colour weights are in 256ths, 359 being about 1.402, and the 128 rounds the shift.
        const u32 red = toFiveBits(luma[n] + ((cr[colour] * 359 + 128) >> 8));
        const u32 green = toFiveBits(luma[n] + ((128 - cr[colour] * 183 - cb[colour] * 88) >> 8));
        const u32 blue = toFiveBits(luma[n] + ((cb[colour] * 454 + 128) >> 8));
        pixels[n] = static_cast<u16>(red | green << 5 | blue << 10);
    }
}

Result<MdecPicture> decodeMdec(std::span<const u16> codes, s32 width, s32 height, const MdecTables& tables)
{
    SpanCodes source{codes.data(), codes.data() + codes.size()};
    return decodeMdecFrom(source, width, height, tables);
}

} // namespace corvath
