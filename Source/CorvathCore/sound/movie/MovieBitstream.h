// Turns a movie frame's bytes, a version 2 bitstream, into the codes of the picture decoder, or straight into its
// picture.
#pragma once

#include "base/Result.h"

#include <vector>

namespace corvath {

/// The bits follow it in 16-bit words, each from its top down.
struct MovieBitstreamHeader {
    static constexpr u16 kMagic = 0x3800;
    static constexpr u16 kVersion = 2;

    u16 codeWords = 0; ///< Not read.
    u16 magic = 0;
    u8 scale = 0;
    u8 unused = 0;
    u16 version = 0;
};

/// Each block opens with its mean level, where one value stands for the end of the frame.
constexpr u32 kDcLevelBits = 10;
constexpr u32 kEndOfFrameLevel = 0x1FF;

struct MdecPicture;
struct MdecTables;

Result<std::vector<u16>> decodeMovieBitstream(ByteSpan frame, s32 width, s32 height);

/// The frame's picture, as `decodeMdec` makes it from `decodeMovieBitstream`'s codes, with the same failures, but
/// with each code dequantised as soon as it is read.
Result<MdecPicture> decodeMovieFrame(ByteSpan frame, s32 width, s32 height, const MdecTables& tables);

} // namespace corvath
