#include "disc/image/CdSectorEcc.h"

#include "disc/image/CheckCodeFolding.h"

#include <algorithm>
#include <cstring>

namespace corvath {

namespace {

// The protected bytes, from the header on, are a matrix. P checks its columns and is itself two more rows; Q
// checks the diagonals of all that, which step by one row and one 16-bit word.
constexpr size_t kHeaderBytes = 4;
constexpr size_t kColumns = 86;
constexpr size_t kDataRows = 24;
constexpr size_t kRows = kDataRows + 2;
constexpr size_t kDiagonals = 2 * kRows;

/// In GF(2^8) with the polynomial 0x11D.
constexpr u8 timesTwo(u8 value)
{
    return static_cast<u8>(value << 1 ^ (value & 0x80 ? 0x1D : 0));
}

/// Table k gives a byte's effect on the code once k more bytes have followed it, so that sixteen bytes are taken
/// in one step: every sector's code is checked as it is read, and a disc export reads them all.
constexpr auto kCheckCodeTables = [] {
    std::array<std::array<u32, 256>, 16> tables{};
    for (u32 byte = 0; byte < 256; ++byte) {
        u32 code = byte;
        for (int bit = 0; bit < 8; ++bit)
            code = code >> 1 ^ (code & 1 ? 0xD8018001 : 0);
        tables[0][byte] = code;
    }
    for (size_t k = 1; k < tables.size(); ++k)
        for (u32 byte = 0; byte < 256; ++byte)
            tables[k][byte] = tables[k - 1][byte] >> 8 ^ tables[0][tables[k - 1][byte] & 0xFF];
    return tables;
}();

u32 littleEndianAt(const u8* bytes)
{
    return u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
}

/// Where each kind of sector keeps its code, and the bytes that the code covers: from the start, or from the
/// subheader in Mode 2.
constexpr size_t kMode1CodeOffset = kMode1DataOffset + kSectorDataSize;
constexpr size_t kForm1CodeOffset = kMode2DataOffset + kSectorDataSize;
constexpr size_t kForm2CodeOffset = kMode2DataOffset + kForm2DataSize;

constexpr auto kDividedByThree = [] {
    std::array<u8, 256> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i ^ timesTwo(static_cast<u8>(i))] = static_cast<u8>(i);
    return table;
}();

/// The two parity bytes of each of `count` sequences from its sum and its weighted sum, which doubles before each
/// byte is added: every sequence's first parity byte, then every second.
void writeParityBytes(const u8* sum, const u8* weighted, size_t count, u8* to)
{
    for (size_t i = 0; i < count; ++i) {
        to[i] = kDividedByThree[timesTwo(weighted[i]) ^ sum[i]];
        to[count + i] = to[i] ^ sum[i];
    }
}

/// The parity of `Count` byte sequences at once, in rows padded to a length that the compiler vectorises.
template <size_t Count>
class Parity {
public:
    using Row = std::array<u8, (Count + 15) / 16 * 16>;

    /// The next byte of each sequence.
    void add(const Row& row)
    {
        for (size_t i = 0; i < row.size(); ++i) {
            sum_[i] ^= row[i];
            weighted_[i] = timesTwo(weighted_[i] ^ row[i]);
        }
    }

    void write(u8* to) const { writeParityBytes(sum_.data(), weighted_.data(), Count, to); }

private:
    Row sum_{};
    Row weighted_{};
};

void writeColumnParity(u8* matrix)
{
    Parity<kColumns> parity;
    Parity<kColumns>::Row row{};
    for (size_t y = 0; y < kDataRows; ++y) {
        std::memcpy(row.data(), matrix + y * kColumns, kColumns);
        parity.add(row);
    }
    parity.write(matrix + kDataRows * kColumns);
}

/// Powers of two in GF(2^8), twice over so that two logarithms can be added without reducing them.
constexpr auto kPowersOfTwo = [] {
    std::array<u8, 2 * 255> table{};
    u8 power = 1;
    for (size_t i = 0; i < table.size(); ++i, power = timesTwo(power))
        table[i] = power;
    return table;
}();

constexpr auto kLogarithms = [] {
    std::array<u8, 256> table{};
    for (u8 i = 0; i < 255; ++i)
        table[kPowersOfTwo[i]] = i;
    return table;
}();

/// `value` times 2 to the power `exponent`, which is below 255.
constexpr u8 timesPowerOfTwo(u8 value, size_t exponent)
{
    return value == 0 ? 0 : kPowersOfTwo[kLogarithms[value] + exponent];
}

// Q's diagonals are taken a row at a time, so that no column is gathered from the matrix. Word k of row y is word k
// of diagonal (y - k) mod 26, where it is weighted by 2^(43 - k). The rows are laid along a line, each word at
// k - y + 25, so that every word at one place of the line lies on one diagonal: each row starts a word to the left
// of the one before. There the weight is 2^(25 - y) for the row, which Horner's rule gives by doubling the line
// before each row, times 2^(43 - place) for the place, given once at the end.
constexpr size_t kWordsOnADiagonal = kColumns / 2;
constexpr size_t kLinePlaces = kWordsOnADiagonal + kRows - 1;
constexpr size_t kVector = 16;
using Line = std::array<u8, (2 * kLinePlaces + kVector - 1) / kVector * kVector>;

/// All ones at the bytes of a row, from `kVector` on, and zeros for a vector's width before and after.
constexpr auto kRowMask = [] {
    std::array<u8, kVector + kColumns + kVector> mask{};
    std::fill_n(mask.begin() + kVector, kColumns, 0xFF);
    return mask;
}();

/// Adds the row that starts `start` bytes along the line to the line and, doubled first, to the weighted line. The
/// row is read in whole vectors from where the line's vectors fall on it, up to 14 bytes on either side of it, and
/// those bytes are masked off.
void addRowToLine(const u8* row, size_t start, Line& sum, Line& weighted)
{
    for (size_t i = 0; i < weighted.size(); ++i)
        weighted[i] = timesTwo(weighted[i]);
    const size_t end = (start + kColumns + kVector - 1) / kVector * kVector;
    for (size_t at = start / kVector * kVector; at < end; at += kVector) {
        const u8* const from = row + at - start;
        const u8* const mask = kRowMask.data() + kVector + at - start;
        for (size_t i = 0; i < kVector; ++i) {
            const u8 byte = from[i] & mask[i];
            sum[at + i] ^= byte;
            weighted[at + i] ^= byte;
        }
    }
}

void writeDiagonalParity(std::span<u8, kRawSectorSize> sector)
{
    u8* const matrix = sector.data() + kSectorSync.size();
    alignas(kVector) Line sum{};
    alignas(kVector) Line weighted{};
    for (size_t y = 0; y < kRows; ++y)
        addRowToLine(matrix + y * kColumns, 2 * (kRows - 1 - y), sum, weighted);

    std::array<u8, kDiagonals> diagonalSums{};
    std::array<u8, kDiagonals> diagonalWeights{};
    // The places of the line go round the diagonals from the last down, and round again.
    for (size_t place = 0; place < kLinePlaces;) {
        for (size_t diagonal = kRows; diagonal-- > 0 && place < kLinePlaces; ++place) {
            const size_t exponent =
                place <= kWordsOnADiagonal ? kWordsOnADiagonal - place : kWordsOnADiagonal + 255 - place;
            for (size_t byte = 0; byte < 2; ++byte) {
                diagonalSums[2 * diagonal + byte] ^= sum[2 * place + byte];
                diagonalWeights[2 * diagonal + byte] ^= timesPowerOfTwo(weighted[2 * place + byte], exponent);
            }
        }
    }
    writeParityBytes(diagonalSums.data(), diagonalWeights.data(), kDiagonals, matrix + kRows * kColumns);
}

} // namespace

void rebuildCdSectorEcc(std::span<u8, kRawSectorSize> sector)
{
    u8* const matrix = std::copy(kSectorSync.begin(), kSectorSync.end(), sector.data());
    std::array<u8, kHeaderBytes> header;
    std::copy_n(matrix, kHeaderBytes, header.begin());
    if (sector[kSectorModeOffset] == 2)
        std::fill_n(matrix, kHeaderBytes, 0);
    writeColumnParity(matrix);
    writeDiagonalParity(sector);
    std::ranges::copy(header, matrix);
}

namespace {

/// The code of what came before, carried on over `bytes`.
u32 continueCheckCode(u32 code, ByteSpan bytes)
{
    const auto& t = kCheckCodeTables;
    size_t at = 0;
    for (; at + 16 <= bytes.size(); at += 16) {
        const u32 a = code ^ littleEndianAt(&bytes[at]);
        const u32 b = littleEndianAt(&bytes[at + 4]);
        const u32 c = littleEndianAt(&bytes[at + 8]);
        const u32 d = littleEndianAt(&bytes[at + 12]);
        code = t[15][a & 0xFF] ^ t[14][a >> 8 & 0xFF] ^ t[13][a >> 16 & 0xFF] ^ t[12][a >> 24] ^ t[11][b & 0xFF] ^
               t[10][b >> 8 & 0xFF] ^ t[9][b >> 16 & 0xFF] ^ t[8][b >> 24] ^ t[7][c & 0xFF] ^ t[6][c >> 8 & 0xFF] ^
               t[5][c >> 16 & 0xFF] ^ t[4][c >> 24] ^ t[3][d & 0xFF] ^ t[2][d >> 8 & 0xFF] ^ t[1][d >> 16 & 0xFF] ^
               t[0][d >> 24];
    }
    for (; at < bytes.size(); ++at)
        code = code >> 8 ^ t[0][(code ^ bytes[at]) & 0xFF];
    return code;
}

} // namespace

u32 cdSectorCheckCode(ByteSpan bytes)
{
    const size_t blocks = bytes.size() / 16 * 16;
    if (const std::optional<std::array<u8, 16>> folded = foldCheckCodeBlocks(bytes.first(blocks)))
        return continueCheckCode(continueCheckCode(0, *folded), bytes.subspan(blocks));
    return continueCheckCode(0, bytes);
}

bool cdSectorChecksOut(std::span<const u8, kRawSectorSize> sector)
{
    const auto storedAt = [&](size_t offset) {
        return u32(sector[offset]) | u32(sector[offset + 1]) << 8 | u32(sector[offset + 2]) << 16 |
               u32(sector[offset + 3]) << 24;
    };
    const u8 mode = sector[kSectorModeOffset];
    if (mode == 1)
        return cdSectorCheckCode(sector.first(kMode1CodeOffset)) == storedAt(kMode1CodeOffset);
    if (mode != 2)
        return true;
    const auto submode = Flags<Submode>::fromBits(sector[kSubheaderOffset + 2]);
    const size_t codeOffset = submode.has(Submode::Form2) ? kForm2CodeOffset : kForm1CodeOffset;
    const u32 stored = storedAt(codeOffset);
    if (stored == 0 && submode.has(Submode::Form2))
        return true;
    return cdSectorCheckCode(sector.subspan(kSubheaderOffset, codeOffset - kSubheaderOffset)) == stored;
}

} // namespace corvath
