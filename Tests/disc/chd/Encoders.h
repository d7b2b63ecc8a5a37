// Outside encoders, and data for them to work on.
#pragma once

#include "base/Types.h"

namespace corvath::test {

enum class Texture { Words, Skewed, Runs, Noise, Music };

/// The same bytes every time.
Bytes makeData(Texture texture, size_t size);

Bytes deflateWithZlib(ByteSpan data, int level, bool fixedCodes = false);
Bytes encodeWithLiblzma(ByteSpan data, u32 preset, bool endMarker);
Bytes encodeWithLibzstd(ByteSpan data, int level, bool checksum = false);

/// Little-endian 16-bit stereo samples to frames alone. A longest predictor above 12 leaves the subset of the
/// format that players must read.
Bytes encodeWithFlac(ByteSpan samples, u32 level, u32 blockSize, u32 longestPredictor = 0);

} // namespace corvath::test
