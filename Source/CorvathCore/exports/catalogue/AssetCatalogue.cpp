#include "exports/catalogue/AssetCatalogue.h"

#include "base/Lzss.h"
#include "base/Strings.h"
#include "battlehud/resources/HudTextures.h"
#include "battleview/files/BattleAssetTextures.h"
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/files/BattleTextureCells.h"
#include "battleview/files/SceneGraphics.h"
#include "field/gears/FieldGears.h"
#include "field/map/MapArchive.h"
#include "field/sprites/SpriteSection.h"
#include "fielddraw/scenery/MapScenery.h"
#include "fielddraw/sprites/MapTextureRefs.h"
#include "gears/model/ModelTextures.h"
#include "gears/packs/BattleModelFiles.h"
#include "gears/packs/FieldGearModel.h"
#include "gears/packs/SceneGraphicsFile.h"
#include "graphics/images/Tim.h"
#include "graphics/texture/TextureRef.h"
#include "graphics/vram/Vram.h"

#include <algorithm>

namespace corvath {

namespace {

using Entries = std::vector<AssetCatalogueEntry>;

/// Past this size a record is no asset: the disc's movies and padding.
constexpr s32 kLargestAssetRecord = 4 * 1024 * 1024;
constexpr u32 kSpriteDirectory = 4;
constexpr std::array<std::pair<s32, s32>, 2> kSpriteFiles{{{5, 37}, {1914, 2034}}};
constexpr s32 kFieldMaps = 730;
constexpr u32 kStageCountDirectory = 15;
constexpr s32 kStageCountFile = 5;
constexpr s32 kSpecialGraphics = 3;
constexpr s32 kPartyMembers = 11;
constexpr s32 kFieldGearModels = 72;

void add(Entries& entries, AssetKind kind, s32 a, s32 b = 0, s32 c = 0)
{
    entries.push_back({kind, {}, a, b, c});
}

void addDiscRecords(Entries& entries, const DiscFileIndex& index)
{
    for (size_t record = 0; record < index.records.size(); ++record) {
        const s32 size = index.records[record].size;
        if (size < 1 || size > kLargestAssetRecord)
            continue;
        const std::optional<DiscFileName> name = index.locate(record);
        add(entries, AssetKind::DiscRecord, static_cast<s32>(record), name ? name->directory : -1,
            name ? static_cast<s32>(name->file) : 0);
    }
}

/// Half the count that the disc keeps as a negative size.
s32 battleStageCount(const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kStageCountDirectory, kStageCountFile);
    return record && record->size < 0 ? -record->size / 2 : 0;
}

void addBattleAssets(Entries& entries, const DiscFileIndex& index, const std::optional<GearModelFiles>& modelFiles,
                     const std::optional<BattleSpriteSources>& effects)
{
    for (s32 stage = 0; stage < battleStageCount(index); ++stage)
        add(entries, AssetKind::Battle, stage, static_cast<s32>(BattleAsset::Stage));
    for (const u32 scene : listBattleScenes(index))
        add(entries, AssetKind::Battle, static_cast<s32>(scene), static_cast<s32>(BattleAsset::Enemies));
    if (modelFiles) {
        for (u32 gear = 0; gear < BattleObjectTables::kGearModels; ++gear)
            for (s32 variant = 0; variant <= modelFiles->tables.gearModels[gear].variantCount; ++variant)
                add(entries, AssetKind::Battle, static_cast<s32>(gear), static_cast<s32>(BattleAsset::Gear), variant);
        for (s32 special = 0; special < kSpecialGraphics; ++special)
            add(entries, AssetKind::Battle, special, static_cast<s32>(BattleAsset::Special));
    }
    if (effects) {
        for (s32 member = 0; member < kPartyMembers; ++member)
            add(entries, AssetKind::BattleParty, member);
        for (s32 effect = -1; effect < effects->effectCount; ++effect)
            add(entries, AssetKind::BattleEffect, effect);
    }
}

Entries listEntries(const DiscFileIndex& index, const std::optional<GearModelFiles>& modelFiles,
                    const std::optional<BattleSpriteSources>& effects)
{
    Entries entries;
    for (const auto& [first, last] : kSpriteFiles)
        for (s32 file = first; file <= last; ++file)
            add(entries, AssetKind::SpriteFile, 0, static_cast<s32>(kSpriteDirectory), file);
    for (s32 map = 0; map < kFieldMaps; ++map)
        add(entries, AssetKind::FieldMap, map);
    addDiscRecords(entries, index);
    addBattleAssets(entries, index, modelFiles, effects);
    add(entries, AssetKind::BattleScreen, 0);
    add(entries, AssetKind::BattleScreen, 1);
    for (s32 model = 0; model < kFieldGearModels; ++model)
        add(entries, AssetKind::FieldGearModel, model);
    return entries;
}

std::string battleEntryName(const AssetCatalogueEntry& entry)
{
    switch (static_cast<BattleAsset>(entry.b)) {
    case BattleAsset::Stage: return formatText("battle/stages/%03d", entry.a);
    case BattleAsset::Enemies: return formatText("battle/enemies/%03d", entry.a);
    case BattleAsset::Gear: return formatText("battle/gears/%02d-%d", entry.a, entry.c);
    case BattleAsset::Special: return formatText("battle/special/%d", entry.a);
    }
    return {};
}

bool isWhollyTransparent(const RgbaImage& image)
{
    for (size_t alpha = 3; alpha < image.texels.size(); alpha += RgbaImage::kTexelSize)
        if (image.texels[alpha] != 0)
            return false;
    return true;
}

} // namespace

AssetCatalogue::AssetCatalogue(const DiscImage& disc, const DiscFileIndex& index) : disc_(disc), index_(index)
{
    if (Result<GearModelFiles> files = openGearModelFiles(disc, index); files.ok())
        modelFiles_ = std::move(*files);
    if (Result<BattleSpriteSources> effects = loadBattleEffects(disc, index); effects.ok())
        effects_ = std::move(*effects);
    entries_ = listEntries(index, modelFiles_, effects_);
    decodedTextures_.max_load_factor(1.0f);
    entryKeys_.max_load_factor(1.0f);
    namedTextures_.max_load_factor(1.0f);
}

AssetCatalogue::~AssetCatalogue() = default;

std::string AssetCatalogue::entryName(size_t entry) const
{
    if (entry >= entries_.size())
        return {};
    const AssetCatalogueEntry& e = entries_[entry];
    switch (e.kind) {
    case AssetKind::SpriteFile: return formatText("sprites/%02d-%04d", e.b, e.c);
    case AssetKind::FieldMap: return formatText("field/%04d", e.a);
    case AssetKind::DiscRecord:
        return e.b < 0 ? formatText("records/%06d", e.a) : formatText("files/%02d/%04d", e.b, e.c);
    case AssetKind::Battle: return battleEntryName(e);
    case AssetKind::BattleParty: return formatText("battle/party/%02d", e.a);
    case AssetKind::BattleEffect: return e.a < 0 ? "battle/effects/common" : formatText("battle/effects/%03d", e.a);
    case AssetKind::BattleScreen: return e.a == 0 ? "battle/hud" : "battle/result";
    case AssetKind::FieldGearModel: return formatText("gears/%02d", e.a);
    }
    return {};
}

Result<std::vector<AssetPicture>> AssetCatalogue::captureNext()
{
    std::vector<AssetPicture> pictures;
    if (cursor_ >= entries_.size())
        return pictures;
    entryKeys_.clear();
    namedTextures_.clear();
    decodedInEntry_.clear();
    const size_t entry = cursor_++;
    const size_t firstUse = indexRecords_.size();
    if (const Outcome captured = captureEntry(entries_[entry], pictures); captured.failed()) {
        // Nothing of the entry is written, so the index lists none of its uses, and a later entry that uses one of
        // its textures writes that texture itself.
        indexRecords_.resize(firstUse);
        for (const NamedTexture& seen : decodedInEntry_)
            decodedTextures_.erase(seen);
        return failure(entryName(entry), ": ", captured.error());
    }
    return pictures;
}

Outcome AssetCatalogue::captureEntry(const AssetCatalogueEntry& entry, std::vector<AssetPicture>& pictures)
{
    if (entry.kind == AssetKind::SpriteFile)
        return captureSpriteFile(entry, pictures);
    if (entry.kind == AssetKind::FieldMap)
        return captureFieldMap(entry.a, pictures);
    if (entry.kind == AssetKind::DiscRecord)
        return captureDiscRecord(entry.a, pictures);
    if (entry.kind == AssetKind::Battle)
        return captureBattleAsset(entry, pictures);
    if (entry.kind == AssetKind::BattleParty || entry.kind == AssetKind::BattleEffect)
        return captureBattleSprites(entry, pictures);
    if (entry.kind == AssetKind::BattleScreen)
        return captureBattleScreen(entry.a == 0, pictures);
    return captureFieldGearModel(entry.a, pictures);
}

Outcome AssetCatalogue::captureFieldMap(s32 map, std::vector<AssetPicture>& pictures)
{
    // A map that the disc lacks, or holds only a placeholder for, fails to read as a damaged one does.
    CORVATH_TRY(archive, readFieldMap(disc_, index_, static_cast<u32>(map)));
    CORVATH_TRY(scenery, buildMapScenery(archive));
    // Read before anything is cut out, as the field refuses the whole map for a sprite file it cannot read.
    CORVATH_TRY(sprites, parseSpriteSection(archive.spriteSection));
    Vram vram;
    archive.uploadImages(vram, false);
    for (const std::vector<TextureRef>& textures : {scenery.listTextureRefs(), listScriptImageTextureRefs(archive)})
        for (const TextureRef& texture : textures)
            captureTexture(vram, {texture, nullptr}, pictures, {});
    captureMapSprites(archive, sprites, vram, pictures);
    return {};
}

Outcome AssetCatalogue::captureDiscRecord(s32 record, std::vector<AssetPicture>& pictures)
{
    CORVATH_TRY(bytes, disc_.readFile(index_.records[static_cast<size_t>(record)]));
    captureImages(bytes, pictures);
    if (const Result<Bytes> unpacked = decodeLzss(bytes); unpacked.ok())
        captureImages(*unpacked, pictures);
    if (const std::optional<u32> sections = countFileSections(bytes)) {
        for (u32 section = 1; section <= *sections; ++section)
            if (const Result<Bytes> unpacked = decodeLzssSection(bytes, section); unpacked.ok())
                captureImages(*unpacked, pictures);
    }
    return {};
}

Outcome AssetCatalogue::captureBattleAsset(const AssetCatalogueEntry& entry, std::vector<AssetPicture>& pictures)
{
    if (!modelFiles_)
        return {};
    // Placed where the battle puts them, so that the keys are those its texture lookups ask for.
    Vram vram;
    CORVATH_TRY(textures, collectBattleAssetTextures(disc_, index_, *modelFiles_, static_cast<BattleAssetKind>(entry.b),
                                                     entry.a, entry.c, vram));
    for (const RegionTextureRef& texture : textures)
        captureTexture(vram, texture, pictures, {});
    if (static_cast<BattleAsset>(entry.b) != BattleAsset::Enemies)
        return {};
    CORVATH_TRY(scene, loadSceneGraphics(disc_, index_, entry.a));
    return exportSceneSpriteCells(scene, cellVisitor(pictures));
}

std::function<void(const Vram&, const TextureRef&, std::string_view)>
AssetCatalogue::cellVisitor(std::vector<AssetPicture>& pictures)
{
    return [this, &pictures](const Vram& vram, const TextureRef& texture, std::string_view name) {
        captureTexture(vram, {texture, nullptr}, pictures, std::string(name));
    };
}

Outcome AssetCatalogue::captureBattleSprites(const AssetCatalogueEntry& entry, std::vector<AssetPicture>& pictures)
{
    if (!effects_)
        return {};
    if (entry.kind == AssetKind::BattleParty)
        return exportCharacterCells(*effects_, static_cast<u32>(entry.a), cellVisitor(pictures));
    if (entry.a < 0)
        return exportCommonEffectCells(*effects_, cellVisitor(pictures));
    return exportEffectCells(*effects_, entry.a, cellVisitor(pictures));
}

Outcome AssetCatalogue::captureBattleScreen(bool hud, std::vector<AssetPicture>& pictures)
{
    // The parts of the sheets draw from the VRAM that the battle holds, each with the palette that VRAM holds where
    // it names one; each face in turn stands where the first face frame draws it.
    return visitHudTextures(disc_, index_, !hud, [&](const Vram& vram, const TextureRef& region) {
        captureTexture(vram, {region, nullptr}, pictures, {});
    });
}

Outcome AssetCatalogue::captureFieldGearModel(s32 model, std::vector<AssetPicture>& pictures)
{
    CORVATH_TRY(files, loadFieldGearModel(disc_, index_, static_cast<u32>(model)));
    // The field's first slot in its first bank: where a map's only gear would be shown.
    constexpr s32 kFirstBank = 0;
    constexpr u32 kFirstSlot = 0;
    Vram vram;
    for (const RegionTextureRef& texture :
         extractModelTextures(vram, files.pack, gearSlotVramPlace(kFirstBank, kFirstSlot)))
        captureTexture(vram, texture, pictures, {});
    return {};
}

void AssetCatalogue::captureImages(ByteSpan bytes, std::vector<AssetPicture>& pictures)
{
    for (const Tim& tim : findTims(bytes)) {
        if (!tim.image.palette)
            continue;
        // Each picture alone in a VRAM of its own, so that no other picture's texels or palette reach its key.
        fileVram_ = std::make_unique<Vram>();
        fileVram_->writeImage(tim.image);
        std::vector<RegionTextureRef> textures;
        regionTextureRefs(fileVram_->regions(), textures);
        for (const RegionTextureRef& texture : textures)
            captureTexture(*fileVram_, texture, pictures, {});
    }
}

void AssetCatalogue::captureTexture(const Vram& vram, const RegionTextureRef& region,
                                    std::vector<AssetPicture>& pictures, const std::string& name)
{
    const TextureRef& texture = region.texture;
    const std::span<const Colour15> palette =
        region.colours ? std::span<const Colour15>(*region.colours) : std::span<const Colour15>();
    // A key that the loader gives is the one that texture replacement looks this texture up by.
    const TextureKey key = region.key != 0   ? region.key
                           : palette.empty() ? vram.textureKey(texture)
                                             : textureKeyFromDigest(hashTexels(vram, texture), palette);
    // A texture under two names goes onto both sheets; within one name, once. Its key stays the plain one, which
    // is what texture replacement looks up.
    NamedTexture seen{key, name};
    if (!name.empty() && !namedTextures_.insert(seen).second)
        return;
    if (name.empty() && entryKeys_.contains(key))
        return;
    if (!decodedTextures_.contains(seen)) {
        RgbaImage image =
            palette.empty() ? decodeTexture(vram, texture) : decodeTextureWithPalette(vram, texture, palette);
        if (isWhollyTransparent(image))
            return;
        decodedTextures_.insert(seen);
        decodedInEntry_.push_back(std::move(seen));
        pictures.push_back({key, std::move(image), name});
    }
    if (entryKeys_.insert(key).second) {
        const bool whole = texture.wholeWidth != 0;
        indexRecords_.push_back({key, static_cast<u32>(cursor_ - 1),
                                 static_cast<u16>(whole ? texture.wholeWidth : texture.width),
                                 static_cast<u16>(whole ? texture.wholeHeight : texture.height)});
    }
}

} // namespace corvath
