// Writes movies: pictures as MDEC codes, codes as a frame's bitstream, frames and sound as interleaved sectors, and
// the file of subtitles.
#pragma once

#include "Formats/IndexedPicture.h"
#include "Formats/SectorWriter.h"
#include "sound/movie/MovieSectors.h"
#include "sound/movie/MovieSubtitles.h"

namespace sample {

constexpr int kMovieFramesPerSecond = 15;

/// From 0 to 255.
struct Light {
    float red = 0;
    float green = 0;
    float blue = 0;
};

struct MoviePicture {
    int width = 0;
    int height = 0;
    std::vector<Light> pixels;
};

/// Every block of `codes` has the first one's scale and closes with the end code.
Bytes writeMovieBitstream(std::span<const u16> codes);

MovieFrameData encodeMovieFrame(u32 number, const MoviePicture& picture, u32 scale);

/// For a drive at double speed: ten sectors for each frame, with every eighth given to the sound, which is stereo at
/// 37,800 Hz. A frame that does not fit in its share is refused.
std::vector<XaSector> writeMovie(std::span<const MovieFrameData> frames, std::vector<s16> sound = {});

/// Adds a picture to a subtitle file that holds its palette, centred on the screen with its top at `y`.
SubtitleSegment addSubtitleLine(Bytes& file, const IndexedPicture& line, u32 y, u32 firstFrame, u32 endFrame);

} // namespace sample
