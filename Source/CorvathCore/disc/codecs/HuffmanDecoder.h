// The canonical Huffman coding of CHD files, in which the longest codes take the lowest numbers. It codes the
// kinds in a hunk map and the bytes of a `huff` hunk.
#pragma once

#include "disc/codecs/BitReaders.h"

#include <array>

namespace corvath {

class HuffmanDecoder {
public:
    static constexpr s32 kNoSymbol = -1;

    HuffmanDecoder(u32 numCodes, u32 maxBits);

    /// The two ways in which code lengths are stored. Each reads them all and builds the tables.
    bool importTreeRle(BitReaderMsb& in);
    bool importTreeHuffman(BitReaderMsb& in);

    s32 decode(BitReaderMsb& in) const
    {
        const u16 entry = lookup_[in.peek(lookupBits_)];
        if (entry == 0)
            return decodeLongCode(in);
        in.skip(entry & kLengthMask);
        return entry >> kSymbolShift;
    }

private:
    static constexpr u32 kLongestCode = 32;
    static constexpr u32 kSymbolShift = 5;
    static constexpr u32 kLengthMask = (1 << kSymbolShift) - 1;

    /// The codes of one length: consecutive numbers, given to its symbols in their order.
    struct CodeRange {
        u32 count = 0;
        u32 firstCode = 0;
        u32 firstSorted = 0;
    };

    bool importSmallTree(BitReaderMsb& in);
    bool buildTables();
    bool assignCodeRanges();
    s32 decodeLongCode(BitReaderMsb& in) const;

    u32 maxBits_;
    u32 lookupBits_;
    /// By symbol; 0 for one that is not used.
    Bytes lengths_;
    /// Symbol and length by the next bits; 0 where no short code starts.
    std::vector<u16> lookup_;
    std::array<CodeRange, kLongestCode + 1> ranges_;
    std::vector<u16> sortedSymbols_;
};

/// The `huff` codec. The decoder must be one of 256 codes and 16 bits.
bool decodeHuffHunk(HuffmanDecoder& decoder, ByteSpan input, std::span<u8> output);

} // namespace corvath
