// Reads a movie's sectors in order: pictures are put together from their chunks, and the sound between them is
// decoded on the way.
#pragma once

#include "base/Result.h"
#include "sound/movie/XaAudio.h"

namespace corvath {

struct DiscImage;

/// Opens each picture sector. One chunk of the frame's bytes follows.
struct MovieChunkHeader {
    static constexpr u32 kMagic = 0x8001'0160;
    static constexpr u32 kChunkSize = 2016;

    u32 magic = 0;
    u16 chunk = 0;
    u16 chunkCount = 0;
    u32 frameNumber = 0;
    u32 frameSize = 0;
    u16 width = 0;
    u16 height = 0;
    std::array<u8, 12> unused{};
};

static_assert(sizeof(MovieChunkHeader) == 32);

struct MovieFrameData {
    u32 frameNumber = 0;
    u16 width = 0;
    u16 height = 0;
    Bytes bytes;
};

class MovieFrameAssembler {
public:
    /// The frame that this sector completes. A frame with a chunk out of turn is lost.
    std::optional<MovieFrameData> addSector(ByteSpan userData);

private:
    MovieChunkHeader first_;
    Bytes data_;
    u16 nextChunk_ = 0;
};

struct MovieSectorReader {
    const DiscImage* disc = nullptr;
    u32 nextSector = 0;
    u32 endSector = 0;

    MovieFrameAssembler assembler{};
    XaHistory history{};
    XaResampler resampler{};
    std::vector<s16> xaSamples{};
};

/// Reads up to the next whole frame, or to the end. The sound on the way is appended to `sound` as stereo frames at
/// 44,100 Hz; an image of 2,048-byte sectors has none.
Result<std::optional<MovieFrameData>> pumpMovieSectors(MovieSectorReader& reader, std::vector<s16>& sound);

} // namespace corvath
