// CRC-32 of ISO-HDLC (the one zlib computes), which detects change and damage.
#pragma once

#include "base/Types.h"

namespace corvath {

/// Continues from `previous`, so a long input can be taken in pieces.
u32 crc32(ByteSpan bytes, u32 previous = 0);

/// The same over 16-bit words, low byte first.
u32 crc32Words(std::span<const u16> words, u32 previous = 0);

} // namespace corvath
