/*
 * Cuts a map's sprite section into files, reads single sprite files from disc, and works out where
 * a map's file lies in VRAM. Both readers end in `readSpriteFile`, and a failure in one file fails
 * the whole section.
 */
#include "field/sprites/SpriteSection.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "field/map/FieldArchive.h"
#include "graphics/texture/TextureWords.h"

#include <algorithm>

namespace corvath {
namespace {

/// What a plain file begins with: the number of its sections.
constexpr u32 kPlainFileMark = 3;
constexpr ClutPosition kFirstMapPalette{256, 480};

} // namespace

Result<std::vector<SpriteFile>> parseSpriteSection(ByteSpan section)
{
    ByteReader in(section);
    const u32 count = in.read<u32>();
    if (in.overran())
        return failure("sprite section is shorter than its count");
    const std::vector<u32> starts = in.array<u32>(count);
    if (in.overran())
        return failure("sprite section names ", count, " files its ", section.size(), " bytes cannot hold");

    // The offsets need not ascend, so a sorted copy finds each end while `starts` keeps the files'
    // order. Offsets 20 and 12 in 40 bytes give 20 to 40, then 12 to 20.
    std::vector<size_t> boundaries(starts.begin(), starts.end());
    boundaries.push_back(section.size());
    std::ranges::sort(boundaries);

    std::vector<SpriteFile> files;
    for (const size_t start : starts) {
        const std::string name = concat("sprite file ", files.size());
        if (start >= section.size())
            return failure(name, " starts past its section");
        // Always finds an end, because the section's size is among the boundaries and `start` lies
        // below it. Equal offsets give the same file twice, not an empty one.
        const size_t end = *std::ranges::upper_bound(boundaries, start);
        CORVATH_TRY(file, readSpriteFile(section.subspan(start, end - start)).withContext(name));
        files.push_back(std::move(file));
    }
    return files;
}

Result<SpriteFile> readSpriteFileFromDisc(const DiscImage& disc, const DiscFileIndex& index, s32 directory, s32 file)
{
    const DiscFileRecord* record = index.find(static_cast<u32>(directory), file);
    if (!record)
        return failure("sprite file ", directory, "/", file, " is not in the file index");
    CORVATH_TRY(bytes, disc.readFile(*record));
    // Any other first word means the file is packed.
    if (loadAt<u32>(bytes, 0) != kPlainFileMark)
        CORVATH_ASSIGN(bytes, decodeLzss(bytes));
    return readSpriteFile(bytes);
}

SpriteVramPlaces spriteFilePlacement(std::span<const SpritePlacement> placements, u32 file, s32 palette)
{
    // Each file has a palette row of its own: file 2 uses row 482.
    return {.paletteX = kFirstMapPalette.x + kClutAlignment * palette,
            .paletteY = kFirstMapPalette.y + static_cast<s32>(file),
            .cellAtX = placements[file].x,
            .cellAtY = placements[file].y};
}

} // namespace corvath
