// The rectangles of VRAM that a map will draw from, known before anything is drawn, for texture packs and exports.
#pragma once

#include "graphics/texture/TextureRef.h"

namespace corvath {

struct MapArchive;

/// For each sprite file whose frames name the map's own textures, one rectangle for each page and palette. Empty
/// when the sprite section is broken. It plays every frame, so it is not for each tick.
std::vector<TextureRef> listMapSpriteTextureRefs(const MapArchive& archive);

/// The backdrops that the map's scripts set up, sorted and without repeats. Empty when the scripts are broken.
std::vector<TextureRef> listScriptImageTextureRefs(const MapArchive& archive);

} // namespace corvath
