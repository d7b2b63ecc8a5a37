// Any bytes as movie sectors, their frames' bitstreams and their XA audio.
#include "FuzzInput.h"
#include "disc/image/CdSector.h"
#include "sound/movie/MovieBitstream.h"
#include "sound/movie/MovieSectors.h"
#include "sound/movie/XaAudio.h"

using namespace corvath;

// Cuts the input into sectors for one assembler and decodes each frame it returns, then decodes
// the whole input directly, so the bitstream and XA decoders run even when no frame is completed.
extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    MovieFrameAssembler sectors;
    for (size_t at = 0; at < bytes.size(); at += kSectorDataSize) {
        // The last piece may be short, as subspan must not reach past the input.
        const ByteSpan sector = bytes.subspan(at, std::min<size_t>(kSectorDataSize, bytes.size() - at));
        if (std::optional<MovieFrameData> frame = sectors.addSector(sector))
            (void)decodeMovieBitstream(frame->bytes, frame->width, frame->height);
    }
    (void)decodeMovieBitstream(bytes, 320, 240);
    // The first byte gives the coding and the rest the sector, so empty input has neither.
    if (!bytes.empty()) {
        XaHistory history{};
        std::vector<s16> samples;
        decodeXaSector(bytes.subspan(1), readXaCoding(bytes[0]), history, samples);
    }
    return 0;
}
