/*
 * Reads a party sprite file from the disc when its number and colouring are first asked for, and
 * answers later requests from a map, failures included.
 */
#include "fielddraw/sprites/PartyFileCache.h"

#include "disc/files/GameDirectories.h"
#include "field/map/FieldArchive.h"
#include "field/sprites/SpriteSection.h"
#include "graphics/colour/AlternateColours.h"

namespace corvath {
namespace {

constexpr s32 kFirstPartySpriteFile = 5;

} // namespace

const SpriteFile* PartyFileCache::spriteFile(s32 spriteNumber, bool recoloured)
{
    const auto [entry, isNew] = files_.try_emplace({spriteNumber, recoloured});
    std::optional<SpriteFile>& file = entry->second;
    if (isNew) {
        Result<SpriteFile> read =
            readSpriteFileFromDisc(*disc_, *index_, kFieldDirectory, kFirstPartySpriteFile + spriteNumber);
        if (read.ok() && !read->hasCompactFrames())
            file = std::move(*read);
        // The recoloured file is a separate read under its own key, so the plain one keeps its
        // colours.
        if (file && recoloured)
            recolorPaletteOranges(file->bytes);
    }
    return file ? &*file : nullptr;
}

} // namespace corvath
