// The game's LZSS compression, and the sectioned files that often hold such streams.
//
// A stream is its decoded size (u32) and then groups: a flag byte and eight items, lowest bit first. A clear bit
// is a literal byte; a set bit is two bytes holding a 12-bit distance and a 4-bit length.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

namespace corvath {

constexpr u32 kLzssMaxSize = 2 * 1024 * 1024;
constexpr size_t kLzssGroupItems = 8;
constexpr size_t kLzssMaxDistance = 4095;
constexpr size_t kLzssMinLength = 3;
constexpr size_t kLzssMaxLength = 18;

Result<u32> readLzssSize(ByteSpan stream);

/// The whole stream. Its last group must be full and end exactly on the stated size.
Result<Bytes> decodeLzss(ByteSpan stream);

/// The first `count` decoded bytes, wherever in a group they end.
Result<Bytes> decodeLzssPrefix(ByteSpan stream, size_t count);

/// Section `index`, counted from 1, of a file that opens with a u32 count and that many u32 offsets.
Result<Bytes> decodeLzssSection(ByteSpan file, u32 index);

/// The number of sections, when the bytes have the shape of a sectioned file.
std::optional<u32> countFileSections(ByteSpan file);

} // namespace corvath
