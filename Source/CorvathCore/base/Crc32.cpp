/*
 * Computes the checksum eight bytes a step from tables built at compile time, then takes the last
 * 0 to 7 bytes singly through table 0.
 */
#include "base/Crc32.h"

#include "base/ByteReader.h"

#include <array>

namespace corvath {

namespace {

constexpr u32 kReflectedPolynomial = 0xEDB88320;
constexpr size_t kSlices = 8;

/// Table n gives the effect of a byte that n more bytes follow.
constexpr auto kTables = [] {
    std::array<std::array<u32, 256>, kSlices> tables{};
    for (u32 byte = 0; byte < 256; ++byte) {
        u32 crc = byte;
        // `crc` carries over from one table to the next, so each table is the one before it
        // advanced by a further zero byte.
        for (auto& table : tables) {
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (crc & 1 ? kReflectedPolynomial : 0);
            table[byte] = crc;
        }
    }
    return tables;
}();

} // namespace

u32 crc32(ByteSpan bytes, u32 previous)
{
    // Undoes the inversion of the earlier result; a `previous` of 0 starts from all ones.
    u32 crc = ~previous;
    for (; bytes.size() >= kSlices; bytes = bytes.subspan(kSlices)) {
        const u64 eight = loadAt<u64>(bytes, 0) ^ crc;
        crc = 0;
#pragma GCC unroll 8
        // The first byte has seven behind it, so it uses table 7, and the last uses table 0.
        for (size_t i = 0; i < kSlices; ++i)
            crc ^= kTables[kSlices - 1 - i][static_cast<u8>(eight >> (8 * i))];
    }
    for (const u8 byte : bytes)
        crc = (crc >> 8) ^ kTables[0][static_cast<u8>(crc ^ byte)];
    return ~crc;
}

u32 crc32Words(std::span<const u16> words, u32 previous)
{
    return crc32({reinterpret_cast<const u8*>(words.data()), words.size_bytes()}, previous);
}

} // namespace corvath
