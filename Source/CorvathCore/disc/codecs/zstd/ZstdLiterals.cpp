/*
 * Fills `literals_` from the literals section at the front of a block, by copying, by repeating
 * one byte or by Huffman decoding. The coded path reads symbol weights, builds from them a lookup
 * table indexed by the next `tableLog_` bits, and decodes one or four streams with it. `codes_`
 * and `tableLog_` stay in place between calls so that a Treeless section can use the table again;
 * a `tableLog_` of 0 means that there is none.
 */
#include "disc/codecs/zstd/ZstdLiterals.h"

#include "disc/codecs/DecodeOutput.h"
#include "disc/codecs/zstd/FseTable.h"

namespace corvath {

namespace {

enum class LiteralsType : u32 { Raw, Rle, Compressed, Treeless };

constexpr size_t kMaxSymbols = 256;

/// Two states take turns over one stream; when its bits run out, the other state gives the last weight.
bool decodeCodedWeights(ByteSpan description, DecodeOutput& weights)
{
    ByteReader in(description);
    FseTable table;
    if (!readFseTableDescription(table, in, kMaxSymbols - 1, 6))
        return false;
    ReverseBitReader bits(in.rest());
    if (bits.overran())
        return false;
    // The braces fix the order of the first reads: state 0 takes its bits before state 1.
    FseState states[] = {{table, bits}, {table, bits}};
    for (size_t turn = 0; weights.put(states[turn].symbol()); turn ^= 1) {
        states[turn].advance(bits);
        // This is the regular way out, not an error. The loop's own condition ends it only when
        // `weights` takes no more, and that fails.
        if (bits.overran())
            return weights.put(states[turn ^ 1].symbol());
    }
    return false;
}

bool readStoredWeights(ByteReader& in, DecodeOutput& weights)
{
    constexpr u32 kFirstPlainHeader = 128;
    const u32 header = in.read<u8>();
    if (header < kFirstPlainHeader)
        return decodeCodedWeights(in.bytes(header), weights);
    // A header of 130 means 3 weights in 2 bytes, with the last nibble unused. The count is at
    // most 128, so it fits the caller's 255 places.
    const u32 count = header - kFirstPlainHeader + 1;
    BitReaderMsb nibbles(in.bytes((count + 1) / 2));
    for (u32 i = 0; i < count; ++i)
        weights.put(static_cast<u8>(nibbles.read(4)));
    return !in.overran();
}

} // namespace

bool ZstdLiterals::decodeZstdLiterals(ByteReader& block)
{
    // Only a look at the byte: both paths read the header again from its start.
    const u32 first = loadAt<u8>(block.rest(), 0);
    const auto type = static_cast<LiteralsType>(first & 3);
    const u32 format = first >> 2 & 3;
    if (type == LiteralsType::Raw || type == LiteralsType::Rle)
        return decodePlain(block, format, type == LiteralsType::Rle);
    return decodeCoded(block, format, type == LiteralsType::Compressed);
}

bool ZstdLiterals::decodePlain(ByteReader& block, u32 format, bool repeated)
{
    // The one-byte header lends the format's upper bit to its size.
    const u32 sizeBits = format == 1 ? 12 : format == 3 ? 20 : 5;
    const size_t headerBytes = (sizeBits + 7) / 8;
    BitReaderLsb header(block.bytes(headerBytes));
    // Passes over the type and format: 3 bits in the one-byte header, 4 in the longer ones (16 -
    // 12 and 24 - 20).
    header.skip(headerBytes * 8 - sizeBits);
    const size_t size = header.read(sizeBits);
    // Must come before the assignment, since with Rle a single byte of input can ask for any size.
    if (size > kZstdMaxBlockSize)
        return false;

    if (repeated) {
        literals_.assign(size, block.read<u8>());
    } else {
        const ByteSpan raw = block.bytes(size);
        literals_.assign(raw.begin(), raw.end());
    }
    return !block.overran();
}

bool ZstdLiterals::decodeCoded(ByteReader& block, u32 format, bool bringsTable)
{
    const u32 sizeBits = format < 2 ? 10 : format == 2 ? 14 : 18;
    // Two sizes follow the 4 bits of type and format, making 3, 4 or 5 bytes. The first is the
    // decoded size; the second is the coded size, which includes any weights.
    BitReaderLsb header(block.bytes((4 + 2 * sizeBits) / 8));
    header.skip(4);
    const size_t size = header.read(sizeBits);
    ByteReader in(block.bytes(header.read(sizeBits)));
    if (size > kZstdMaxBlockSize || block.overran() || !(bringsTable ? readZstdHuffmanWeights(in) : tableLog_ != 0))
        return false;
    literals_.resize(size);
    return decodeZstdHuffmanStreams(in, format != 0);
}

/// The last symbol's weight is not stored: it is the one that fills the table.
bool ZstdLiterals::readZstdHuffmanWeights(ByteReader& in)
{
    std::array<u8, kMaxSymbols> weights;
    // One place is held back for the weight that is worked out below.
    DecodeOutput stored({weights.data(), kMaxSymbols - 1});
    if (!readStoredWeights(in, stored))
        return false;

    u32 filled = 0;
    for (const u8 weight : stored.written()) {
        if (weight > kMaxWeight)
            return false;
        // A weight w fills 2^(w-1) entries, and weight 0 none. Stored weights 2 and 1 fill 3, so
        // the table has 4 entries, the gap is 1 and the last weight is 1.
        filled += (1U << weight) / 2;
    }
    if (filled == 0 || filled >= codes_.size())
        return false;
    const u32 tableLog = std::bit_width(filled);
    const u32 gap = (1U << tableLog) - filled;
    weights[stored.position()] = static_cast<u8>(std::bit_width(gap));
    // A single weight can only fill a power of two, so a gap of 3, say, has no answer.
    return std::has_single_bit(gap) && buildHuffmanTable(ByteSpan(weights).first(stored.position() + 1), tableLog);
}

bool ZstdLiterals::buildHuffmanTable(ByteSpan weights, u32 tableLog)
{
    const auto longestCodes = std::ranges::count(weights, 1);
    if (longestCodes < 2 || longestCodes % 2 != 0)
        return false;
    // Low weights, which have the longest codes, come first, and symbols ascend within a weight.
    // Weights 2, 1, 1 give entry 0 to symbol 1 and entry 1 to symbol 2, with 2 bits each, and
    // entries 2 and 3 to symbol 0 with 1 bit.
    auto next = codes_.begin();
    for (u32 weight = 1; weight <= tableLog; ++weight) {
        for (size_t symbol = 0; symbol < weights.size(); ++symbol) {
            if (weights[symbol] == weight)
                next = std::fill_n(next, 1 << (weight - 1), Code{u8(symbol), u8(tableLog + 1 - weight)});
        }
    }
    tableLog_ = tableLog;
    return true;
}

bool ZstdLiterals::decodeZstdHuffmanStreams(ByteReader& in, bool fourStreams)
{
    std::span<u8> output = literals_;
    if (fourStreams) {
        // Ten bytes split into 3, 3, 3 and 1. Five would give a share of 2, and three of those do
        // not fit, so that is refused before the spans are cut.
        const size_t share = (output.size() + 3) / 4;
        if (output.size() < 3 * share)
            return false;
        // Only three sizes are stored; the fourth stream is whatever input remains.
        for (const u16 size : in.read<std::array<u16, 3>>()) {
            if (!decodeStream(in.bytes(size), output.first(share)))
                return false;
            output = output.subspan(share);
        }
    }
    return decodeStream(in.rest(), output);
}

bool ZstdLiterals::decodeStream(ByteSpan stream, std::span<u8> output) const
{
    // The loop does not test for the end of the stream. One that is too short or too long shows
    // only in the final check, after `output` has been written.
    ReverseBitReader in(stream);
    for (u8& byte : output) {
        const Code code = codes_[in.peek(tableLog_)];
        in.skip(code.bits);
        byte = code.symbol;
    }
    return in.exactlyConsumed();
}

} // namespace corvath
