// The pictures that a map's archive carries itself: runs of TIMs, and a set of raw images for each
// sprite slot in use.
#pragma once

#include "base/Result.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

struct FieldArchive;

/// A count and that many offsets. Every entry runs to the end of the whole block.
Result<std::vector<ByteSpan>> parseOffsetList(ByteSpan block);

/// The TIMs' images, and then the slots'.
Result<std::vector<VramImage>> readSpriteImageSection(const FieldArchive& archive);

} // namespace corvath
