// The island's pictures: the ground's tiles with their palette, and the sky, trees, marks, minimap and drifting
// puffs of the world map's shared page.
#pragma once

#include "base/Types.h"

namespace sample {

using namespace corvath;

/// A tile for each ground kind, 16 texels apart across the ground's page.
inline constexpr u32 kGroundTileOfKind[] = {0, 1, 2, 3, 4};

/// The file the ground's page and palettes are in (the group's second), and the shared page's (its third).
Bytes makeGroundTextures();
/// `kindAt(x, z)` gives the ground kind of a place in whole units, for the minimap.
Bytes makeSkyTextures(u16 (*kindAt)(s32 x, s32 z));

} // namespace sample
