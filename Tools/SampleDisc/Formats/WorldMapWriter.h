// Writes the world map's scene archives and terrain files. A scene is its sections in the reader's records; the
// archive is written as it lies on the disc before packing, and each section can be replaced on its own.
#pragma once

#include "Formats/BuildError.h"
#include "worldmap/scene/WorldMapScene.h"

namespace sample {

/// The section numbers of a scene archive; sections 10 to 25 are the encounter regions.
enum class WorldMapSection : u32 {
    Places,
    Model,
    Collision,
    Placements,
    Billboards,
    Effects,
    Messages,
    FirstAnimations,
    SecondAnimations,
    Unread,
};

struct WorldMapArchive {
    std::vector<Bytes> sections; ///< 10, or 26 with the regions

    Bytes& section(WorldMapSection number) { return sections[static_cast<u32>(number)]; }
};

/// The entrances end with a record numbered 0xFFFF, each trigger list with a place map of 0xFFFF.
Bytes writeWorldMapPlaces(const std::vector<WorldMapEntrance>& entrances,
                          const std::array<std::vector<TriggerRecord>, 4>& triggerLists);
Bytes writeWorldMapCollision(const std::vector<CollisionMesh>& meshes);
Bytes writeWorldMapPlacements(const std::vector<ModelPlacement>& placements);
/// 256 lists; an empty one is written as offset 0 and count 0.
Bytes writeWorldMapBillboards(const std::array<std::vector<BillboardEntry>, kBillboardLists>& lists);
/// The 576 bytes the reader keeps, and the 32 it does not read.
Bytes writeEncounterRegion(const EncounterRegion& region);

/// The container before packing: its count, its starts and its sections.
Bytes writeWorldMapArchive(const WorldMapArchive& archive);

/// Each block in its 2,048 bytes; the last one cut to the 1,808 that count when `cutLast`.
Bytes writeTerrainFile(const TerrainBlocks& terrain, bool cutLast = false);

} // namespace sample
