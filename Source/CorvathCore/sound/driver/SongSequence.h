// An "smds" file: a song as up to 32 command streams, with its reverb and an optional percussion table.
#pragma once

#include "base/Result.h"

#include <array>
#include <memory>

namespace corvath {

struct WaveAudio;

constexpr size_t kMaxTracks = 32;
constexpr size_t kPercussionKeys = 96;

/// What a key plays on a percussion track. In the file each follows the byte of its key.
struct PercussionEntry {
    u8 instrument = 0;
    u8 note = 0;
    u8 unused = 0;
    u8 pan = 0;
};

struct SongReverb {
    u8 type = 0;
    u8 depth = 0;
    u8 delay = 0;
    u8 feedback = 0;
};

/// As the file holds it. An offset for each track follows.
struct SongHeader {
    static constexpr std::array<char, 4> kMagic{'s', 'm', 'd', 's'};

    std::array<char, 4> magic = kMagic;
    std::array<u16, 6> unused1{};
    u16 id = 0;
    u16 unused2 = 0;
    u8 trackCount = 0;
    u8 percussionCount = 0;
    u16 bankId = 0;
    u16 unused3 = 0;
    SongReverb reverb;
    u16 unused4 = 0;
    u16 percussionOffset = 0;
};

static_assert(sizeof(SongHeader) == 34);

struct SongSequence {
    Bytes bytes;
    SongHeader header;

    /// 0 where there is no track.
    std::vector<u16> trackOffsets;
    std::array<PercussionEntry, kPercussionKeys> percussion{};

    /// Heard in place of the tracks, which run on in silence.
    std::shared_ptr<const WaveAudio> replacement;
};

Result<SongSequence> parseSmds(Bytes file);

} // namespace corvath
