// Writes the front of an ISO 9660 volume whose files all lie in the root.
#pragma once

#include "Formats/BuildError.h"
#include "disc/image/DiscImage.h"

namespace sample {

/// The system area, two descriptors, two path tables and the root directory.
constexpr u32 kIsoFrontSectors = 21;

/// Those sectors' data, for files that lie anywhere behind them.
Bytes writeIsoFront(std::string_view volumeName, std::vector<IsoFileEntry> files, u32 volumeSectors);

} // namespace sample
