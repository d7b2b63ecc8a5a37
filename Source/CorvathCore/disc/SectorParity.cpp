#include "disc/SectorParity.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr size_t kHeaderOffset = kSectorSync.size();
constexpr size_t kHeaderSize = 4;

/// The covered bytes are rows of 43 words. P protects their columns; Q the diagonals, which take in P's two rows.
constexpr size_t kRowBytes = 86;
constexpr size_t kDataRows = 24;
constexpr size_t kAllRows = 26;
constexpr size_t kDiagonals = 2 * kAllRows;

/// In GF(256) with the polynomial 0x11D.
constexpr u8 timesTwo(u8 value)
{
    return static_cast<u8>(value << 1 ^ (value & 0x80 ? 0x1D : 0));
}

constexpr std::array<u8, 256> kDividedByThree = [] {
    std::array<u8, 256> table{};
    for (int value = 0; value < 256; ++value)
        table[timesTwo(value) ^ value] = value;
    return table;
}();

/// Many code words side by side, so that the compiler can work on a row of them at once.
template <size_t Count>
class ParityRows {
public:
    void add(const u8* row)
    {
        for (size_t i = 0; i < Count; ++i) {
            weighted_[i] = timesTwo(weighted_[i] ^ row[i]);
            sum_[i] ^= row[i];
        }
    }

    void write(u8* parity) const
    {
        for (size_t i = 0; i < Count; ++i) {
            parity[i] = kDividedByThree[timesTwo(weighted_[i]) ^ sum_[i]];
            parity[Count + i] = parity[i] ^ sum_[i];
        }
    }

private:
    std::array<u8, Count> weighted_{};
    std::array<u8, Count> sum_{};
};

void writeColumnParity(u8* covered)
{
    ParityRows<kRowBytes> columns;
    for (size_t row = 0; row < kDataRows; ++row)
        columns.add(covered + row * kRowBytes);
    columns.write(covered + kDataRows * kRowBytes);
}

void writeDiagonalParity(u8* covered)
{
    ParityRows<kDiagonals> diagonals;
    for (size_t word = 0; word < kRowBytes / 2; ++word) {
        std::array<u8, 2 * kDiagonals> columnTwice;
        for (size_t row = 0; row < kAllRows; ++row)
            std::copy_n(covered + row * kRowBytes + 2 * word, 2, &columnTwice[2 * row]);
        std::copy_n(columnTwice.begin(), kDiagonals, columnTwice.begin() + kDiagonals);
        diagonals.add(&columnTwice[2 * (word % kAllRows)]);
    }
    diagonals.write(covered + kAllRows * kRowBytes);
}

} // namespace

void writeSectorParity(std::span<u8, kRawSectorSize> sector)
{
    u8* covered = &sector[kHeaderOffset];
    std::array<u8, kHeaderSize> header;
    std::copy_n(covered, kHeaderSize, header.begin());
    if (sector[kSectorModeOffset] == 2)
        std::fill_n(covered, kHeaderSize, 0);
    writeColumnParity(covered);
    writeDiagonalParity(covered);
    std::ranges::copy(header, covered);
}

} // namespace corvath
