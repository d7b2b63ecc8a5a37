// Finite state entropy, which codes Zstandard's sequences and its Huffman weights.
#pragma once

#include "base/ByteReader.h"
#include "disc/codecs/BitReaders.h"

#include <array>

namespace corvath {

struct FseTable {
    static constexpr u32 kMaxAccuracyLog = 9;

    struct Entry {
        u16 baseline;
        u8 symbol;
        u8 bits;
    };

    u32 accuracyLog = 0;
    std::array<Entry, 1 << kMaxAccuracyLog> entries{};
};

/// From each symbol's share of the table; -1 is a share of less than one entry.
bool buildFseTable(FseTable& table, std::span<const s16> counts, u32 accuracyLog);

/// Reads the shares from the front of `in`, and builds the table.
bool readFseTableDescription(FseTable& table, ByteReader& in, u32 maxSymbol, u32 maxAccuracyLog);

/// A table that gives one symbol for ever and takes no bits.
void setFseRle(FseTable& table, u8 symbol);

/// One decoder's place in a table.
class FseState {
public:
    FseState(const FseTable& table, ReverseBitReader& in)
        : table_(table), entry_(table.entries[in.read(table.accuracyLog)])
    {
    }

    u8 symbol() const { return entry_.symbol; }
    void advance(ReverseBitReader& in) { entry_ = table_.entries[entry_.baseline + in.read(entry_.bits)]; }

private:
    const FseTable& table_;
    FseTable::Entry entry_;
};

} // namespace corvath
