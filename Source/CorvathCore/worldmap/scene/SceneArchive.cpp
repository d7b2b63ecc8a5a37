// The scene archive: a u32 count of sections (10, or 26 with the encounter regions) and their u32 starts. Offsets
// inside the sections are signed; one that points before its section is refused like one past it.
#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "text/overrides/OverriddenTable.h"
#include "text/tables/MessageTable.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/WorldMapScene.h"

namespace corvath {

namespace {

// These number the entries of the list that splitSections returns, in the archive's own order.
// Section 9 is split off with the rest but has no name here, as the parser does not read it; the
// regions take 10 to 25.
enum Section : u32 {
    kPlaces = 0,
    kModel = 1,
    kCollision = 2,
    kPlacements = 3,
    kBillboards = 4,
    kEffects = 5,
    kMessages = 6,
    kFirstAnimations = 7,
    kSecondAnimations = 8,
    kFirstRegion = 10,
};

constexpr u32 kPlainSections = 10;
constexpr u32 kSectionsWithRegions = 26;
constexpr size_t kRegionLeast = 608;
constexpr size_t kEntranceBytes = 8;
// Compared with the record's number as unsigned, so a stored number of -1 ends the list.
constexpr u16 kEndOfEntrances = 0xFFFF;

// Its four words make up the eight bytes of kEntranceBytes, the step from one record to the next.
struct EntranceRecord {
    s16 x, number, z, unread;
};

/// The places section opens with where its entrance list lies and where the offsets of its trigger lists do.
struct PlacesHead {
    s32 entrances;
    s32 triggerListOffsets;
};
static_assert(sizeof(PlacesHead) == 8);

constexpr size_t kTriggerLists = 4;
using TriggerListOffsets = std::array<s32, kTriggerLists>;

/// A collision mesh opens with its triangles' count; its vertices lie `vertices` bytes from the mesh's start.
struct MeshHead {
    s32 triangleCount;
    s32 vertices;
};
static_assert(sizeof(MeshHead) == 8);

/// A collision mesh's vertex: the last word is never read.
struct MeshVertexRecord {
    s16 x, y, z, unread;
};
static_assert(sizeof(MeshVertexRecord) == 8);

/// Where a billboard list lies in its section, and its entries; a list at 0 or of none is absent.
struct BillboardListHead {
    u32 offset;
    s32 count;
};
static_assert(sizeof(BillboardListHead) == 8);

// A section runs from its own start to the next one's, and the last to the archive's end, so the
// starts may not decrease; two equal starts give an empty section. The spans point into `bytes`
// and hold no copy, so the archive has to outlive them.
Result<std::vector<ByteSpan>> splitSections(ByteSpan bytes)
{
    if (bytes.size() < 4)
        return failure("the world map's scene archive is empty");
    const u32 count = loadAt<u32>(bytes, 0);
    // The count is widened before it is multiplied: in 32 bits a count of 0x40000000 times 4 would
    // wrap to 0 and pass.
    if (count == 0 || 4 + u64{count} * 4 > bytes.size())
        return failure("the world map's scene archive's section table does not fit it");
    std::vector<ByteSpan> sections;
    for (u32 i = 0; i < count; ++i) {
        const u64 start = loadAt<u32>(bytes, 4 + 4 * i);
        const u64 end = i + 1 < count ? loadAt<u32>(bytes, 4 + 4 * (i + 1)) : bytes.size();
        // With start <= end and end <= size, the start needs no check of its own.
        if (end < start || end > bytes.size())
            return failure("world map archive section ", i, " lies outside the archive");
        sections.push_back(bytes.subspan(start, end - start));
    }
    // Past this check there are at least ten sections, which lets parseWorldMapArchive index them
    // by name without looking at the list's size.
    if (count != kPlainSections && count != kSectionsWithRegions)
        return failure("the world map's scene archive has ", count, " sections");
    return sections;
}

Outcome readEntrances(WorldMapScene& scene, ByteSpan places, s32 offset)
{
    if (offset < 0)
        return failure("the world map's entrance list starts before its section");
    // The list has no count, so it is walked until the end mark. The mark is read as a whole
    // record: one whose eight bytes are cut off by the section's end counts as running past it.
    for (u64 at = u64(offset);; at += kEntranceBytes) {
        if (!spanHolds(places, at, kEntranceBytes))
            return failure("the world map's entrance list runs past its section");
        const auto record = loadAt<EntranceRecord>(places, at);
        if (static_cast<u16>(record.number) == kEndOfEntrances)
            return {};
        scene.entrances.push_back({record.x, record.number, record.z});
    }
}

Outcome readTriggerList(std::optional<std::vector<TriggerRecord>>& list, ByteSpan places, s32 offset, s32 number)
{
    // An offset that cannot be a list leaves it absent, as the game tolerates it.
    if (offset < 0 || !spanHolds(places, u64(offset), sizeof(TriggerRecord)))
        return {};
    // Once the first record fits, the list has to reach its end record inside the section, or the
    // whole archive is refused. The records gather in a local vector, so a list that fails is not
    // left half filled.
    std::vector<TriggerRecord> records;
    for (u64 at = u64(offset);; at += sizeof(TriggerRecord)) {
        if (!spanHolds(places, at, sizeof(TriggerRecord)))
            return failure("world map trigger list ", number, " runs past its section");
        const auto record = loadAt<TriggerRecord>(places, at);
        if (record.placeMap == TriggerRecord::kEndOfList)
            break;
        records.push_back(record);
    }
    // A list that opens with its end record is stored as present but empty, which differs from the
    // absent list left by a bad offset.
    list = std::move(records);
    return {};
}

Outcome readPlaces(WorldMapScene& scene, ByteSpan places)
{
    if (places.size() < sizeof(PlacesHead))
        return failure("the world map's places section is too short");
    const auto head = loadAt<PlacesHead>(places, 0);
    CORVATH_CHECK(readEntrances(scene, places, head.entrances));
    const s32 table = head.triggerListOffsets;
    if (table < 0)
        return failure("the world map's trigger lists' offsets lie before their section");
    if (u64(table) + sizeof(TriggerListOffsets) > places.size())
        return failure("the world map's trigger lists' offsets lie past their section");
    // The four offsets are loaded in one piece, so the check above covers all 16 bytes; each
    // offset counts from the start of the places section, not from this table.
    const auto offsets = loadAt<TriggerListOffsets>(places, u64(table));
    for (s32 list = 0; list < s32{kTriggerLists}; ++list)
        CORVATH_CHECK(readTriggerList(scene.triggerLists[list], places, offsets[list], list));
    return {};
}

Result<CollisionMesh> readMesh(ByteSpan section, u32 offset, size_t part)
{
    if (u64{offset} + sizeof(MeshHead) > section.size())
        return failure("world map collision mesh ", part, " lies past its section");
    const auto head = loadAt<MeshHead>(section, offset);
    const s32 count = head.triangleCount;
    // The sign is tested first, because a count of -1 turned into u64 would become a huge number
    // and spoil the sum.
    if (count < 0 || u64{offset} + sizeof(MeshHead) + sizeof(CollisionTriangle) * u64(count) > section.size())
        return failure("world map collision mesh ", part, "'s triangles run past its section");
    ByteReader reader(section, offset + sizeof(MeshHead));
    CollisionMesh mesh{reader.array<CollisionTriangle>(count), {}};
    // The mesh stores no count of vertices, so it is taken as the highest index used plus one:
    // triangles 0, 1, 2 and 2, 1, 5 give six vertices. A mesh without triangles gets none.
    s32 vertexCount = 0;
    for (const CollisionTriangle& triangle : mesh.triangles)
        for (const s16 index : triangle.vertices)
            vertexCount = std::max<s32>(vertexCount, index + 1);
    // The distance is signed and may lead backwards: a mesh at 100 with -40 has its vertices at
    // 60. The sum is made in 64 bits so that a large offset cannot overflow it.
    const s64 vertices = s64{offset} + head.vertices;
    if (vertices < 0)
        return failure("world map collision mesh ", part, "'s vertices lie before its section");
    if (u64(vertices) + sizeof(MeshVertexRecord) * u64(vertexCount) > section.size())
        return failure("world map collision mesh ", part, "'s vertices run past its section");
    for (s32 i = 0; i < vertexCount; ++i) {
        const auto vertex = loadAt<MeshVertexRecord>(section, u64(vertices) + sizeof(MeshVertexRecord) * u64(i));
        mesh.vertices.push_back({vertex.x, vertex.y, vertex.z});
    }
    return mesh;
}

// Needs the model to be read already, since its number of parts says how many mesh offsets there
// are. The first word of the section is passed over, so three parts need 16 bytes. Mesh i belongs
// to part i, an order that push_back keeps.
Outcome readCollision(WorldMapScene& scene, ByteSpan section)
{
    const size_t parts = scene.model.parts.size();
    if (section.size() < 4 + 4 * parts)
        return failure("the world map's collision section is too short for its model's parts");
    for (size_t i = 0; i < parts; ++i) {
        CORVATH_TRY(mesh, readMesh(section, loadAt<u32>(section, 4 + 4 * i), i));
        scene.collision.push_back(std::move(mesh));
    }
    return {};
}

Outcome readPlacements(WorldMapScene& scene, ByteSpan section)
{
    if (section.size() <= 1)
        return failure("the world map's placements section is empty");
    const s16 count = loadAt<s16>(section, 0);
    // The records follow directly on the two-byte count, without padding.
    if (count < 0 || sizeof count + sizeof(ModelPlacement) * u64(count) > section.size())
        return failure("the world map's placements run past their section");
    ByteReader reader(section, sizeof count);
    scene.placements = reader.array<ModelPlacement>(count);
    // Checked here once, so that buildWorldMapModels can take the part as its mesh number without
    // a test.
    for (const ModelPlacement& placement : scene.placements)
        if (placement.part < 0 || size_t(placement.part) >= scene.model.parts.size())
            return failure("a world map placement names a model part the scene lacks");
    return {};
}

Outcome readBillboards(WorldMapScene& scene, ByteSpan section)
{
    if (section.size() < sizeof(BillboardListHead) * kBillboardLists)
        return failure("the world map's billboard lists are too short");
    for (s32 list = 0; list < kBillboardLists; ++list) {
        const auto [offset, count] = loadAt<BillboardListHead>(section, sizeof(BillboardListHead) * list);
        // The heads themselves lie at the section's start, so no list can begin at 0. Absence is
        // tested before the sign of the count: offset 0 with a negative count is an absent list,
        // not a failure.
        if (offset == 0 || count == 0)
            continue;
        if (count < 0 || u64{offset} + sizeof(BillboardEntry) * u64(count) > section.size())
            return failure("world map billboard list ", list, " runs past its section");
        ByteReader reader(section, offset);
        scene.billboards[list] = reader.array<BillboardEntry>(count);
    }
    return {};
}

Outcome readRegions(WorldMapScene& scene, const std::vector<ByteSpan>& sections)
{
    // An archive of ten sections ends before the first region, so the loop does not run and the
    // scene has no regions; one of 26 gives sixteen.
    for (size_t i = kFirstRegion; i < sections.size(); ++i) {
        if (sections[i].size() < kRegionLeast)
            return failure("a world map encounter region is too short");
        scene.encounterRegions.push_back(loadAt<EncounterRegion>(sections[i], 0));
    }
    return {};
}

// Gives the scene bytes of its own, since the spans would dangle once the unpacked archive is
// gone.
Bytes copyOf(ByteSpan bytes)
{
    return {bytes.begin(), bytes.end()};
}

} // namespace

// The model comes before the collision and the placements, which are both checked against its
// parts. The first section that fails ends the parse, and no partial scene is returned.
Result<WorldMapScene> parseWorldMapArchive(ByteSpan bytes)
{
    CORVATH_TRY(sections, splitSections(bytes));
    WorldMapScene scene;
    CORVATH_CHECK(readPlaces(scene, sections[kPlaces]));
    CORVATH_ASSIGN(scene.model, readMdlModel(sections[kModel]));
    CORVATH_CHECK(readCollision(scene, sections[kCollision]));
    CORVATH_CHECK(readPlacements(scene, sections[kPlacements]));
    CORVATH_CHECK(readBillboards(scene, sections[kBillboards]));
    scene.particleEffects = copyOf(sections[kEffects]);
    scene.messages = copyOf(sections[kMessages]);
    // The parse serves only as a check; its result is dropped and the raw bytes are kept.
    if (parseMessageTable(scene.messages).failed())
        return failure("the world map's message table does not parse");
    scene.firstTextureAnimations = copyOf(sections[kFirstAnimations]);
    scene.secondTextureAnimations = copyOf(sections[kSecondAnimations]);
    CORVATH_CHECK(readRegions(scene, sections));
    return scene;
}

Result<Bytes> readWorldMapFile(const DiscImage& disc, const DiscFileIndex& index, s32 file)
{
    const DiscFileRecord* record = index.find(kWorldMapDirectory, file);
    // A record that exists but holds no file is treated like a missing one.
    if (!record || !record->holdsFile())
        return failure("the disc lacks world map file ", file);
    return disc.readFile(*record);
}

// The files are counted from the scene's base: base + 1 is the LZSS-packed archive, and base + 9
// the terrain, which is read without unpacking.
Result<WorldMapScene> readWorldMapScene(const DiscImage& disc, const DiscFileIndex& index,
                                        const WorldMapSceneEntry& entry)
{
    const s32 base = entry.baseFile;
    CORVATH_TRY(packed, readWorldMapFile(disc, index, base + 1));
    CORVATH_TRY(archive, decodeLzss(packed));
    CORVATH_TRY(scene, parseWorldMapArchive(archive));
    const std::string key = concat("worldmap/", worldMapSceneOrdinal(base));
    // Comes after the parse, so the disc's own table has to be valid even when it is replaced.
    // Without an override the disc's messages stay.
    if (auto overridden = overrideMessageTable(disc, key, scene.messages, OverrideMode::Fixed))
        scene.messages = std::move(overridden->bytes);
    CORVATH_TRY(terrainFile, readWorldMapFile(disc, index, base + 9));
    CORVATH_ASSIGN(scene.terrain, readTerrainBlocks(terrainFile, entry.terrainWidth, entry.terrainHeight));
    scene.baseFile = base;
    return std::move(scene);
}

// Scenes lie eleven files apart, so scene 2 is read from file 66. The whole archive is parsed to
// reach the messages, so a fault in another section fails this too. Overrides are not applied
// here.
Result<Bytes> readWorldMapSceneMessages(const DiscImage& disc, const DiscFileIndex& index, s32 scene)
{
    CORVATH_TRY(packed, readWorldMapFile(disc, index, 44 + 11 * scene));
    CORVATH_TRY(archive, decodeLzss(packed));
    CORVATH_TRY(parsed, parseWorldMapArchive(archive));
    return std::move(parsed.messages);
}

} // namespace corvath
