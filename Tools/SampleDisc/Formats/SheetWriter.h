// Writes the sprite sheets that the Menu and the battle HUD draw from, and the bare image lists that carry their
// pictures.
#pragma once

#include "graphics/vram/VramImage.h"

#include <map>

namespace sample {

using namespace corvath;

/// One textured rectangle of a frame, placed from the frame's origin.
struct SheetPart {
    u16 u = 0, v = 0;
    u8 width = 0, height = 0;
    s16 x = 0, y = 0;
    TexelDepth depth = TexelDepth::Bits4;
    ClutPosition palette{};
    /// A texture page's corner: x a multiple of 64, y of 256.
    u16 pageX = 0, pageY = 0;
};

/// Frames 0 to `frameCount` - 1; a frame that `frames` lacks has no parts.
Bytes writeSpriteSheet(u16 frameCount, const std::map<u16, std::vector<SheetPart>>& frames);

/// Each image as a block of its rectangle and units.
Bytes writeImageList(const std::vector<VramImage>& images);

} // namespace sample
