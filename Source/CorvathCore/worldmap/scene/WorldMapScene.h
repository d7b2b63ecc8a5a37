// One world map scene as its archive holds it: where the party arrives, the trigger rectangles, the scene's model with
// its collision meshes and placements, the billboard lists, the effects, the messages, the texture animations and,
// for travel scenes, the encounter regions. A scene's files lie 11 apart in directory 36: n + 1 the archive, n + 9
// the terrain, n + 4 to n + 8 the sound.
#pragma once

#include "graphics/model/MdlModel.h"
#include "text/tables/MessageTable.h"
#include "worldmap/terrain/TerrainBlocks.h"

#include <optional>

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct WorldMapSceneEntry;

inline constexpr u32 kWorldMapDirectory = 36;
inline constexpr s32 kBillboardLists = 256;
inline constexpr s32 kEncounterRegions = 16;

struct WorldMapEntrance {
    s16 x = 0; ///< whole units
    s16 number = 0;
    s16 z = 0;
};

/// A rectangle of the world (inclusive, whole units) that the party stands in. It becomes the place record.
struct TriggerRecord {
    s16 x = 0, z = 0, width = 0, depth = 0;
    u16 placeMap = 0; ///< 0xFFFF ends a list
    u16 entryWord = 0;
    u16 message = 0;
    u16 kind = 0;

    static constexpr u16 kEndOfList = 0xFFFF;
    /// A dock for the vehicle.
    static constexpr u16 kDock = 2;
    /// A place looked up again by story value.
    static constexpr u16 kStoryPlace = 3;
    /// Its message is for the four-line window, and it is no place.
    static constexpr u16 kFourLineMessage = 4;

    bool holds(s32 unitX, s32 unitZ) const
    {
        return unitX >= x && unitX <= x + width && unitZ >= z && unitZ <= z + depth;
    }
};

static_assert(sizeof(TriggerRecord) == 16);

/// Three vertex indexes, three values and a word, as travel reads them.
struct CollisionTriangle {
    std::array<s16, 3> vertices{};
    std::array<s16, 3> values{};
    u16 word = 0;
};

static_assert(sizeof(CollisionTriangle) == 14);

struct CollisionVertex {
    s16 x = 0, y = 0, z = 0;
};

struct CollisionMesh {
    std::vector<CollisionTriangle> triangles;
    std::vector<CollisionVertex> vertices;
};

struct ModelPlacement {
    s16 part = 0;            ///< the model part, its mesh
    u16 kind = 0;            ///< the drawing kind
    s16 x = 0, y = 0, z = 0; ///< z is used negated
    s16 angleX = 0, angleY = 0, angleZ = 0;
};

static_assert(sizeof(ModelPlacement) == 16);

/// Kept whole for the billboard drawing.
struct BillboardEntry {
    std::array<u8, 8> bytes{};
};

/// The 16 battle setups handed to the Battle program, then four rows of sixteen weights, one row for each stage.
struct EncounterRegion {
    static constexpr s32 kSetupBytes = 32;
    std::array<std::array<u8, kSetupBytes>, 16> battleSetups{};
    std::array<std::array<u8, 16>, 4> weights{};
};

static_assert(sizeof(EncounterRegion) == 576);

struct WorldMapScene {
    s32 baseFile = 0;
    std::vector<WorldMapEntrance> entrances;
    std::array<std::optional<std::vector<TriggerRecord>>, 4> triggerLists;
    MdlModel model;
    std::vector<CollisionMesh> collision; ///< one for each model part
    std::vector<ModelPlacement> placements;
    std::array<std::vector<BillboardEntry>, kBillboardLists> billboards;
    Bytes particleEffects;
    Bytes messages;
    Bytes firstTextureAnimations;
    Bytes secondTextureAnimations;
    std::vector<EncounterRegion> encounterRegions; ///< none in an archive of 10 sections
    TerrainBlocks terrain;
    /// The minimap's dots that the scene shows from the start; no section of the archive gives them, so none.
    u32 knownDots = 0;

    /// The message table over `messages`, which it points into.
    Result<MessageTable> messageTable() const { return parseMessageTable(messages); }
};

/// A scene's ordinal among the scenes: its archive is file 44 + 11 k.
constexpr s32 worldMapSceneOrdinal(s32 baseFile)
{
    return (baseFile - 43) / 11;
}

/// A decompressed archive. The terrain stays empty and the base file 0.
Result<WorldMapScene> parseWorldMapArchive(ByteSpan bytes);

/// File n of directory 36, in whole sectors.
Result<Bytes> readWorldMapFile(const DiscImage& disc, const DiscFileIndex& index, s32 file);

/// The archive with the player's text overrides laid over its messages, and the terrain.
Result<WorldMapScene> readWorldMapScene(const DiscImage& disc, const DiscFileIndex& index,
                                        const WorldMapSceneEntry& entry);

/// The messages of the scene whose archive is file 44 + 11 `scene`, as the disc has them, for the text dump.
Result<Bytes> readWorldMapSceneMessages(const DiscImage& disc, const DiscFileIndex& index, s32 scene);

} // namespace corvath
