/*
 * Builds the movie table, with the descriptors and segments it points to, and places them in an
 * executable's image. Each movie's segments are written first and its descriptor right behind
 * them, so every address is known when it is needed.
 */
#include "Formats/MovieTableWriter.h"

#include "base/ByteWriter.h"

namespace sample {

namespace {

void writeSegment(ByteWriter& out, const SubtitleSegment& segment)
{
    out.write<u32>(segment.pictureOffset);
    // The horizontal edges are in units of 16: x 32 and width 256 give 2 and 18.
    for (const u32 field : {segment.height * 8, segment.y * 48, 0u, segment.x / 16, (segment.x + segment.width) / 16,
                            0u, segment.firstFrame, segment.endFrame})
        out.write<u16>(field);
    out.fill(4);
}

} // namespace

void placeMovieTable(MemoryImage& text, const std::vector<MovieSubtitleEntry>& movies, u32 recordBase, u32 dataAddress)
{
    std::vector<u32> table;
    ByteWriter data;
    for (const MovieSubtitleEntry& movie : movies) {
        const u32 segmentsStart = dataAddress + data.size();
        for (const SubtitleSegment& segment : movie.segments)
            writeSegment(data, segment);
        const u32 descriptor = dataAddress + data.size();
        // File number 5 with a record base of 2 is written as 4.
        data.write<u32>(movie.fileNumber + 1 - recordBase);
        data.write<u32>(segmentsStart);
        data.write<u32>(descriptor);
        data.fill(4);
        table.insert(table.end(), {descriptor, static_cast<u32>(movie.movieNumber + 1)});
    }
    // A pair of zeros ends the table. Movie numbers are stored plus one.
    table.insert(table.end(), {0, 0});
    text.place("the record base", kRecordBaseAddress, std::array{recordBase});
    text.place("the movie table", kMovieTableAddress, table);
    text.place("the movies' segments", dataAddress, data.data());
}

} // namespace sample
