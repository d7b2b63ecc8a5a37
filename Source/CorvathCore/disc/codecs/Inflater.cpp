/*
 * Inflates one hunk block by block, with a single output for all of them, so that a match can
 * reach back into earlier blocks. Each block either copies stored bytes or decodes symbols with a
 * pair of tables: the fixed pair made once by the constructor, or the dynamic pair that each such
 * block overwrites. Symbols go through a fast loop while enough input can be loaded, then through
 * one that checks for the input's end. Any failure ends the hunk, and the output may by then be
 * partly written.
 */
#include "disc/codecs/Inflater.h"

#include "base/ByteReader.h"
#include "disc/codecs/BitReaders.h"
#include "disc/codecs/DecodeOutput.h"

namespace corvath {

namespace {

// Above every real symbol, so the range checks on symbols catch it. Packed, its length bits are 0
// and no input is taken for it.
constexpr u32 kInvalidSymbol = 0xFFFF;
constexpr u32 kEndOfBlock = 256;
constexpr u32 kFirstLengthSymbol = 257;

// Symbol 265 is entry 8: base 11 and one extra bit, so a length of 11 or 12.
constexpr u16 kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr u8 kLengthBits[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr u16 kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr u8 kDistanceBits[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr u8 kCodeLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// These are 286 and 30, fewer than the 288 and 32 codes of the fixed tables, so decoded symbols
// must be checked before they index the bases.
constexpr size_t kMaxLiteralSymbols = kFirstLengthSymbol + std::size(kLengthBase);
constexpr size_t kMaxDistanceSymbols = std::size(kDistanceBase);

/// A set of codes must be complete, unless it is empty or a single code of one bit.
bool isUsableCodeSet(const InflateTable& table)
{
    // The codes still free at each length: doubled for each further bit, less those used. Lengths
    // 1, 2, 2 leave 1, then 0, which is complete; below 0 there are more codes than bits can tell
    // apart.
    s32 left = 1;
    u32 total = 0;
    for (u32 length = 1; length <= InflateTable::kLongestCode; ++length) {
        left = 2 * left - table.countOfLength[length];
        total += table.countOfLength[length];
        if (left < 0)
            return false;
    }
    return left == 0 || total == 0 || (total == 1 && table.countOfLength[1] == 1);
}

// Codes are numbered with their first bit highest, but the reader gives the first bit lowest: 110
// is looked up as 011.
u32 reverseBits(u32 code, u32 length)
{
    u32 reversed = 0;
    for (; length > 0; --length, code >>= 1)
        reversed = reversed << 1 | (code & 1);
    return reversed;
}

// Needs lengths of at most 15 for at most 288 symbols. When it fails, the counts are new but the
// other arrays are not, so the table must not be used.
bool buildInflateTable(InflateTable& table, ByteSpan lengths)
{
    table.countOfLength = {};
    for (const u8 length : lengths)
        ++table.countOfLength[length];
    // Unused symbols must not count, as the sums for the first codes and sorted positions below
    // start from this entry.
    table.countOfLength[0] = 0;
    if (!isUsableCodeSet(table))
        return false;

    std::array<u32, InflateTable::kLongestCode + 1> nextCode{};
    std::array<u32, InflateTable::kLongestCode + 1> nextSorted{};
    for (u32 length = 1; length <= InflateTable::kLongestCode; ++length) {
        nextCode[length] = (nextCode[length - 1] + table.countOfLength[length - 1]) << 1;
        nextSorted[length] = nextSorted[length - 1] + table.countOfLength[length - 1];
    }
    table.fast = {};
    for (u32 symbol = 0; symbol < lengths.size(); ++symbol) {
        const u32 length = lengths[symbol];
        if (length == 0)
            continue;
        table.sortedSymbols[nextSorted[length]++] = static_cast<u16>(symbol);
        if (length > InflateTable::kFastBits)
            continue;
        // The bits above a short code can be anything, so its entry repeats at each step of
        // 2^length: a 7-bit code fills 8 of the 1024.
        for (u32 at = reverseBits(nextCode[length]++, length); at < table.fast.size(); at += 1 << length)
            table.fast[at] = static_cast<u16>(symbol << 4 | length);
    }
    return true;
}

/// Walks the canonical code one bit at a time. The answer is packed like a fast entry.
u32 decodeInflateSlow(const InflateTable& table, u32 bits)
{
    u32 rank = 0;
    u32 sorted = 0;
    for (u32 length = 1; length <= InflateTable::kLongestCode; ++length, bits >>= 1) {
        rank = rank << 1 | (bits & 1);
        const u32 count = table.countOfLength[length];
        if (rank < count)
            return table.sortedSymbols[sorted + rank] << 4 | length;
        // Ranks count from the first code of the current length. Taking off this length's codes
        // before the next doubling keeps that so. With lengths 1, 2, 2, the bits 1, 0 give rank 1,
        // less 1 is 0, then rank 0 of length 2.
        rank -= count;
        sorted += count;
    }
    return kInvalidSymbol << 4;
}

inline u32 decodeSymbol(const InflateTable& table, BitReaderLsb& in)
{
    const u32 bits = in.peek(InflateTable::kLongestCode);
    u32 entry = table.fast[bits % table.fast.size()];
    if (entry == 0) [[unlikely]]
        entry = decodeInflateSlow(table, bits);
    in.skip(entry & 0xF);
    return entry >> 4;
}

/// A block's bits for its inner loop.
class InflateBits : public WordBitBuffer<std::endian::little> {
public:
    /// Enough for a length with its extra bits and a distance with its own.
    static constexpr u32 kForAMatch = 15 + 5 + 15 + 13;

    using WordBitBuffer::WordBitBuffer;

    // Does not check that the bits are there: the caller must have loaded `kForAMatch` of them
    // before the symbol began.
    u32 read(u32 bits)
    {
        const u32 value = static_cast<u32>(buffer() & ((u64{1} << bits) - 1));
        take(bits);
        return value;
    }

    u32 decodeSymbol(const InflateTable& table)
    {
        const u32 bits = static_cast<u32>(buffer() & ((1U << InflateTable::kLongestCode) - 1));
        u32 entry = table.fast[bits % table.fast.size()];
        if (entry == 0) [[unlikely]]
            entry = decodeInflateSlow(table, bits);
        take(entry & 0xF);
        return entry >> 4;
    }
};

enum class BlockProgress { Ended, Failed, NearInputEnd };

/// The symbols of a block for as long as a whole match's bits can be loaded at once.
BlockProgress inflateSymbolsFast(BitReaderLsb& input, DecodeOutput& out, const InflateTable& literals,
                                 const InflateTable& distances)
{
    InflateBits in(input);
    if (in.count() == 0)
        return BlockProgress::NearInputEnd;
    BlockProgress progress = BlockProgress::NearInputEnd;
    while (true) {
        // Tested only between symbols, so that the loop never stops halfway through a match and
        // the slower one can take over at a symbol's start.
        if (in.count() < InflateBits::kForAMatch) {
            if (!in.canRefill())
                break;
            in.refill();
        }
        const u32 symbol = in.decodeSymbol(literals);
        if (symbol < kEndOfBlock) {
            if (!out.put(static_cast<u8>(symbol))) {
                progress = BlockProgress::Failed;
                break;
            }
            continue;
        }
        if (symbol == kEndOfBlock) {
            progress = BlockProgress::Ended;
            break;
        }
        if (symbol >= kMaxLiteralSymbols) {
            progress = BlockProgress::Failed;
            break;
        }
        const u32 length = kLengthBase[symbol - kFirstLengthSymbol] + in.read(kLengthBits[symbol - kFirstLengthSymbol]);
        const u32 distance = in.decodeSymbol(distances);
        // The range check must come first, as it guards both table reads. Distance symbol 5 has
        // base 7 and one extra bit, so it gives 7 or 8.
        if (distance >= kMaxDistanceSymbols ||
            !out.copyMatch(kDistanceBase[distance] + in.read(kDistanceBits[distance]), length)) {
            progress = BlockProgress::Failed;
            break;
        }
    }
    input.seek(in.position());
    return progress;
}

/// Flattened, so that the reader and the output stay in registers.
[[gnu::flatten]] bool inflateBlockData(BitReaderLsb& input, DecodeOutput& output, const InflateTable& literals,
                                       const InflateTable& distances)
{
    // Works on a copy, which is stored back only on success. After `NearInputEnd` it already holds
    // what the fast loop wrote, and `input` has been moved to match.
    DecodeOutput out = output;
    switch (inflateSymbolsFast(input, out, literals, distances)) {
    case BlockProgress::Ended: output = out; return true;
    case BlockProgress::Failed: return false;
    case BlockProgress::NearInputEnd: break;
    }
    BitReaderLsb in = input;
    for (u32 symbol = decodeSymbol(literals, in); symbol != kEndOfBlock; symbol = decodeSymbol(literals, in)) {
        if (symbol < kEndOfBlock) {
            if (!out.put(static_cast<u8>(symbol)))
                return false;
            continue;
        }
        if (symbol >= kMaxLiteralSymbols)
            return false;
        const u32 length = kLengthBase[symbol - kFirstLengthSymbol] + in.read(kLengthBits[symbol - kFirstLengthSymbol]);
        const u32 distance = decodeSymbol(distances, in);
        if (distance >= kMaxDistanceSymbols ||
            !out.copyMatch(kDistanceBase[distance] + in.read(kDistanceBits[distance]), length) || in.overran())
            return false;
    }
    input = in;
    output = out;
    return true;
}

bool copyStoredBlock(ByteSpan input, BitReaderLsb& in, DecodeOutput& out)
{
    in.alignToByte();
    const u32 length = in.read(16);
    const u32 complement = in.read(16);
    // Taken after the two length fields and before the skip, so it is where the stored bytes
    // begin.
    const size_t start = in.bytesUsed();
    in.skip(length * 8);
    // The length is checked against its complement, as 0x0005 against 0xFFFA, and then against the
    // input before `subspan` relies on it.
    return (length ^ complement) == 0xFFFF && spanHolds(input, start, length) && out.put(input.subspan(start, length));
}

// Literal and distance lengths are read as one sequence, so a repeat may run from the first into
// the second. Symbol 16 repeats the last length 3 to 6 times, and so cannot come first.
bool readCodeLengths(BitReaderLsb& in, const InflateTable& code, std::span<u8> lengths)
{
    DecodeOutput out(lengths);
    bool sound = true;
    while (sound && !out.full()) {
        switch (const u32 symbol = decodeSymbol(code, in)) {
        case 16: sound = out.position() > 0 && out.fill(out.back(1), 3 + in.read(2)); break;
        case 17: sound = out.fill(0, 3 + in.read(3)); break;
        case 18: sound = out.fill(0, 11 + in.read(7)); break;
        // Without the check, the cast would turn the invalid symbol into a length of 255, past the
        // end of `countOfLength`.
        default: sound = symbol != kInvalidSymbol && out.put(static_cast<u8>(symbol)); break;
        }
    }
    return sound;
}

bool readDynamicTables(Inflater& inflater, BitReaderLsb& in)
{
    const size_t literalCount = in.read(5) + kFirstLengthSymbol;
    const size_t distanceCount = in.read(5) + 1;
    const size_t codeLengthCount = in.read(4) + 4;
    if (literalCount > kMaxLiteralSymbols || distanceCount > kMaxDistanceSymbols)
        return false;

    std::array<u8, std::size(kCodeLengthOrder)> codeLengths{};
    // Lengths that are not sent stay 0. With the fewest, 4, only symbols 16, 17, 18 and 0 can have
    // codes.
    for (size_t i = 0; i < codeLengthCount; ++i)
        codeLengths[kCodeLengthOrder[i]] = static_cast<u8>(in.read(3));
    InflateTable code;
    std::array<u8, kMaxLiteralSymbols + kMaxDistanceSymbols> storage{};
    const std::span<u8> lengths = std::span(storage).first(literalCount + distanceCount);
    // The order matters: the lengths are read with the table just built, and a block without an
    // end code is refused before the dynamic tables are touched.
    return buildInflateTable(code, codeLengths) && readCodeLengths(in, code, lengths) && lengths[kEndOfBlock] != 0 &&
           !in.overran() && buildInflateTable(inflater.dynamicLiterals, lengths.first(literalCount)) &&
           buildInflateTable(inflater.dynamicDistances, lengths.last(distanceCount));
}

bool inflateBlock(Inflater& inflater, ByteSpan input, BitReaderLsb& in, DecodeOutput& out)
{
    switch (in.read(2)) {
    case 0: return copyStoredBlock(input, in, out);
    case 1: return inflateBlockData(in, out, inflater.fixedLiterals, inflater.fixedDistances);
    case 2:
        return readDynamicTables(inflater, in) &&
               inflateBlockData(in, out, inflater.dynamicLiterals, inflater.dynamicDistances);
    default: return false;
    }
}

} // namespace

Inflater::Inflater()
{
    std::array<u8, 288> lengths;
    // All 288 lengths are needed, though the last two symbols are refused when decoded: without
    // them the set would be incomplete and the table not built. The same holds for the 32
    // distances.
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol)
        lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    buildInflateTable(fixedLiterals, lengths);
    lengths.fill(5);
    buildInflateTable(fixedDistances, ByteSpan(lengths).first(32));
}

bool inflateHunk(Inflater& inflater, ByteSpan input, std::span<u8> output)
{
    BitReaderLsb in(input);
    DecodeOutput out(output);
    for (bool last = false; !last;) {
        last = in.read(1);
        // The check after each block also covers literals, which the slower loop does not check
        // one by one.
        if (!inflateBlock(inflater, input, in, out) || in.overran())
            return false;
    }
    return out.full();
}

} // namespace corvath
