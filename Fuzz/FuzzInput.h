// What every fuzz target shares: the input as the core's byte and text types.
#pragma once

#include "base/Types.h"

#include <string_view>

namespace corvath::fuzz {

inline ByteSpan bytesOf(const u8* data, size_t size)
{
    return {data, size};
}

inline std::string_view textOf(const u8* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace corvath::fuzz

/// Each target defines this, libFuzzer calls it with one input at a time.
extern "C" int LLVMFuzzerTestOneInput(const corvath::u8* data, corvath::size_t size);
