/*
 * Copies each block's 1,808 meaningful bytes out of its 2,048-byte stride, after checking the
 * dimensions and the file's length.
 */
#include "worldmap/terrain/TerrainBlocks.h"

#include <cstring>

namespace corvath {

Result<TerrainBlocks> readTerrainBlocks(ByteSpan bytes, s32 width, s32 height)
{
    if (width <= 0 || height <= 0)
        return failure("a world map's terrain needs at least one block");
    const u64 count = u64(width) * u64(height);
    // Two blocks need 4,096 - 240 = 3,856 bytes, as the padding after the last one may be absent.
    if (bytes.size() < count * kTerrainBlockStride - (kTerrainBlockStride - kTerrainBlockBytes))
        return failure("the world map's terrain file is too short for its blocks");
    TerrainBlocks terrain{std::vector<TerrainBlock>(count), width, height};
    for (u64 i = 0; i < count; ++i)
        std::memcpy(static_cast<void*>(&terrain.blocks[i]), bytes.data() + i * kTerrainBlockStride, kTerrainBlockBytes);
    return terrain;
}

} // namespace corvath
