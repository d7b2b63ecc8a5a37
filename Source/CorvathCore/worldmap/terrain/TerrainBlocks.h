// The world map's ground: a height field of square blocks, one file for each scene. A block covers 2,048 units and
// is four quadrants of 8 x 8 cells of 128 units, with a 9 x 9 grid of vertex words each, and 16 x 16 cell words.
#pragma once

#include "base/Result.h"

#include <array>

namespace corvath {

inline constexpr s32 kTerrainBlockBytes = 1808;
inline constexpr s32 kTerrainBlockStride = 2048;
inline constexpr s32 kQuadrantVertices = 81;
inline constexpr s32 kBlockCellWords = 256;

/// Vertex word bits 0-7: the height in 8-unit steps; bit 15: the cell's diagonal; bits 26-29: the encounter region.
struct TerrainBlock {
    std::array<std::array<u32, kQuadrantVertices>, 4> vertices{};
    std::array<u16, kBlockCellWords> cells{}; ///< index cz x 16 + cx

    static s32 height(u32 vertex) { return static_cast<s8>(vertex & 0xFF); }
    static bool diagonal(u32 vertex) { return vertex >> 15 & 1; }
    static s32 region(u32 vertex) { return vertex >> 26 & 15; }
};

static_assert(sizeof(TerrainBlock) == kTerrainBlockBytes);

struct TerrainBlocks {
    std::vector<TerrainBlock> blocks; ///< bz x width + bx
    s32 width = 0;
    s32 height = 0;
};

/// Block i is at 2,048 i; only its first 1,808 bytes count, so the last block may be short by 240.
Result<TerrainBlocks> readTerrainBlocks(ByteSpan bytes, s32 width, s32 height);

} // namespace corvath
