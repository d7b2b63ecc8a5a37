// Velk has no party sprite file. The sprite is taken from the one map that shows it, and given a party member's
// animations.
#pragma once

#include "graphics/sprite/SpriteFile.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct MapArchive;

struct VelkFieldSprite {
    SpriteFile sprite;
    VramImage texture; ///< Placed in VRAM's extra rows.
};

Result<VelkFieldSprite> loadVelkFieldSprite(const DiscImage& disc, const DiscFileIndex& index);
Result<VelkFieldSprite> takeVelkFieldSprite(const MapArchive& map);

/// The file with a new animation section, made of the poses of its first four animations.
Result<SpriteFile> rebuildVelkAnimations(const SpriteFile& sprite);

} // namespace corvath
