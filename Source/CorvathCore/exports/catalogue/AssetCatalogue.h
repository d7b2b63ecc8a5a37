// What the texture export walks: a fixed list of the disc's assets (sprite files, field maps, every disc file, the
// battle's stages, enemies, gears and effects, its HUD and result screen, the field's gear models). Each entry's
// textures are cut out of VRAM once for the whole run, under the key that texture replacement looks them up by,
// and every entry that uses a texture lists it in the index.
#pragma once

#include "battleview/files/BattleSpriteSources.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"
#include "gears/packs/BattleModelFiles.h"
#include "graphics/texture/TextureDecoding.h"
#include "graphics/texture/TextureKey.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace corvath {

class Vram;
struct MapArchive;
struct RegionTextureRef;
struct SpriteFile;
struct SpriteVramPlaces;
struct TextureRef;

enum class AssetKind : u8 {
    SpriteFile = 0,
    FieldMap = 1,
    DiscRecord = 2,
    Battle = 3,
    BattleParty = 4,
    BattleEffect = 5,
    BattleScreen = 6,
    FieldGearModel = 7,
};

/// The battle's assets, in `AssetCatalogueEntry::b` of a `AssetKind::Battle` entry.
enum class BattleAsset : s32 { Stage = 0, Enemies = 1, Gear = 2, Special = 3 };

struct AssetCatalogueEntry {
    AssetKind kind = AssetKind::SpriteFile;
    u8 unused[3]{};
    s32 a = 0;
    /// A second number, or the battle asset.
    s32 b = 0;
    s32 c = 0;
};
static_assert(sizeof(AssetCatalogueEntry) == 16);
static_assert(offsetof(AssetCatalogueEntry, a) == 4);

/// One texture cut out for the export.
struct AssetPicture {
    TextureKey key = 0;
    RgbaImage image;
    /// Empty, or the part it came from, such as "cells-3": named textures share a sheet.
    std::string name;
};

struct TextureIndexRecord {
    TextureKey key = 0;
    u32 entry = 0;
    u16 width = 0;
    u16 height = 0;
};

class AssetCatalogue {
public:
    /// Never fails: a part of the list whose tables cannot be read is left out.
    AssetCatalogue(const DiscImage& disc, const DiscFileIndex& index);
    ~AssetCatalogue();

    const std::vector<AssetCatalogueEntry>& entries() const { return entries_; }
    size_t cursor() const { return cursor_; }
    /// In the order found, over the whole run.
    const std::vector<TextureIndexRecord>& indexRecords() const { return indexRecords_; }

    /// A path below the export's folder: "field/0012", "battle/gears/07-0" and the like.
    std::string entryName(size_t entry) const;

    /// The pictures of the entry at the cursor that no earlier entry gave, and the cursor moves on either way. A
    /// failure is the entry's name and the loader's sentence, and leaves no use of the entry in the index. Past the
    /// end: none.
    Result<std::vector<AssetPicture>> captureNext();

private:
    Outcome captureEntry(const AssetCatalogueEntry& entry, std::vector<AssetPicture>& pictures);
    /// A figure's cells where the field lays the sprite files that belong to no map; nothing for one whose frames
    /// draw from pictures already in VRAM.
    Outcome captureSpriteFile(const AssetCatalogueEntry& entry, std::vector<AssetPicture>& pictures);
    /// The scenery's textures, those of the script pictures, then those of the map's sprite files.
    Outcome captureFieldMap(s32 map, std::vector<AssetPicture>& pictures);
    /// The first 32: those that bring their pixels composed into a VRAM of their own, under their cell set's name;
    /// the others drawn over the map's pictures in `mapVram`, keeping the parts drawn with their own palettes.
    void captureMapSprites(const MapArchive& archive, std::span<const SpriteFile> files, Vram& mapVram,
                           std::vector<AssetPicture>& pictures);
    /// Each frame of one cell set, composed with its palette at `places`.
    void captureComposedCells(const SpriteFile& file, const SpriteVramPlaces& places, u32 set, Vram& vram,
                              const std::string& name, std::vector<AssetPicture>& pictures);
    /// The model's textures where the field's first gear slot lays them, each with the model's own palette.
    Outcome captureFieldGearModel(s32 model, std::vector<AssetPicture>& pictures);
    Outcome captureDiscRecord(s32 record, std::vector<AssetPicture>& pictures);
    Outcome captureBattleAsset(const AssetCatalogueEntry& entry, std::vector<AssetPicture>& pictures);
    Outcome captureBattleSprites(const AssetCatalogueEntry& entry, std::vector<AssetPicture>& pictures);
    /// Hands each composed cell's texture to `captureTexture` under the cell's name.
    std::function<void(const Vram&, const TextureRef&, std::string_view)>
    cellVisitor(std::vector<AssetPicture>& pictures);
    /// The HUD's pictures, or the result screen's.
    Outcome captureBattleScreen(bool hud, std::vector<AssetPicture>& pictures);
    void captureImages(ByteSpan bytes, std::vector<AssetPicture>& pictures);
    void captureTexture(const Vram& vram, const RegionTextureRef& texture, std::vector<AssetPicture>& pictures,
                        const std::string& name);

    /// A texture's key and the name of the part it was cut for: one texture under two names gives two pictures,
    /// and both keep the texture's own key.
    using NamedTexture = std::pair<TextureKey, std::string>;
    struct NamedTextureHash {
        size_t operator()(const NamedTexture& texture) const
        {
            return std::hash<TextureKey>{}(texture.first) ^ std::hash<std::string>{}(texture.second) << 1;
        }
    };

    const DiscImage& disc_;
    const DiscFileIndex& index_;
    /// The battle's model files, when their tables could be read.
    std::optional<GearModelFiles> modelFiles_;
    /// The battle's sprites and effects, when they could be read.
    std::optional<BattleSpriteSources> effects_;
    std::vector<AssetCatalogueEntry> entries_;
    size_t cursor_ = 0;
    /// The textures cut out so far, each under the name it was given (empty for none).
    std::unordered_set<NamedTexture, NamedTextureHash> decodedTextures_;
    /// Those of `decodedTextures_` that the entry being captured added.
    std::vector<NamedTexture> decodedInEntry_;
    std::unordered_set<TextureKey> entryKeys_;
    std::unordered_set<NamedTexture, NamedTextureHash> namedTextures_;
    std::vector<TextureIndexRecord> indexRecords_;
    std::unique_ptr<Vram> fileVram_;
};

} // namespace corvath
