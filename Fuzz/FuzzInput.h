// What every fuzz target shares: the input as the core's byte and text types.
#pragma once

#include "base/Types.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace corvath::fuzz {

inline ByteSpan bytesOf(const u8* data, size_t size)
{
    return {data, size};
}

inline std::string_view textOf(const u8* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// The input as two files: a u16 length, that many bytes (or what is left) and the rest.
inline std::pair<ByteSpan, ByteSpan> splitOf(ByteSpan bytes)
{
    if (bytes.size() < 2)
        return {bytes, {}};
    const size_t first = std::min<size_t>(bytes[0] | bytes[1] << 8, bytes.size() - 2);
    return {bytes.subspan(2, first), bytes.subspan(2 + first)};
}

} // namespace corvath::fuzz

/// Each target defines this, libFuzzer calls it with one input at a time.
extern "C" int LLVMFuzzerTestOneInput(const corvath::u8* data, corvath::size_t size);
