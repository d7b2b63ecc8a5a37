/*
 * Packs a field map into one archive: a fixed header, the actor definitions as they are, then the
 * sections, LZSS-packed one after another. The header goes in last, over space kept free at the
 * start, because the places of the sections are known only once they have been packed. The smaller
 * writers make plain bytes of the kind those sections hold.
 */
#include "Formats/FieldArchiveWriter.h"

#include "Formats/LzssPacker.h"
#include "Formats/WalkmeshWriter.h"
#include "base/ByteWriter.h"

namespace sample {

FieldArchive makeEmptyFieldArchive()
{
    FieldArchive archive;
    // An empty list section still has to be a sectioned file with no entries, not zero bytes.
    for (const MapSection list : {MapSection::Tims, MapSection::Models, MapSection::Sprites, MapSection::SpriteImages})
        archive.section(list) = writeSectionedFile({});
    archive.section(MapSection::Walkmesh) = writeWalkmesh({{WalkmeshLayer{}}, {}});
    return archive;
}

Bytes writeSpriteImageSet(const std::vector<VramImage>& images)
{
    std::vector<Bytes> entries;
    for (const VramImage& image : images) {
        ByteWriter out;
        out.write<s16>(image.rect.width);
        out.write<s16>(image.rect.height);
        out.array<u16>(image.pixels);
        entries.push_back(out.take());
    }
    return writeSectionedFile(entries);
}

Bytes writeMapZones(const std::vector<MapZone>& zones)
{
    ByteWriter out;
    out.array<MapZone>(zones);
    return out.take();
}

Bytes writeFieldArchive(const FieldArchive& archive)
{
    FieldArchiveHeader header{};
    // The stored flag is the reverse of `inUse`: it is set for a free slot.
    for (size_t i = 0; i < kSpriteSlotCount; ++i)
        header.spriteSlots[i] = {archive.spriteSlots[i].x, archive.spriteSlots[i].y, 0, !archive.spriteSlots[i].inUse};
    for (size_t i = 0; i < kKeptLightVectors.size(); ++i)
        header.lightBlock[kKeptLightVectors[i]] = archive.lightVectors[i];
    header.actorCount = static_cast<u16>(archive.actorDefinitions.size());

    ByteWriter out;
    out.fill(sizeof header);
    out.array<ActorDefinition>(archive.actorDefinitions);
    for (size_t i = 0; i < kMapSectionCount; ++i) {
        // The size is that before packing, while the offset counts packed bytes from the start of
        // the archive.
        header.sectionSizes[i] = static_cast<u32>(archive.sections[i].size());
        header.sectionOffsets[i] = static_cast<u32>(out.size());
        out.bytes(packLzss(archive.sections[i]));
        out.alignTo(4);
    }
    out.writeAt<FieldArchiveHeader>(0, header);
    return out.take();
}

} // namespace sample
