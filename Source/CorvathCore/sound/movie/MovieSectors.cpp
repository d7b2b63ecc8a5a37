/*
 * Turns a run of disc sectors into whole picture frames plus the sound that lies between them.
 * pumpMovieSectors hands data sectors to the assembler, sends audio sectors through the XA decoder
 * and the resampler, and returns as soon as a frame is complete. The position, the half-built
 * frame, the ADPCM history and the resampler all live in the reader, so the next call goes on from
 * there.
 */
#include "sound/movie/MovieSectors.h"

#include "base/ByteReader.h"
#include "disc/image/DiscImage.h"

namespace corvath {

std::optional<MovieFrameData> MovieFrameAssembler::addSector(ByteSpan userData)
{
    ByteReader in(userData);
    const auto header = in.read<MovieChunkHeader>();
    const ByteSpan chunk = in.bytes(MovieChunkHeader::kChunkSize);
    // A chunk must lie below its count, which also rules out a count of 0 and so a modulo by zero
    // further down. The size limit means that the final resize can only shorten the data: two
    // chunks give 4,032 bytes, and a frame of 3,000 is cut to that.
    if (in.overran() || header.magic != MovieChunkHeader::kMagic || header.chunk >= header.chunkCount ||
        header.frameSize > header.chunkCount * MovieChunkHeader::kChunkSize)
        return std::nullopt;

    if (header.chunk == 0) {
        first_ = header;
        data_.clear();
    } else if (header.chunk != nextChunk_ || header.frameNumber != first_.frameNumber ||
               header.chunkCount != first_.chunkCount) {
        // With chunk 0 expected, the rest of the lost frame fails the same test until a new frame
        // opens.
        nextChunk_ = 0;
        return std::nullopt;
    }
    data_.insert(data_.end(), chunk.begin(), chunk.end());
    nextChunk_ = (header.chunk + 1) % header.chunkCount;
    if (nextChunk_ != 0)
        return std::nullopt;
    data_.resize(first_.frameSize);
    return MovieFrameData{first_.frameNumber, first_.width, first_.height, data_};
}

Result<std::optional<MovieFrameData>> pumpMovieSectors(MovieSectorReader& reader, std::vector<s16>& sound)
{
    while (reader.nextSector < reader.endSector) {
        // Moved on before the reads, so a sector that fails is not tried again by the next call.
        const u32 sector = reader.nextSector++;
        CORVATH_TRY(header, reader.disc->sectorHeader(sector));
        const bool form2 = reader.disc->hasRawSectors() && header.mode == 2 && header.submode.has(Submode::Form2);
        if (form2 && !header.submode.has(Submode::Audio))
            continue;
        CORVATH_TRY(data, reader.disc->sectorData(sector));
        if (!form2) {
            if (std::optional<MovieFrameData> frame = reader.assembler.addSector(data))
                return frame;
            continue;
        }

        const XaCoding coding = readXaCoding(header.codingInfo);
        if (coding.halfRate)
            return failure("sector ", sector, " holds 18900 Hz sound, which the resampler does not take");
        reader.xaSamples.clear();
        decodeXaSector(data, coding, reader.history, reader.xaSamples);
        resampleXa(reader.resampler, reader.xaSamples, coding.channels(), sound);
    }
    return std::nullopt;
}

} // namespace corvath
