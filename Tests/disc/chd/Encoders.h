// Outside encoders, and data for them to work on.
#pragma once

#include "base/Types.h"

#include <optional>

namespace corvath::test {

enum class Texture { Words, Skewed, Runs, Noise, Music };

/// The same bytes every time.
Bytes makeData(Texture texture, size_t size);

Bytes deflateWithZlib(ByteSpan data, int level, bool fixedCodes = false);
/// The properties of an LZMA stream: the bits of the previous byte and of the position that choose a literal's
/// context, and those of the position that choose every other.
struct LzmaShape {
    u32 lc;
    u32 lp;
    u32 pb;
};

/// Without a shape, the preset's own: lc 3, lp 0, pb 2, as the CHD codecs have them.
Bytes encodeWithLiblzma(ByteSpan data, u32 preset, bool endMarker, std::optional<LzmaShape> shape = std::nullopt);
Bytes encodeWithLibzstd(ByteSpan data, int level, bool checksum = false);

/// Little-endian 16-bit stereo samples to frames alone. A longest predictor above 12 leaves the subset of the
/// format that players must read.
Bytes encodeWithFlac(ByteSpan samples, u32 level, u32 blockSize, u32 longestPredictor = 0);

} // namespace corvath::test
