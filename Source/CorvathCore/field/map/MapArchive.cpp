/*
 * Builds a map's data from its two files and puts its images into VRAM. Loading parses the
 * archive, resolves which model each actor places, and gathers the images of both files in one
 * list, split by `archiveImageCount`; the sections left over are moved across as raw bytes.
 * Reading from the disc adds the player's text overrides on top, and keeps the disc's messages if
 * these changed. The first failure ends the load, so no half-built map gets out.
 */
#include "field/map/MapArchive.h"

#include "base/ByteReader.h"
#include "field/map/SpriteImageSection.h"
#include "graphics/vram/Vram.h"
#include "graphics/vram/VramStream.h"

#include <algorithm>
#include <iterator>

namespace corvath {
namespace {

constexpr VramRect kClutBand{0, 480, 256, 32};
// 0x0003, 0x0060 and 0x0C00 together: one pair of bits for each 5-bit channel.
constexpr u16 kClutMark = 0x0C63;

ActorModelPlacement placeModel(size_t actor, const MdlPart& part, u32 textureWords)
{
    // Widened before subtracting, as two 16-bit bounds can lie further apart than 16 signed bits
    // hold. Extents of 100, 40 and 61 give a centre 50, 20 and 30 from the minimum, and a size
    // word of 201.
    const LongVector size = toLongVector(part.boundsMax) - toLongVector(part.boundsMin);
    return {static_cast<u16>(actor), textureWords, part.boundsMin + toShortVector({size.x / 2, size.y / 2, size.z / 2}),
            static_cast<u16>(2 * std::max({size.x, size.y, size.z}) + 1)};
}

Outcome placeModels(MapArchive& map)
{
    // Carried from model to model in the order of the actors, so a changed order or a skipped
    // model would change the words that later placements start with.
    u32 textureWords = 0;
    for (size_t actor = 0; actor < map.actorDefinitions.size(); ++actor) {
        const ActorDefinition& definition = map.actorDefinitions[actor];
        if (definition.flags.has(SlotFlag::Sprite))
            continue;
        // Checked after the sprites are skipped, so a sprite actor's model number may be anything.
        // `parts.front()` below relies on the second test.
        if (definition.model >= map.models.size() || map.models[definition.model].parts.empty())
            return failure("actor ", actor, " places model ", definition.model, ", which the map lacks");
        const MdlPart& part = map.models[definition.model].parts.front();
        map.modelPlacements.push_back(placeModel(actor, part, textureWords));
        // Must follow the placement, which records the words in force before the model's own
        // polygons.
        textureWords = lastPolygonTextureWords(part, textureWords);
    }
    return {};
}

Outcome readImages(MapArchive& map, const FieldArchive& archive, ByteSpan textureStream)
{
    CORVATH_ASSIGN(map.images, readSpriteImageSection(archive).withContext("field archive images"));
    // The count is taken before the streamed images join the list, since it marks where the two
    // kinds meet.
    map.archiveImageCount = map.images.size();
    CORVATH_TRY(streamed, readVramStream(textureStream).withContext("field texture stream"));
    std::ranges::move(streamed, std::back_inserter(map.images));
    return {};
}

Result<MapArchive> loadMapFiles(const DiscImage& disc, const DiscFileIndex& index, u32 map)
{
    CORVATH_TRY(archive, readFieldFile(disc, index, fieldArchiveFile(map)));
    CORVATH_TRY(textures, readFieldFile(disc, index, fieldTextureFile(map)));
    return loadMapArchive(archive, textures);
}

} // namespace

void MapArchive::uploadFirstImages(Vram& vram) const
{
    for (const VramImage& image : std::span(images).first(archiveImageCount))
        vram.writeImage(image);
}

void MapArchive::uploadLaterImages(Vram& vram, bool markClutBand) const
{
    for (const VramImage& image : std::span(images).subspan(archiveImageCount))
        vram.writeImage(image);
    if (!markClutBand)
        return;
    // Read back only after the later images are written, so the mark falls on the colours that
    // VRAM ends up with, whichever image brought them.
    VramImage band = vram.readImage(kClutBand);
    for (u16& colour : band.pixels)
        if (colour != 0)
            colour |= kClutMark;
    vram.writeImage(band);
}

void MapArchive::uploadImages(Vram& vram, bool markClutBand) const
{
    uploadFirstImages(vram);
    uploadLaterImages(vram, markClutBand);
}

Result<MapArchive> loadMapArchive(ByteSpan archiveFile, ByteSpan textureStream)
{
    CORVATH_TRY(archive, parseFieldArchive(archiveFile));
    MapArchive map;
    map.spriteSlots = archive.spriteSlots;
    map.lightVectors = archive.lightVectors;
    map.actorDefinitions = std::move(archive.actorDefinitions);

    CORVATH_ASSIGN(map.models, readMdlModelList(archive.section(MapSection::Models)).withContext("field models"));
    // Needs both the actor definitions and the models in `map`.
    CORVATH_CHECK(placeModels(map));
    CORVATH_ASSIGN(map.walkmesh, parseWalkmesh(archive.section(MapSection::Walkmesh)).withContext("field walkmesh"));
    ByteReader zones(archive.section(MapSection::Zones));
    // The section has no count, so its size gives it: 50 bytes make two zones, and the last two
    // bytes are ignored.
    map.records8 = zones.array<MapZone>(zones.size() / sizeof(MapZone));
    CORVATH_CHECK(readImages(map, archive, textureStream));

    map.spriteSection = std::move(archive.section(MapSection::Sprites));
    map.scriptBytes = std::move(archive.section(MapSection::Scripts));
    map.battleBlock = std::move(archive.section(MapSection::Battles));
    map.messageBytes = std::move(archive.section(MapSection::Messages));
    return map;
}

Result<MapArchive> readFieldMap(const DiscImage& disc, const DiscFileIndex& index, u32 map)
{
    CORVATH_CHECK(checkFieldMapNumber(map));
    CORVATH_TRY(loaded, loadMapFiles(disc, index, map).withContext(concat("field map ", map)));
    // Copied before the overrides are laid, because they replace the messages in place. If the
    // bytes come out the same, `discMessages` stays empty.
    Bytes original = loaded.messageBytes;
    applyMapTextOverrides(disc, map, loaded.messageBytes, loaded.textOverride);
    if (loaded.messageBytes != original)
        loaded.discMessages = std::move(original);
    return std::move(loaded);
}

Result<Bytes> readFieldMapMessages(const DiscImage& disc, const DiscFileIndex& index, u32 map)
{
    // Leaves the texture stream unread and the models and walkmesh unparsed, so faults in those do
    // not keep the messages from being read.
    CORVATH_TRY(archive, readFieldMapArchive(disc, index, map));
    return std::move(archive.section(MapSection::Messages));
}

void applyMapTextOverrides(const DiscImage& disc, u32 map, Bytes& messages, OverriddenTable& textOverride)
{
    // Without an override, both the messages and the table stay as they were.
    if (auto applied = overrideMessageTable(disc, concat("field/", map), messages, OverrideMode::Field)) {
        messages = std::move(applied->bytes);
        textOverride = std::move(applied->overridden);
    }
}

} // namespace corvath
