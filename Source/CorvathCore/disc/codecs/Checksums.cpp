#include "disc/codecs/Checksums.h"

#include "base/ByteReader.h"
#include "disc/codecs/CarrylessFolding.h"

#include <array>

namespace corvath {

namespace {

/// x^n modulo x^16 plus `polynomial`, a 16-bit CRC's generator, as a number whose bit k stands for x^k.
constexpr u64 powerOfX(u16 polynomial, u32 n)
{
    u32 remainder = 1;
    for (u32 step = 0; step < n; ++step) {
        remainder <<= 1;
        if (remainder & 0x10000)
            remainder ^= 0x10000 | polynomial;
    }
    return remainder;
}

/// Moving 16 bytes, their first byte highest, d bits on multiplies their last eight by x^d and their first eight by
/// x^(d + 64). What the products keep is below x^80, so it fits the block it is added to.
constexpr BlockFolds foldsFor(u16 polynomial)
{
    return {{powerOfX(polynomial, 128), powerOfX(polynomial, 192)},
            {powerOfX(polynomial, 512), powerOfX(polynomial, 576)},
            true};
}

/// A 16-bit CRC, most significant bit first: long runs folded into one block, and the rest taken sixteen bytes at a
/// time through tables, as all of it is where the processor cannot fold.
class Crc16 {
public:
    constexpr explicit Crc16(u16 polynomial) : folds_(foldsFor(polynomial))
    {
        for (u32 byte = 0; byte < 256; ++byte) {
            u16 crc = static_cast<u16>(byte << 8);
            for (auto& table : tables_) {
                for (int bit = 0; bit < 8; ++bit)
                    crc = static_cast<u16>(crc << 1 ^ (crc & 0x8000 ? polynomial : 0));
                table[byte] = crc;
            }
        }
    }

    u16 operator()(ByteSpan bytes, u16 crc) const
    {
        // The CRC to start from counts as added to the first two bytes.
        const ByteSpan blocks = bytes.first(bytes.size() / 16 * 16);
        const std::array<u8, 16> start{static_cast<u8>(crc >> 8), static_cast<u8>(crc)};
        if (const std::optional<std::array<u8, 16>> folded = foldBlocks(blocks, folds_, start))
            return withTables(bytes.subspan(blocks.size()), withTables(*folded, 0));
        return withTables(bytes, crc);
    }

private:
    static constexpr size_t kSlices = 16;

    u16 withTables(ByteSpan bytes, u16 crc) const
    {
        for (; bytes.size() >= kSlices; bytes = bytes.subspan(kSlices)) {
            u16 next = tables_[kSlices - 1][bytes[0] ^ crc >> 8] ^ tables_[kSlices - 2][bytes[1] ^ (crc & 0xFF)];
#pragma GCC unroll 14
            for (size_t i = 2; i < kSlices; ++i)
                next ^= tables_[kSlices - 1 - i][bytes[i]];
            crc = next;
        }
        for (const u8 byte : bytes)
            crc = static_cast<u16>(crc << 8 ^ tables_[0][byte ^ crc >> 8]);
        return crc;
    }

    BlockFolds folds_;
    /// Table n gives the effect of a byte that n more bytes follow.
    std::array<std::array<u16, 256>, kSlices> tables_{};
};

constexpr Crc16 kCcitt(0x1021);
constexpr Crc16 kFlacFrame(0x8005);
/// An 8-bit CRC is a 16-bit one that lives in the upper byte.
constexpr Crc16 kFlacHeader(0x07 << 8);

constexpr u64 kPrime1 = 0x9E3779B185EBCA87;
constexpr u64 kPrime2 = 0xC2B2AE3D27D4EB4F;
constexpr u64 kPrime3 = 0x165667B19E3779F9;
constexpr u64 kPrime4 = 0x85EBCA77C2B2AE63;
constexpr u64 kPrime5 = 0x27D4EB2F165667C5;
constexpr size_t kStripeBytes = 32;

u64 xxhRound(u64 lane, u64 input)
{
    return std::rotl(lane + input * kPrime2, 31) * kPrime1;
}

u64 xxhStripes(ByteReader& in)
{
    std::array<u64, 4> lanes{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    while (in.remaining() >= kStripeBytes) {
        for (u64& lane : lanes)
            lane = xxhRound(lane, in.read<u64>());
    }
    u64 hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
    for (const u64 lane : lanes)
        hash = (hash ^ xxhRound(0, lane)) * kPrime1 + kPrime4;
    return hash;
}

} // namespace

u16 crc16Ccitt(ByteSpan bytes, u16 value)
{
    return kCcitt(bytes, value);
}

u8 flacCrc8(ByteSpan bytes)
{
    return static_cast<u8>(kFlacHeader(bytes, 0) >> 8);
}

u16 flacCrc16(ByteSpan bytes)
{
    return kFlacFrame(bytes, 0);
}

u64 xxh64(ByteSpan bytes)
{
    ByteReader in(bytes);
    u64 hash = (bytes.size() >= kStripeBytes ? xxhStripes(in) : kPrime5) + bytes.size();
    while (in.remaining() >= 8)
        hash = std::rotl(hash ^ xxhRound(0, in.read<u64>()), 27) * kPrime1 + kPrime4;
    if (in.remaining() >= 4)
        hash = std::rotl(hash ^ in.read<u32>() * kPrime1, 23) * kPrime2 + kPrime3;
    while (!in.atEnd())
        hash = std::rotl(hash ^ in.read<u8>() * kPrime5, 11) * kPrime1;

    hash = (hash ^ hash >> 33) * kPrime2;
    hash = (hash ^ hash >> 29) * kPrime3;
    return hash ^ hash >> 32;
}

} // namespace corvath
