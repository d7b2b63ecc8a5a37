// Textures laid out for streaming from the disc straight into VRAM: blocks of one header sector and a data sector
// for each run of rows.
#pragma once

#include "base/Result.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

constexpr size_t kVramStreamSectorSize = 2048;
constexpr u32 kVramStreamKind = 0x1200;
constexpr u32 kVramStreamOtherKind = 0x1201;

/// The front of a header sector. An s16 count of rows for each data sector follows it.
struct VramStreamHeader {
    u32 kind = kVramStreamKind;
    u16 x = 0;
    u16 y = 0;
    u16 offsetX = 0;
    u16 offsetY = 0;
    s16 width = 0;
    u16 unread[3] = {};

    /// Of the whole stream; only the first header's counts.
    u32 blockCount = 0;
    u32 sectorCount = 0;
};
static_assert(sizeof(VramStreamHeader) == 28);

/// An image for each data sector. The stream ends quietly at a header of another kind, or with the bytes.
Result<std::vector<VramImage>> readVramStream(ByteSpan bytes);

} // namespace corvath
