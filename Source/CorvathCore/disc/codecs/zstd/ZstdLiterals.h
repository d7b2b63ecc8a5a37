// The literals section of a Zstandard block: raw, one repeated byte, or Huffman-coded.
#pragma once

#include "base/ByteReader.h"

#include <array>

namespace corvath {

constexpr size_t kZstdMaxBlockSize = 131072;

class ZstdLiterals {
public:
    /// A block may use the Huffman table of an earlier one, but only within its frame.
    void resetFrame() { tableLog_ = 0; }

    /// Takes the section off the front of the block.
    bool decodeZstdLiterals(ByteReader& block);

    ByteSpan bytes() const { return literals_; }

private:
    static constexpr u32 kMaxWeight = 11;

    struct Code {
        u8 symbol;
        u8 bits;
    };

    bool decodePlain(ByteReader& block, u32 format, bool repeated);
    bool decodeCoded(ByteReader& block, u32 format, bool bringsTable);
    bool readZstdHuffmanWeights(ByteReader& in);
    bool buildHuffmanTable(ByteSpan weights, u32 tableLog);
    bool decodeZstdHuffmanStreams(ByteReader& in, bool fourStreams);
    bool decodeStream(ByteSpan stream, std::span<u8> output) const;

    Bytes literals_;
    /// 0 while the frame has no table.
    u32 tableLog_ = 0;
    std::array<Code, 1 << kMaxWeight> codes_{};
};

} // namespace corvath
