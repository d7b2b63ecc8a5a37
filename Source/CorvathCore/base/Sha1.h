// SHA-1 (FIPS 180-1), by which discs, programs, textures and songs are recognised.
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace corvath {

using Sha1Digest = std::array<u8, 20>;

class Sha1 {
public:
    void update(ByteSpan bytes);

    /// Uses the state up.
    Sha1Digest finish();

private:
    static constexpr size_t kBlockSize = 64;

    std::array<u32, 5> chain_{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::array<u8, kBlockSize> block_{};
    size_t waiting_ = 0;
    u64 total_ = 0;
};

Sha1Digest sha1(ByteSpan bytes);

namespace detail {

/// The two ways of taking `count` whole blocks into a chain: in plain code, and with the processor's SHA
/// instructions, which gives false and takes nothing where the processor lacks them.
void sha1BlocksPortable(std::array<u32, 5>& chain, const u8* blocks, size_t count);
bool sha1BlocksWithInstructions(std::array<u32, 5>& chain, const u8* blocks, size_t count);

} // namespace detail

/// 40 lower-case hexadecimal digits.
std::string sha1Hex(const Sha1Digest& digest);

/// Exactly 40 hexadecimal digits of either case.
std::optional<Sha1Digest> parseSha1Hex(std::string_view text);

/// The first eight bytes as a big-endian number.
u64 readBigEndianU64(ByteSpan bytes);

/// The 64-bit key of some content: the front of its digest.
u64 sha1Key(ByteSpan bytes);

/// 16 lower-case hexadecimal digits, as keys appear in file names.
std::string formatHexKey(u64 key);

/// The key that a name (without its extension) ends in. A run of more than 16 digits is no key.
std::optional<u64> parseHexKeySuffix(std::string_view name);

} // namespace corvath
