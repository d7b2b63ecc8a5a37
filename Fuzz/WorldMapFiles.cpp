// Any bytes as a world map archive, its particle emitters and terrain blocks.
#include "FuzzInput.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/WorldMapScene.h"
#include "worldmap/terrain/TerrainBlocks.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const ByteSpan bytes = fuzz::bytesOf(data, size);
    (void)parseWorldMapArchive(bytes);
    (void)loadWorldMapEmitters(bytes);
    (void)readTerrainBlocks(bytes, 16, 16);
    return 0;
}
