/*
 * Serialises the world map's sections, its archive container and its terrain into byte buffers.
 * Where a layout needs offsets, the writer reserves room for them first and patches each one when
 * its target is about to be written, so the offset is the buffer's size at that moment. These
 * offsets count from the start of the writer's own buffer, so a finished section can go anywhere
 * in the archive unchanged.
 */
#include "Formats/WorldMapWriter.h"

#include "base/ByteWriter.h"

namespace sample {

namespace {

constexpr u16 kEnd = 0xFFFF;
constexpr size_t kRegionBytes = 608;

// Copies the object's memory as it stands, so the struct's field order, padding and byte order
// become the file's.
template <typename T>
void writeRecord(ByteWriter& out, const T& record)
{
    out.array<u8>({reinterpret_cast<const u8*>(&record), sizeof record});
}

} // namespace

Bytes writeWorldMapPlaces(const std::vector<WorldMapEntrance>& entrances,
                          const std::array<std::vector<TriggerRecord>, 4>& triggerLists)
{
    ByteWriter out;
    out.fill(8);
    out.writeAt<s32>(0, 8);
    for (const WorldMapEntrance& entrance : entrances)
        for (const s16 word : {entrance.x, entrance.number, entrance.z, s16{0}})
            out.write<s16>(word);
    // The end mark takes the second word, where an entrance has its number; as an s16 it is -1,
    // with the same bits.
    for (const s16 word : {s16{0}, static_cast<s16>(kEnd), s16{0}, s16{0}})
        out.write<s16>(word);
    // Two entrances and the end record take 24 bytes after the header's 8, which puts the table at
    // 32 and the first list at 48.
    const size_t table = out.size();
    out.writeAt<s32>(4, static_cast<s32>(table));
    out.fill(16);
    for (size_t list = 0; list < triggerLists.size(); ++list) {
        out.writeAt<s32>(table + 4 * list, static_cast<s32>(out.size()));
        for (const TriggerRecord& record : triggerLists[list])
            writeRecord(out, record);
        // Written for an empty list too, so each table offset leads to a record.
        writeRecord(out, TriggerRecord{.placeMap = kEnd});
    }
    return out.take();
}

Bytes writeWorldMapCollision(const std::vector<CollisionMesh>& meshes)
{
    ByteWriter out;
    out.fill(4 + 4 * meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        const CollisionMesh& mesh = meshes[i];
        const size_t start = out.size();
        out.writeAt<u32>(4 + 4 * i, static_cast<u32>(start));
        out.write<s32>(static_cast<s32>(mesh.triangles.size()));
        // The vertices' offset counts from this mesh's start, not the section's: 3 triangles give
        // 8 + 14 * 3 = 50. It holds only while a CollisionTriangle is 14 bytes.
        out.write<s32>(static_cast<s32>(8 + 14 * mesh.triangles.size()));
        for (const CollisionTriangle& triangle : mesh.triangles)
            writeRecord(out, triangle);
        for (const CollisionVertex& vertex : mesh.vertices)
            for (const s16 word : {vertex.x, vertex.y, vertex.z, s16{0}})
                out.write<s16>(word);
    }
    return out.take();
}

Bytes writeWorldMapPlacements(const std::vector<ModelPlacement>& placements)
{
    ByteWriter out;
    out.write<s16>(static_cast<s16>(placements.size()));
    for (const ModelPlacement& placement : placements)
        writeRecord(out, placement);
    return out.take();
}

Bytes writeWorldMapBillboards(const std::array<std::vector<BillboardEntry>, kBillboardLists>& lists)
{
    ByteWriter out;
    out.fill(8 * kBillboardLists);
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].empty())
            continue;
        out.writeAt<u32>(8 * i, static_cast<u32>(out.size()));
        out.writeAt<s32>(8 * i + 4, static_cast<s32>(lists[i].size()));
        for (const BillboardEntry& entry : lists[i])
            writeRecord(out, entry);
    }
    return out.take();
}

Bytes writeEncounterRegion(const EncounterRegion& region)
{
    ByteWriter out;
    writeRecord(out, region);
    out.padTo(kRegionBytes);
    return out.take();
}

Bytes writeWorldMapArchive(const WorldMapArchive& archive)
{
    ByteWriter out;
    out.write<u32>(static_cast<u32>(archive.sections.size()));
    out.fill(4 * archive.sections.size());
    for (size_t i = 0; i < archive.sections.size(); ++i) {
        out.writeAt<u32>(4 + 4 * i, static_cast<u32>(out.size()));
        out.bytes(archive.sections[i]);
    }
    return out.take();
}

Bytes writeTerrainFile(const TerrainBlocks& terrain, bool cutLast)
{
    ByteWriter out;
    for (const TerrainBlock& block : terrain.blocks) {
        writeRecord(out, block);
        out.alignTo(kTerrainBlockStride);
    }
    Bytes bytes = out.take();
    // The loop pads the last block to the full stride as well, so the cut can be a fixed length.
    if (cutLast)
        bytes.resize(bytes.size() - (kTerrainBlockStride - kTerrainBlockBytes));
    return bytes;
}

} // namespace sample
