// Writes pictures in the forms that the game uploads from: TIMs, archives of them, and VRAM streams.
#pragma once

#include "Formats/IndexedPicture.h"

namespace sample {

/// `bitsPerPixel` is 4, 8, 16 or 24.
Bytes writeTim(int bitsPerPixel, const std::optional<VramImage>& clut, const VramImage& image);

/// The picture for VRAM place (x, y), with its palette.
Bytes writeTim(const IndexedPicture& picture, int x, int y, ClutPosition clut);

Bytes writeTimArchive(const std::vector<Bytes>& tims);

/// A block for each image.
Bytes writeVramStream(const std::vector<VramImage>& images);

} // namespace sample
