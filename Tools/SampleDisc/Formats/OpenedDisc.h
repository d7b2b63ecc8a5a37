// A disc as the game's loaders take it, opened from memory or from a games folder.
#pragma once

#include "Formats/BuildError.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/image/DiscImage.h"

namespace sample {

struct OpenedDisc {
    DiscImage image;
    ExeImage executable;
    DiscFileIndex index;
};

std::shared_ptr<const ByteSource> makeMemorySource(Bytes bytes);

/// An image of raw sectors.
OpenedDisc openDiscInMemory(Bytes image, const KnownDigests& digests);

/// Disc 1 or 2 of a games folder, found by the game's own scan.
OpenedDisc openDiscInFolder(const std::string& gamesFolder, int discNumber);

} // namespace sample
