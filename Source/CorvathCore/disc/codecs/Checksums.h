// The checksums that CHD files and their codecs carry.
#pragma once

#include "base/Types.h"

namespace corvath {

/// CRC-16/CCITT-FALSE, continuing from `value`.
u16 crc16Ccitt(ByteSpan bytes, u16 value = 0xFFFF);

/// FLAC's checks of a frame's header and of the whole frame.
u8 flacCrc8(ByteSpan bytes);
u16 flacCrc16(ByteSpan bytes);

/// XXH64 with seed 0.
u64 xxh64(ByteSpan bytes);

} // namespace corvath
