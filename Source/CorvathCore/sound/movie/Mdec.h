// The console's picture decoder: run-length codes of DCT coefficients in, planes of luminance and colour out.
#pragma once

#include "base/Arithmetic.h"
#include "base/Result.h"

#include <array>

namespace corvath {

constexpr s32 kMacroblockSide = 16;
constexpr size_t kMdecBlockSide = 8;
constexpr size_t kMdecBlockSize = 64;
constexpr size_t kBlocksPerMacroblock = 6;

/// Ends a block, and is filler in front of one.
constexpr u16 kMdecEndCode = 0xFE00;

/// A block's first code holds its quantisation scale in place of a run of zeros.
constexpr u16 makeMdecCode(u32 run, s32 level)
{
    return static_cast<u16>(run << 10 | (level & 0x3FF));
}

constexpr u32 mdecRun(u16 code)
{
    return code >> 10;
}

constexpr s32 mdecLevel(u16 code)
{
    return signExtend(code, 10);
}

constexpr bool isWholeMacroblocks(s32 width, s32 height)
{
    return width > 0 && height > 0 && width % kMacroblockSide == 0 && height % kMacroblockSide == 0;
}

/// Where in its block each coefficient of the code order lies.
inline constexpr std::array<u8, kMdecBlockSize> kZigZag{0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                                        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                                        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                                        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct MdecTables {
    using Quantisers = std::array<u8, kMdecBlockSize>; ///< In code order.

    Quantisers luminance;
    Quantisers colour;

    /// A row of Q15 cosines for each frequency.
    std::array<s16, kMdecBlockSize> transform;
};

const MdecTables& defaultMdecTables();

/// Samples are centred on 0 and have four fraction bits. The colour planes have half the width and half the height.
struct MdecPicture {
    u32 width = 0;
    u32 height = 0;
    std::vector<s16> luma;
    std::vector<s16> cb;
    std::vector<s16> cr;
    s32 largestScale = 0;

    /// As VRAM holds them, row by row, for as far as `pixels` reaches.
    void toPixels15(std::span<u16> pixels) const;
};

Result<MdecPicture> decodeMdec(std::span<const u16> codes, s32 width, s32 height, const MdecTables& tables);

} // namespace corvath
