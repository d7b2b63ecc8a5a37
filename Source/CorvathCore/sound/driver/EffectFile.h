// An "seds" file: sound effects, each a pair of command streams, played with a bank that is loaded apart from it.
#pragma once

#include "base/Flags.h"
#include "base/Result.h"

#include <array>

namespace corvath {

enum class EffectFileFlag : u16 {
    NoReverb = 1,
};

/// As the file holds it. Two stream offsets for each effect follow.
struct EffectHeader {
    static constexpr std::array<char, 4> kMagic{'s', 'e', 'd', 's'};
    static constexpr u16 kVersion = 0x0101;

    std::array<char, 4> magic = kMagic;

    /// Whatever makes the checksum hold.
    u32 balance = 0;
    u32 checksumLength = 0;
    u16 version = kVersion;
    u16 unused1 = 0;
    Flags<EffectFileFlag> flags;
    u16 effectCount = 0;
    u16 id = 0;
    u16 bankId = 0;
    u16 volumeOffset = 0;
    std::array<u16, 3> unused2{};
};

static_assert(sizeof(EffectHeader) == 32);

struct EffectFile {
    /// A stream that jumps into an effect leaves out this many of its bytes.
    static constexpr u32 kJumpSkips = 3;

    Bytes bytes;
    EffectHeader header;

    /// For each effect; 0x80 leaves the caller's volume as it is.
    std::vector<u8> volumes;

    /// Two for each effect; 0 where a channel has no stream.
    std::vector<u16> streamOffsets;

    /// For each stream, whether another may jump into it.
    std::vector<bool> playable;

    u16 id() const { return header.id; }
};

/// The sum of the words in the first `length` bytes, which is 0 in a sound file.
u32 effectChecksum(ByteSpan file, size_t length);

Result<EffectFile> parseSeds(Bytes file);

} // namespace corvath
