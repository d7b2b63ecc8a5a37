/*
 * Rebuilds a canonical prefix code from its stored lengths and decodes symbols with it. Either
 * import fills `lengths_` and ends in `buildTables`, which numbers the codes and fills the lookup,
 * so one must succeed before anything is decoded. Codes of up to 11 bits are then found with one
 * lookup, longer ones by a search through the lengths. A `huff` hunk has its own lengths in front
 * of its bytes, so the decoder is rebuilt for each.
 */
#include "disc/codecs/HuffmanDecoder.h"

#include <algorithm>

namespace corvath {

HuffmanDecoder::HuffmanDecoder(u32 numCodes, u32 maxBits)
    : maxBits_(maxBits), lookupBits_(std::min(maxBits, 11U)), lengths_(numCodes), lookup_(size_t{1} << lookupBits_),
      sortedSymbols_(numCodes)
{
}

// A 1 is the escape, so a real length of 1 is stored twice. An escape before another length starts
// a run: the fields 1, 5, 2 give five symbols the length 5.
bool HuffmanDecoder::importTreeRle(BitReaderMsb& in)
{
    constexpr u32 kEscape = 1;
    const u32 width = maxBits_ >= 16 ? 5 : maxBits_ >= 8 ? 4 : 3;
    for (size_t symbol = 0; symbol < lengths_.size();) {
        u32 length = in.read(width);
        size_t count = 1;
        if (length == kEscape) {
            length = in.read(width);
            if (length != kEscape)
                count = in.read(width) + 3;
        }
        if (count > lengths_.size() - symbol)
            return false;
        std::fill_n(lengths_.begin() + symbol, count, length);
        symbol += count;
    }
    return buildTables() && !in.overran();
}

/// The lengths of the code in which `importTreeHuffman` finds the real lengths.
bool HuffmanDecoder::importSmallTree(BitReaderMsb& in)
{
    constexpr u32 kRestUnused = 7;
    lengths_[0] = static_cast<u8>(in.read(3));
    // The second field counts the symbols after the first that keep the 0 of a new decoder.
    for (size_t symbol = in.read(3) + 1; symbol < lengths_.size(); ++symbol) {
        const u32 length = in.read(3);
        if (length == kRestUnused)
            break;
        lengths_[symbol] = static_cast<u8>(length);
    }
    return buildTables();
}

bool HuffmanDecoder::importTreeHuffman(BitReaderMsb& in)
{
    constexpr u32 kShortestRun = 2;
    constexpr u32 kShortestLongRun = 9;
    HuffmanDecoder small(24, 6);
    if (!small.importSmallTree(in))
        return false;

    // For 256 codes this is the width of 247, 8 bits. A run can thus be longer than what is left,
    // and the loop below cuts it off at the last symbol.
    const u32 longRunWidth = static_cast<u32>(std::bit_width(lengths_.size() - kShortestLongRun));
    u8 last = 0;
    for (size_t symbol = 0; symbol < lengths_.size();) {
        const s32 coded = small.decode(in);
        size_t count = 1;
        if (coded == kNoSymbol)
            return false;
        if (coded > 0)
            last = static_cast<u8>(coded - 1);
        else if (count = in.read(3) + kShortestRun; count == kShortestLongRun)
            count += in.read(longRunWidth);
        for (; count > 0 && symbol < lengths_.size(); --count)
            lengths_[symbol++] = last;
    }
    return buildTables() && !in.overran();
}

bool HuffmanDecoder::assignCodeRanges()
{
    ranges_ = {};
    for (const u8 length : lengths_) {
        if (length > maxBits_)
            return false;
        ++ranges_[length].count;
    }
    u32 code = 0;
    u32 sorted = 0;
    for (u32 length = kLongestCode; length >= 1; --length) {
        CodeRange& range = ranges_[length];
        const u32 end = code + range.count;
        // An odd end would leave a code without its sibling when the numbers are halved for the
        // next shorter length. Lengths 1, 2, 2 pass: length 2 takes 0 and 1, and length 1 goes on
        // from 2 / 2, which gives 1, 00 and 01.
        if ((length != 1 && end % 2 != 0) || (range.count != 0 && end > u64{1} << length))
            return false;
        range.firstCode = code;
        range.firstSorted = sorted;
        sorted += range.count;
        code = end / 2;
    }
    return true;
}

bool HuffmanDecoder::buildTables()
{
    if (!assignCodeRanges())
        return false;
    std::ranges::fill(lookup_, 0);
    std::array<u32, kLongestCode + 1> given{};
    for (size_t symbol = 0; symbol < lengths_.size(); ++symbol) {
        const u32 length = lengths_[symbol];
        if (length == 0)
            continue;
        const u32 rank = given[length]++;
        sortedSymbols_[ranges_[length].firstSorted + rank] = static_cast<u16>(symbol);
        if (length <= lookupBits_) {
            const u32 spare = lookupBits_ - length;
            // A short code fills every entry that begins with it: one of 9 bits in a table of 11
            // takes 4.
            std::fill_n(lookup_.begin() + ((ranges_[length].firstCode + rank) << spare), size_t{1} << spare,
                        symbol << kSymbolShift | length);
        }
    }
    return true;
}

s32 HuffmanDecoder::decodeLongCode(BitReaderMsb& in) const
{
    for (u32 length = lookupBits_ + 1; length <= maxBits_; ++length) {
        const CodeRange& range = ranges_[length];
        // Numbers below `firstCode` begin longer codes. The subtraction wraps them to huge ranks,
        // so one comparison turns away both sides of the range.
        const u32 rank = in.peek(length) - range.firstCode;
        if (rank < range.count) {
            in.skip(length);
            return sortedSymbols_[range.firstSorted + rank];
        }
    }
    return kNoSymbol;
}

bool decodeHuffHunk(HuffmanDecoder& decoder, ByteSpan input, std::span<u8> output)
{
    BitReaderMsb in(input);
    if (!decoder.importTreeHuffman(in))
        return false;
    for (u8& byte : output) {
        const s32 symbol = decoder.decode(in);
        if (symbol == HuffmanDecoder::kNoSymbol)
            return false;
        byte = static_cast<u8>(symbol);
    }
    return !in.overran();
}

} // namespace corvath
