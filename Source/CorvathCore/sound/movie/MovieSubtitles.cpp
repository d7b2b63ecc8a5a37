/*
 * Turns a movie's subtitle file into ready RGBA pictures and finds the one that belongs to a
 * frame. The loader checks the file record and reads the file, the parser converts every segment
 * up front, and the lookup then just walks along the segments. `segments` and `images` run in
 * parallel, so one index serves both.
 */
#include "sound/movie/MovieSubtitles.h"

#include "base/ByteReader.h"
#include "disc/image/DiscImage.h"

#include <algorithm>

namespace corvath {

namespace {

// Strips are stored one after another, each 16 pixels wide and as high as the picture. At a height
// of 24, the pixel at x 20, y 3 is in strip row 24 + 3 = 27, so it is pixel 27 * 16 + 4 = 436 and
// sits in byte 218. Even pixels take the low four bits.
MovieSubtitleImage convertPicture(ByteSpan strips, const SubtitleSegment& segment, const SubtitlePalette& palette)
{
    MovieSubtitleImage image{segment.x, segment.y, segment.width, segment.height, {}};
    for (size_t y = 0; y < segment.height; ++y) {
        for (size_t x = 0; x < segment.width; ++x) {
            const size_t stripRow = x / kSubtitleStripWidth * segment.height + y;
            const size_t pixel = stripRow * kSubtitleStripWidth + x % kSubtitleStripWidth;
            const SubtitleColour& colour = palette[loadAt<u8>(strips, pixel / 2) >> pixel % 2 * 4 & 0xF];
            // Without this limit an alpha above 128 could push the result past 255, and the cast
            // would wrap it. At alpha 64 a red of 200 becomes 100, and the 255 in the list becomes
            // the output alpha of 128.
            const u32 alpha = std::min(colour.alpha, SubtitleColour::kOpaque);
            for (const u32 value : {colour.red, colour.green, colour.blue, u8{255}})
                image.pixels.push_back(static_cast<u8>((value * alpha + 64) >> 7));
        }
    }
    return image;
}

} // namespace

Result<MovieSubtitles> parseMovieSubtitles(ByteSpan file, std::span<const SubtitleSegment> segments)
{
    if (file.size() < sizeof(SubtitlePalette))
        return failure("a movie's subtitle file is too short for its colours");
    const auto palette = loadAt<SubtitlePalette>(file, 0);

    MovieSubtitles subtitles{{segments.begin(), segments.end()}, {}};
    for (const SubtitleSegment& segment : segments) {
        // The table's offset is signed; a negative one arrives here as one far past the end.
        if (!spanHolds(file, segment.pictureOffset, u64{segment.width} * segment.height / 2))
            return failure("a movie's subtitle line lies past the end of its file");
        subtitles.images.push_back(std::make_shared<MovieSubtitleImage>(
            convertPicture(file.subspan(segment.pictureOffset), segment, palette)));
    }
    return subtitles;
}

Result<MovieSubtitles> loadDiscMovieSubtitles(const DiscImage& disc, std::span<const DiscFileRecord> records,
                                              const MovieSubtitleEntry& entry)
{
    if (entry.fileNumber < 0 || entry.fileNumber >= std::ssize(records) || !records[entry.fileNumber].holdsFile())
        return failure("movie ", entry.movieNumber, "'s subtitles name a file the disc does not have");
    CORVATH_TRY(file, disc.readFile(records[entry.fileNumber]));
    // The length is set to the record's size, and the parser's bounds checks go by it.
    file.resize(records[entry.fileNumber].size);
    return parseMovieSubtitles(file, entry.segments);
}

// Ends are exclusive. With segments 10 to 20 and 30 to 40, frame 20 moves `position` to the second
// one and gives null until frame 30. Segments must be in order of time, as one that is passed is
// not looked at again until `position` is reset.
std::shared_ptr<const MovieSubtitleImage> subtitleForFrame(MovieSubtitles& subtitles, u32 frame)
{
    for (size_t& at = subtitles.position; at < subtitles.segments.size(); ++at)
        if (const SubtitleSegment& segment = subtitles.segments[at]; frame < segment.endFrame)
            return frame >= segment.firstFrame ? subtitles.images[at] : nullptr;
    return nullptr;
}

} // namespace corvath
