// The catalogue's sprite files: the figures whose frames bring their own pixels are composed frame by frame where
// the field lays them, and each frame's cells are cut out with the palette set that the field gives them. Those whose
// frames draw from pictures already in VRAM show only over their map's pictures.
#include "exports/catalogue/AssetCatalogue.h"

#include "base/Strings.h"
#include "field/map/FieldArchive.h"
#include "field/map/MapArchive.h"
#include "field/sprites/SpriteSection.h"
#include "graphics/sprite/SpriteLayout.h"
#include "graphics/sprite/SpritePartRecord.h"
#include "graphics/texture/TextureRef.h"
#include "graphics/texture/TextureWords.h"
#include "graphics/vram/Vram.h"

namespace corvath {

namespace {

/// The colours of one palette set, in 16-bit units of a VRAM row.
u32 paletteSetWidth(const SpriteFile& file)
{
    return SpritePaletteTable{&file, file.paletteSection}.coloursPerSet();
}

/// Whether a part is drawn with a palette of the set laid at `places`, not with one that the map's pictures hold.
bool drawsWithOwnPalette(const SpritePartRecord& part, const SpriteVramPlaces& places, u32 setWidth)
{
    const ClutPosition clut = decodeClutWord(part.clut);
    return clut.y == places.paletteY && clut.x >= places.paletteX &&
           clut.x < places.paletteX + static_cast<s32>(setWidth);
}

} // namespace

Outcome AssetCatalogue::captureSpriteFile(const AssetCatalogueEntry& entry, std::vector<AssetPicture>& pictures)
{
    CORVATH_TRY(file, readSpriteFileFromDisc(disc_, index_, entry.b, entry.c));
    // Its frames draw from texture that a map or a program puts in VRAM: alone it shows nothing.
    if (file.hasCompactFrames())
        return {};
    Vram vram;
    for (u32 set = 0; set < file.paletteSetCount(); ++set)
        captureComposedCells(file, cacheSlotPlacement(), set, vram, formatText("cells-%u", set), pictures);
    return {};
}

void AssetCatalogue::captureMapSprites(const MapArchive& archive, std::span<const SpriteFile> files, Vram& mapVram,
                                       std::vector<AssetPicture>& pictures)
{
    // The map's figures share one VRAM of their own, as the field's sprite area is theirs alone.
    Vram spriteVram;
    for (u32 i = 0; i < std::min(files.size(), kSpriteSlotCount); ++i) {
        const SpriteFile& file = files[i];
        for (u32 set = 0; set < file.paletteSetCount(); ++set) {
            const SpriteVramPlaces places = spriteFilePlacement(archive.spriteSlots, i, static_cast<s32>(set));
            if (!file.hasCompactFrames()) {
                captureComposedCells(file, places, set, spriteVram, formatText("sprite-%02u-cells-%u", i, set),
                                     pictures);
                continue;
            }
            const u32 setWidth = paletteSetWidth(file);
            file.forEachFrame(
                places, set, mapVram,
                [&](std::span<const SpritePartRecord> parts) {
                    for (const SpritePartRecord& part : parts)
                        if (drawsWithOwnPalette(part, places, setWidth))
                            captureTexture(mapVram, {textureRefOfSpritePart(part), nullptr}, pictures, {});
                },
                true);
        }
    }
}

void AssetCatalogue::captureComposedCells(const SpriteFile& file, const SpriteVramPlaces& places, u32 set, Vram& vram,
                                          const std::string& name, std::vector<AssetPicture>& pictures)
{
    // The palette goes in with the cells: the texels are keyed with the colours that VRAM holds for them.
    file.forEachFrame(
        places, set, vram,
        [&](std::span<const SpritePartRecord> parts) {
            for (const SpritePartRecord& part : parts)
                captureTexture(vram, {textureRefOfSpritePart(part), nullptr}, pictures, name);
        },
        true);
}

} // namespace corvath
