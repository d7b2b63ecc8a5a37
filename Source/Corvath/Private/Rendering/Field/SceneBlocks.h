// The world map's ground is thousands of small triangles, most of them out of the view. Gathered into blocks by where
// they lie, a block that lies wholly beyond one side of the view is left out in one test instead of one for each of its
// triangles.
#pragma once

#include "base/Types.h"

#include <span>

namespace corvath {

struct FScreenDrawListData;

/// Cells of this many units across, in the space of the polygons' objects, make the blocks.
inline constexpr float kSceneBlockSize = 1024;

/// Fills `data.PolygonBlocks` and `data.Blocks` from the dynamic corners as they stand: each polygon `stays` marks goes
/// into the block of its object and of the cell, across and in depth, where its first corner lies.
void GatherSceneBlocks(FScreenDrawListData& data, std::span<const u8> stays);

} // namespace corvath
