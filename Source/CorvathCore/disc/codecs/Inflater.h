// Raw DEFLATE (RFC 1951) into a buffer of known size.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct InflateTable {
    static constexpr u32 kFastBits = 10;
    static constexpr u32 kLongestCode = 15;

    /// Symbol << 4 | length by the next input bits; 0 where the code is longer or absent.
    std::array<u16, 1 << kFastBits> fast;
    std::array<u16, kLongestCode + 1> countOfLength;
    /// By code length, then by symbol.
    std::array<u16, 288> sortedSymbols;
};

/// The tables, kept from one hunk to the next.
struct Inflater {
    Inflater();

    InflateTable fixedLiterals;
    InflateTable fixedDistances;
    InflateTable dynamicLiterals;
    InflateTable dynamicDistances;
};

/// True only when the stream is sound and fills the output exactly.
bool inflateHunk(Inflater& inflater, ByteSpan input, std::span<u8> output);

} // namespace corvath
