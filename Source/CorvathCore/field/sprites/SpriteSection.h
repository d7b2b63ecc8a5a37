// Where the field's sprite files come from: a section of the map's archive, or a disc file each.
#pragma once

#include "graphics/sprite/SpriteFile.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct SpritePlacement;

/// A count and that many offsets. Each file runs to the next larger offset.
Result<std::vector<SpriteFile>> parseSpriteSection(ByteSpan section);

/// The file may be packed or plain.
Result<SpriteFile> readSpriteFileFromDisc(const DiscImage& disc, const DiscFileIndex& index, s32 directory, s32 file);

/// Where sprite file `file` of a map lies in VRAM. `placements` must have that entry.
SpriteVramPlaces spriteFilePlacement(std::span<const SpritePlacement> placements, u32 file, s32 palette);

/// The first party slot's place, which also serves for listing the sprite files that belong to no map.
constexpr SpriteVramPlaces cacheSlotPlacement()
{
    return {.paletteX = 256, .paletteY = 224, .cellAtX = 640, .cellAtY = 256};
}

} // namespace corvath
