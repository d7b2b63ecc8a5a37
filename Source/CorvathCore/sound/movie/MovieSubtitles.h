// A movie's subtitles as pictures to lay over it. Their file holds 16 colours and then 4-bit pictures, each in strips
// that are 16 pixels wide; the table that says where and when they show is in disc/MovieTable.h.
#pragma once

#include "base/Result.h"
#include "disc/files/DiscFileRecord.h"
#include "disc/overlays/MovieTable.h"

#include <array>
#include <memory>

namespace corvath {

struct DiscImage;

/// As the file holds it.
struct SubtitleColour {
    static constexpr u8 kOpaque = 128;

    u8 blue = 0;
    u8 green = 0;
    u8 red = 0;
    u8 alpha = 0;
};

using SubtitlePalette = std::array<SubtitleColour, 16>;
constexpr u32 kSubtitleStripWidth = 16;

struct MovieSubtitleImage {
    u32 x = 0;
    u32 y = 0;
    u32 width = 0;
    u32 height = 0;

    /// Red, green, blue and alpha for each pixel, row by row. The colours are premultiplied.
    Bytes pixels;
};

struct MovieSubtitles {
    std::vector<SubtitleSegment> segments;
    std::vector<std::shared_ptr<const MovieSubtitleImage>> images;

    /// The first segment that has not ended.
    size_t position = 0;
};

Result<MovieSubtitles> parseMovieSubtitles(ByteSpan file, std::span<const SubtitleSegment> segments);
Result<MovieSubtitles> loadDiscMovieSubtitles(const DiscImage& disc, std::span<const DiscFileRecord> records,
                                              const MovieSubtitleEntry& entry);

/// Null between lines. Frames must be asked for in rising order.
std::shared_ptr<const MovieSubtitleImage> subtitleForFrame(MovieSubtitles& subtitles, u32 frame);

} // namespace corvath
