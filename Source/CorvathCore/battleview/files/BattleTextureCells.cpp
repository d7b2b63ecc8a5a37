/*
 * Replays how the battle puts sprites into VRAM and hands each part of each composed frame to a
 * visitor. The export functions choose palette and image places, load into VRAM any images the
 * sprite needs beforehand, and end in composeCellSet. Characters and effects get a separate VRAM
 * for each cell set, while a scene's sprites share one, because a later entry may use images an
 * earlier one placed.
 */
#include "battleview/files/BattleTextureCells.h"

#include "base/ByteReader.h"
#include "battleview/effects/VramRectangles.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/files/SceneGraphics.h"
#include "graphics/sprite/SpritePartRecord.h"
#include "graphics/texture/TextureRef.h"
#include "graphics/vram/Vram.h"
#include "graphics/vram/VramStream.h"

#include <cstdio>
#include <memory>

namespace corvath {

namespace {

// Where the battle lays its sprites' palettes and images.
constexpr SpriteVramPlaces kAttackPlace{0, 448, 768, 256};
// The four numbers are palette x, palette y, image x and image y, in the order characterPlace
// fills them.
constexpr SpriteVramPlaces kCommonEffectsPlace{0, 465, 896, 0};
constexpr SpriteVramPlaces kEffectPlace{0, 500, 896, 256};
constexpr s32 kCharacterPaletteY = 448;
constexpr s32 kCharacterImagesY = 448;
constexpr s32 kScenePaletteY = 451;

SpriteVramPlaces characterPlace(const BattleSpriteSources& sources)
{
    return {0, kCharacterPaletteY, sources.characterImagesX + 256, kCharacterImagesY};
}

/// Bit 15 of the frame table's word: the sprite's cells lie where the characters' or the effects' own do.
bool usesOwnPlace(const SpriteFile& sprite)
{
    // A frame table lying outside the file counts as a clear bit. A word of 0x8003 sets it, 0x0003
    // doesn't.
    return spanHolds(sprite.bytes, sprite.frameSection, 2) &&
           (loadAt<u16>(sprite.bytes, sprite.frameSection) >> 15) != 0;
}

// The visitor gets the VRAM being composed, not a copy, so it has to take its pixels before it
// returns: later frames may be composed into the same VRAM, and composeEachCellSet drops it after
// the cell set.
void composeCellSet(const SpriteFile& sprite, const SpriteVramPlaces& placement, u32 cellSet, Vram& vram,
                    bool frameFlag, const std::string& name, const TextureCellVisitor& visit)
{
    sprite.forEachFrame(
        placement, cellSet, vram,
        [&](std::span<const SpritePartRecord> parts) {
            for (const SpritePartRecord& part : parts)
                visit(vram, textureRefOfSpritePart(part), name);
        },
        frameFlag);
}

/// Each cell set into its own copy of `start`, or into a fresh VRAM.
void composeEachCellSet(const SpriteFile& sprite, const SpriteVramPlaces& placement, const Vram* start, bool frameFlag,
                        std::string_view prefix, const TextureCellVisitor& visit)
{
    // There is one cell set for each palette set, under the same number; a sprite without palette
    // sets yields no cells.
    for (u32 cellSet = 0; cellSet < sprite.paletteSetCount(); ++cellSet) {
        // Starting afresh each time keeps one cell set's images from showing up in the cells of
        // the next.
        auto vram = start ? std::make_unique<Vram>(*start) : std::make_unique<Vram>();
        composeCellSet(sprite, placement, cellSet, *vram, frameFlag, concat(prefix, cellSet), visit);
    }
}

} // namespace

void exportSpriteCells(const BattleSpriteFile& file, const SpriteVramPlaces& placement, const TextureCellVisitor& visit,
                       const Vram* start, bool frameFlag)
{
    composeEachCellSet(file.sprite, placement, start, frameFlag, "cells-", visit);
}

Outcome exportCharacterCells(const BattleSpriteSources& sources, u32 character, const TextureCellVisitor& visit)
{
    // Both files are read before the first visit, so a failure in either leaves the visitor
    // uncalled.
    CORVATH_TRY(sprite, sources.characterBattleSprite(character));
    CORVATH_TRY(attacks, sources.characterAttacks(character));
    exportSpriteCells(sprite, characterPlace(sources), visit, nullptr, true);
    const SpriteVramPlaces place = usesOwnPlace(attacks.sprite) ? characterPlace(sources) : kAttackPlace;
    composeEachCellSet(attacks.sprite, place, nullptr, true, "attacks-cells-", visit);
    return {};
}

Outcome exportCommonEffectCells(const BattleSpriteSources& sources, const TextureCellVisitor& visit)
{
    CORVATH_TRY(images, sources.commonEffectImages());
    CORVATH_TRY(effects, sources.commonEffects());
    auto vram = std::make_unique<Vram>();
    // The images must be in place before the cells are exported, since each cell set starts from a
    // copy of this VRAM.
    if (!writeImageList(*vram, images, 0))
        return failure("the common effects' images run past their file");
    exportSpriteCells(effects, kCommonEffectsPlace, visit, vram.get(), false);
    return {};
}

Outcome exportEffectCells(const BattleSpriteSources& sources, s32 effect, const TextureCellVisitor& visit)
{
    // A placeholder is a success without cells; going on would try to parse its text as a sprite
    // file.
    if (sources.isPlaceholderEffect(effect))
        return {};
    CORVATH_TRY(file, sources.effectSprite(effect));
    CORVATH_TRY(images, sources.effectImages(effect));
    auto vram = std::make_unique<Vram>();
    // An effect without images comes back as no bytes, which is not a stream to decode; its sprite
    // is then composed over a fresh VRAM.
    if (!images.empty()) {
        CORVATH_TRY(decoded, readVramStream(images));
        for (const VramImage& image : decoded)
            vram->writeImage(image);
    }
    // The bit decides both the place and the frame flag: set, the effects' place without the flag;
    // clear, the attacks' place with it.
    const bool own = usesOwnPlace(file.sprite);
    exportSpriteCells(file, own ? kEffectPlace : kAttackPlace, visit, vram.get(), !own);
    // Sprites in added sections go to the effects' place whatever their own bit says. Names count
    // from the first added section, so the container's section 3 gives "section-0-cells-0".
    for (size_t section = 0; section < file.sectionSprites.size(); ++section)
        if (const std::optional<SpriteFile>& sprite = file.sectionSprites[section])
            composeEachCellSet(*sprite, kEffectPlace, vram.get(), false, concat("section-", section, "-cells-"), visit);
    return {};
}

Outcome exportSceneSpriteCells(const SceneGraphics& scene, const TextureCellVisitor& visit)
{
    // The columns are laid out for the whole scene first, because each depends on how much room
    // the entries before it take, models included.
    const std::optional<std::vector<u32>> columns = layoutSceneImageSets(scene);
    if (!columns)
        return failure("the scene's image sets run past its file");
    auto vram = std::make_unique<Vram>();
    PlacedImageSets placer;
    for (u32 index = 0; index < scene.entries.size() && index < columns->size(); ++index) {
        const SceneGraphicsEntry& entry = scene.entries[index];
        // Models are passed over before placing, so the placer counts sprite sets alone, and a
        // sharing sprite entry's number refers to that count.
        if (entry.kind != 0)
            continue;
        const u32 placed = placer.place(scene, entry, (*columns)[index], *vram);
        // Column 0 is a valid place, so success is read from the mark and not from the value; the
        // column is the low 16 bits.
        if ((placed & PlacedImageSets::kPlacedMark) == 0 || entry.first < SceneGraphicsEntry::kFirstOffset ||
            entry.first >= scene.bytes.size())
            return failure("sprite entry ", index, " cannot be placed as the setup places it");
        CORVATH_TRY(sprite, parseBattleSpriteFile(ByteSpan(scene.bytes).subspan(entry.first)));
        char name[32];
        std::snprintf(name, sizeof name, "sprite-%02u-cells-%u", index, unsigned{entry.spriteByte});
        // Each entry has a palette row of its own by its index in the scene: entry 2 uses row 453.
        const SpriteVramPlaces place{0, kScenePaletteY + s32(index), s32(placed & 0xFFFF), 256};
        // Only the cell set that the entry names is composed, not each one the sprite has.
        composeCellSet(sprite.sprite, place, entry.spriteByte, *vram, true, name, visit);
    }
    return {};
}

} // namespace corvath
