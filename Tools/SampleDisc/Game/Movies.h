// The sample game's movies: the title card that opens each disc, and a second of it for the field's scripts.
#pragma once

#include "Formats/MovieWriter.h"

namespace sample {

/// Frames count from 1.
constexpr int kOpeningFrames = 66;
/// The opening's subtitle comes in at this frame, once its title stands whole.
constexpr int kOpeningSubtitleFrame = 16;

constexpr u32 kFieldMovie = 0;
constexpr int kFieldMovieFrames = 15;

/// A frame of the opening before it is compressed, `scale` times 320 x 224 pixels large. It is drawn from shapes, so
/// a larger one has more detail.
MoviePicture drawOpeningFrame(int frame, int scale = 1);

/// The opening's sectors, with its tune.
std::vector<XaSector> writeOpeningMovie();

} // namespace sample
