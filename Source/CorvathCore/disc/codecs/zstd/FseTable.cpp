/*
 * Builds the tables that FseState walks, from given counts or from a bit-packed description that
 * is first turned into counts. Both ways end in buildFseTable, which shares out the entries among
 * the symbols and then works out each entry's bits and baseline. After a failure the table may be
 * half written.
 */
#include "disc/codecs/zstd/FseTable.h"

#include <cstdlib>

namespace corvath {

namespace {

constexpr size_t kMaxSymbols = 256;
constexpr s16 kLessThanOne = -1;

/// A value from 0 to `highest`, of which the low ones are sent with one bit less.
u32 readBounded(BitReaderLsb& in, u32 highest)
{
    // With `highest` 9, `bits` is 4 and `shortValues` is 6, so 0 to 5 take three bits. Low bits of
    // 6 or 7 need a fourth: 6 and 7 stay, 14 and 15 become 8 and 9.
    const u32 bits = std::bit_width(highest);
    const u32 shortValues = (1U << bits) - 1 - highest;
    if (in.peek(bits - 1) < shortValues)
        return in.read(bits - 1);
    const u32 value = in.read(bits);
    return value >> (bits - 1) ? value - shortValues : value;
}

size_t readZeroRun(BitReaderLsb& in)
{
    size_t zeros = 0;
    for (u32 field = 3; field == 3; zeros += field)
        field = in.read(2);
    return zeros;
}

} // namespace

bool buildFseTable(FseTable& table, std::span<const s16> counts, u32 accuracyLog)
{
    const u32 size = 1U << accuracyLog;
    std::array<u16, kMaxSymbols> running;
    u32 total = 0;
    for (size_t symbol = 0; symbol < counts.size(); ++symbol)
        total += running[symbol] = static_cast<u16>(std::abs(counts[symbol]));
    if (total != size)
        return false;

    u32 spreadEnd = size;
    for (size_t symbol = 0; symbol < counts.size(); ++symbol) {
        if (counts[symbol] == kLessThanOne)
            table.entries[--spreadEnd].symbol = static_cast<u8>(symbol);
    }
    // From size 32 up the step is odd, so it meets every entry once before it returns to 0.
    u32 position = 0;
    for (size_t symbol = 0; symbol < counts.size(); ++symbol) {
        for (s16 placed = 0; placed < counts[symbol]; ++placed) {
            table.entries[position].symbol = static_cast<u8>(symbol);
            do
                position = (position + size / 2 + size / 8 + 3) % size;
            while (position >= spreadEnd);
        }
    }

    table.accuracyLog = accuracyLog;
    for (FseTable::Entry& entry : std::span(table.entries).first(size)) {
        // In a table of 32, a symbol with 3 entries counts 3, 4, 5: it reads 4 bits from baseline
        // 16, then 3 bits from 0 and from 8, which together cover all 32 states.
        const u32 count = running[entry.symbol]++;
        entry.bits = static_cast<u8>(accuracyLog + 1 - std::bit_width(count));
        entry.baseline = static_cast<u16>((count << entry.bits) - size);
    }
    return position == 0;
}

bool readFseTableDescription(FseTable& table, ByteReader& in, u32 maxSymbol, u32 maxAccuracyLog)
{
    BitReaderLsb bits(in.rest());
    const u32 accuracyLog = bits.read(4) + 5;
    if (accuracyLog > maxAccuracyLog)
        return false;

    std::array<s16, kMaxSymbols> counts{};
    size_t symbols = 0;
    for (u32 left = 1U << accuracyLog; left > 0;) {
        if (symbols > maxSymbol)
            return false;
        const s16 count = static_cast<s16>(readBounded(bits, left + 1) - 1);
        counts[symbols++] = count;
        left -= std::abs(count);
        // A zero count leaves `left` above 0, so the loop tests `symbols` again before using it as
        // an index.
        if (count == 0)
            symbols += readZeroRun(bits);
    }
    in.skip(bits.bytesUsed());
    return !in.overran() && buildFseTable(table, std::span(counts).first(symbols), accuracyLog);
}

void setFseRle(FseTable& table, u8 symbol)
{
    table.accuracyLog = 0;
    table.entries[0] = {0, symbol, 0};
}

} // namespace corvath
