// Writes the table of movie subtitles into an executable.
#pragma once

#include "Formats/MemoryImage.h"
#include "disc/overlays/MovieTable.h"

namespace sample {

/// The descriptors and segments go to `dataAddress`, and each file number is written as counting from `recordBase`.
void placeMovieTable(MemoryImage& text, const std::vector<MovieSubtitleEntry>& movies, u32 recordBase, u32 dataAddress);

} // namespace sample
