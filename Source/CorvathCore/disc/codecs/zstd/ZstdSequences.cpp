/*
 * Turns the sequences section into output, where each sequence copies some literals and then
 * repeats earlier output from a given offset. decodeZstdSequences reads the count and the mode
 * byte, has chooseTable prepare one FSE table per field, lets execute run the bit stream and
 * finally writes the literals that no sequence took. The active tables and the three repeat
 * offsets outlive a block, so blocks must be decoded in order, with resetFrame called before the
 * first block of each frame.
 */
#include "disc/codecs/zstd/ZstdSequences.h"

namespace corvath {

namespace {

// The tables of RFC 8878.
constexpr s16 kLiteralLengthShares[] = {4, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1,  1,  2,  2,
                                        2, 2, 2, 2, 2, 2, 2, 3, 2, 1, 1, 1, 1, 1, -1, -1, -1, -1};
// The shares add up to 32, or 1 << 5 for the log given in kFields, with each -1 taking one cell.
// There are 29 of them, so the predefined table ends at code 28, though a described one may go up
// to 31.
constexpr s16 kOffsetShares[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 1,  1,  1,  1,  1, 1,
                                 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1};
constexpr s16 kMatchLengthShares[] = {1, 4, 3, 2, 2, 2, 2, 2, 2, 1, 1,  1,  1,  1,  1,  1,  1, 1,
                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  1,  1,  1,  1,  1,  1, 1,
                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1};

/// Each code stands for the lengths that follow those of the code before it.
template <size_t Count>
struct LengthCodes {
    constexpr LengthCodes(u32 shortest, std::array<u8, Count> extraBits) : bits(extraBits)
    {
        // Literal length code 16 starts at 16 and has one extra bit, so it covers 16 and 17, and
        // code 17 starts at 18.
        for (size_t code = 0; code < Count; shortest += 1U << bits[code++])
            baseline[code] = shortest;
    }

    u32 read(u8 code, ReverseBitReader& in) const { return baseline[code] + in.read(bits[code]); }

    std::array<u8, Count> bits;
    std::array<u32, Count> baseline{};
};

constexpr LengthCodes<36> kLiteralLengths(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0,  1,  1,
                                              1, 1, 2, 2, 3, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
constexpr LengthCodes<53> kMatchLengths(3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0,  0,  0, 0,
                                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  1,  1,  1, 1,
                                            2, 2, 3, 3, 4, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});

struct FieldFormat {
    std::span<const s16> predefinedShares;
    u32 predefinedLog;
    u32 maxSymbol;
    u32 maxAccuracyLog;
};

// Indexed by ZstdSequences::Field, so the order must match that enum.
constexpr FieldFormat kFields[] = {
    {kLiteralLengthShares, 6, 35, 9}, {kOffsetShares, 5, 31, 8}, {kMatchLengthShares, 6, 52, 9}};

enum class TableMode : u32 { Predefined, Rle, Described, Repeat };

size_t readLongSequenceCount(u8 first, ByteReader& block)
{
    // The two-byte form ends at (126 << 8) + 255 = 32511, and the three-byte form goes on from
    // 0x7F00 = 32512.
    return first == 255 ? block.read<u16>() + 0x7F00 : ((first - 128) << 8) + block.read<u8>();
}

} // namespace

ZstdSequences::ZstdSequences()
{
    for (size_t field = 0; field < FieldCount; ++field)
        buildFseTable(predefined_[field], kFields[field].predefinedShares, kFields[field].predefinedLog);
}

void ZstdSequences::resetFrame()
{
    // The active tables keep their contents, but chooseTable refuses to repeat one until a block
    // of the new frame has set it.
    repeatable_ = {};
    repeatOffsets_ = {1, 4, 8};
}

bool ZstdSequences::decodeZstdSequences(ByteReader& block, ByteSpan literals, DecodeOutput& out)
{
    const u8 first = block.read<u8>();
    if (first == 0)
        return !block.overran() && block.atEnd() && out.put(literals);
    const size_t count = first < 128 ? first : readLongSequenceCount(first, block);
    const u32 modes = block.read<u8>();

    ByteReader literalsLeft(literals);
    // The table descriptions lie in the block in this order, and each call leaves the reader where
    // the next one starts. The two lowest mode bits are reserved and must be 0. A long form that
    // spells a count of 0 is rejected too.
    return count > 0 && (modes & 3) == 0 && chooseTable(LiteralLength, modes >> 6, block) &&
           chooseTable(Offset, modes >> 4 & 3, block) && chooseTable(MatchLength, modes >> 2 & 3, block) &&
           execute(block.rest(), count, literalsLeft, out) && out.put(literalsLeft.rest());
}

bool ZstdSequences::chooseTable(Field field, u32 mode, ByteReader& block)
{
    const FieldFormat& format = kFields[field];
    FseTable& table = active_[field];
    bool& usable = repeatable_[field];
    switch (static_cast<TableMode>(mode)) {
    case TableMode::Predefined:
        table = predefined_[field];
        usable = true;
        break;
    case TableMode::Rle:
        setFseRle(table, block.read<u8>());
        // A symbol later indexes the baselines of LengthCodes or serves as a shift count, so one
        // above the limit must not get through.
        usable = table.entries[0].symbol <= format.maxSymbol;
        break;
    case TableMode::Described:
        usable = readFseTableDescription(table, block, format.maxSymbol, format.maxAccuracyLog);
        break;
    case TableMode::Repeat: break;
    }
    return usable;
}

bool ZstdSequences::execute(ByteSpan stream, size_t count, ByteReader& literals, DecodeOutput& out)
{
    ReverseBitReader in(stream);
    FseState literalLengths(active_[LiteralLength], in);
    FseState offsets(active_[Offset], in);
    FseState matchLengths(active_[MatchLength], in);
    while (count-- > 0) {
        // The stream holds the extra bits in the order offset, match length, literal length, but
        // the state updates below in another, so none of these reads may be swapped.
        const u32 offsetValue = (1U << offsets.symbol()) + in.read(offsets.symbol());
        const u32 matchLength = kMatchLengths.read(matchLengths.symbol(), in);
        const u32 literalLength = kLiteralLengths.read(literalLengths.symbol(), in);
        // No state update follows the last sequence. Reading one would take bits that the stream
        // does not have, and the final check would fail.
        if (count > 0) {
            literalLengths.advance(in);
            matchLengths.advance(in);
            offsets.advance(in);
        }
        if (!out.put(literals.bytes(literalLength)) || literals.overran() ||
            !out.copyMatch(resolveOffset(offsetValue, literalLength == 0), matchLength))
            return false;
    }
    return in.exactlyConsumed();
}

/// The lowest values name the repeat offsets. Without literals the latest cannot be meant, so they name one further.
u32 ZstdSequences::resolveOffset(u32 offsetValue, bool withoutLiterals)
{
    constexpr u32 kRepeats = 3;
    // From {1, 4, 8}, value 2 after literals gives index 1, so the offset is 4 and the list
    // becomes {4, 1, 8}. Value 5 means the new offset 2 and gives {2, 1, 4}. Value 3 without
    // literals gives index 3, which means the latest offset less one.
    const u32 index = offsetValue - 1 + withoutLiterals;
    const u32 offset = offsetValue > kRepeats ? offsetValue - kRepeats
                       : index < kRepeats     ? repeatOffsets_[index]
                                              : repeatOffsets_[0] - 1;
    // Only the entries before the one used move down, so a repeated offset moves to the front
    // without being listed twice.
    for (u32 i = std::min(index, kRepeats - 1); i > 0; --i)
        repeatOffsets_[i] = repeatOffsets_[i - 1];
    return repeatOffsets_[0] = offset;
}

} // namespace corvath
