/*
 * Gets from a map number to the parsed archive of that map. The number is checked against the
 * range first, then the file is read from the disc and refused if it is a placeholder, and its
 * bytes are cut into header fields, actor definitions and unpacked sections. Errors pick up the
 * map and the section they belong to on their way out.
 */
#include "field/map/FieldArchive.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"

namespace corvath {
namespace {

/// What the disc's mastering tool wrote for the maps that belong to the other disc.
bool isPlaceholder(ByteSpan file)
{
    return asText(file).starts_with("It's CDMAKE Dummy !");
}

Result<Bytes> decodeSection(ByteSpan archive, u32 offset, u32 size)
{
    // An offset equal to the archive's size is refused too, so the decoder gets at least one byte,
    // and `subspan` never starts past the end.
    if (offset >= archive.size())
        return failure("it lies past the archive");
    return decodeLzssPrefix(archive.subspan(offset), size);
}

} // namespace

Result<FieldArchive> parseFieldArchive(ByteSpan bytes)
{
    ByteReader in(bytes);
    const auto header = in.read<FieldArchiveHeader>();
    if (in.overran())
        return failure("field archive is shorter than its header");

    FieldArchive archive;
    for (size_t i = 0; i < kSpriteSlotCount; ++i)
        archive.spriteSlots[i] = {header.spriteSlots[i].x, header.spriteSlots[i].y, header.spriteSlots[i].free == 0};
    // Entries 4 and 5, the third light's pair, are dropped, so the ambient colour moves from entry
    // 6 to entry 4.
    for (size_t i = 0; i < kKeptLightVectors.size(); ++i)
        archive.lightVectors[i] = header.lightBlock[kKeptLightVectors[i]];
    // The definitions follow the header directly: three actors take bytes 400 to 447.
    archive.actorDefinitions = in.array<ActorDefinition>(header.actorCount);
    if (in.overran())
        return failure("field archive's actor definitions run past it");

    for (size_t i = 0; i < kMapSectionCount; ++i)
        CORVATH_ASSIGN(archive.sections[i], decodeSection(bytes, header.sectionOffsets[i], header.sectionSizes[i])
                                                .withContext(concat("field archive section ", i)));
    return archive;
}

Outcome checkFieldMapNumber(u32 map)
{
    if (map >= kFieldMapCount)
        return failure("there is no field map ", map);
    return {};
}

Result<Bytes> readFieldFile(const DiscImage& disc, const DiscFileIndex& index, s32 file)
{
    CORVATH_TRY(bytes, readDiscFileOrFail(disc, index, kFieldDirectory, file));
    if (isPlaceholder(bytes))
        return failure("this disc holds a placeholder for file ", file, " of directory 4");
    return std::move(bytes);
}

bool isRealFieldMap(const DiscImage& disc, const DiscFileIndex& index, u32 map)
{
    if (map >= kFieldMapCount)
        return false;
    const auto bytes = readDiscFileOrFail(disc, index, kFieldDirectory, fieldArchiveFile(map));
    // A file that cannot be read counts as real, so that loading the map reports the error instead
    // of the map passing for one of the other disc.
    return bytes.failed() || !isPlaceholder(*bytes);
}

Result<FieldArchive> readFieldMapArchive(const DiscImage& disc, const DiscFileIndex& index, u32 map)
{
    CORVATH_CHECK(checkFieldMapNumber(map));
    const std::string context = concat("field map ", map);
    CORVATH_TRY(bytes, readFieldFile(disc, index, fieldArchiveFile(map)).withContext(context));
    return parseFieldArchive(bytes).withContext(context);
}

} // namespace corvath
