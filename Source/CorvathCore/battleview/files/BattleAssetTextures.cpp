/*
 * Gathers the texture images of one battle asset, chosen by kind and number. Each kind has its own
 * path: load the files, settle where the textures and palettes lie in VRAM, then extract the
 * images with that place. Stages and scenes are read through the disc and its index, gears and
 * special models through the model files. A failed load is returned as the result in place of a
 * partial list.
 */
#include "battleview/files/BattleAssetTextures.h"

#include "battleview/files/BattleStageData.h"
#include "battleview/files/SceneGraphics.h"
#include "battleview/stage/StagePanels.h"
#include "gears/packs/BattleModelFiles.h"

namespace corvath {

namespace {

/// The scene's model entries keep their palettes from this row on, one row for each entry.
constexpr s16 kScenePaletteRow = 451;
constexpr ModelVramPlace kSpecialModelPlace{.imageX = 768, .imageY = 256, .paletteX = 0, .paletteY = 475};

void append(ModelTextureImages& to, ModelTextureImages images)
{
    to.insert(to.end(), images.begin(), images.end());
}

Result<ModelTextureImages> stageTextures(const DiscImage& disc, const DiscFileIndex& index, s32 number, Vram& vram)
{
    CORVATH_TRY(stage, loadBattleStage(disc, index, number));
    // The stage's model is given no place of its own, unlike the other kinds. The images of its
    // panels follow those of the model in the list.
    ModelTextureImages images = extractModelTextures(vram, stage.model.pack, std::nullopt);
    append(images, stagePanelTextureImages(buildStagePanels(stage.record), stage));
    return images;
}

Result<ModelTextureImages> sceneTextures(const DiscImage& disc, const DiscFileIndex& index, s32 number, Vram& vram)
{
    CORVATH_TRY(scene, loadSceneGraphics(disc, index, number));
    const std::optional<std::vector<u32>> columns = layoutSceneImageSets(scene);
    if (!columns)
        return failure("scene ", number, "'s image sets run past its file");
    ModelTextureImages images;
    for (size_t i = 0; i < scene.entries.size(); ++i) {
        const SceneGraphicsEntry& entry = scene.entries[i];
        // Skipped entries still count in i, so the palette rows keep their gaps: entry 2 uses row
        // 453 even when entry 1 is passed over.
        if (!entry.isModel() || entry.shares())
            continue;
        CORVATH_TRY(model, readSceneModelEntry(scene, static_cast<s32>(i)));
        const ModelVramPlace place{.imageX = static_cast<s16>((*columns)[i]),
                                   .imageY = static_cast<s16>(kSceneImageRow),
                                   .paletteX = 0,
                                   .paletteY = static_cast<s16>(kScenePaletteRow + static_cast<s32>(i))};
        append(images, extractModelTextures(vram, model.modelPack, place));
    }
    return images;
}

/// As the objects place a party member's gear: its first place, with the first gear's palette row.
Result<ModelTextureImages> gearTextures(const GearModelFiles& modelFiles, s32 number, s32 variant, Vram& vram)
{
    CORVATH_TRY(model, modelFiles.loadGearModel(number, variant));
    // The low half of the word is x and the high half is y, so 0x01000280 would mean x 640, y 256.
    const u32 word = modelFiles.tables.partyPlaces[0];
    const ModelVramPlace place{.imageX = static_cast<s16>(word),
                               .imageY = static_cast<s16>(word >> 16),
                               .paletteX = 0,
                               .paletteY = static_cast<s16>(kEnemyPaletteRow)};
    ExtraTextures extra;
    // A variant with parts and its own model pack comes first, and that pack works out its texture
    // place from the gear's. Otherwise loose variant textures use the gear's place unchanged, and
    // without either the extra set stays empty.
    if (model.variant && !model.variant->parts.empty() && model.variant->modelPack)
        extra = {model.variant->modelPack->textures, model.variant->modelPack->texturePlace(place)};
    else if (model.variant && model.variant->textures)
        extra = {*model.variant->textures, place};
    return extractModelTextures(vram, model.modelPack, place, extra);
}

} // namespace

Result<ModelTextureImages> collectBattleAssetTextures(const DiscImage& disc, const DiscFileIndex& index,
                                                      const GearModelFiles& modelFiles, BattleAssetKind kind,
                                                      s32 number, s32 variant, Vram& vram)
{
    // Only gear models use the variant number; the other kinds ignore it.
    switch (kind) {
    case BattleAssetKind::Stage: return stageTextures(disc, index, number, vram);
    case BattleAssetKind::Scene: return sceneTextures(disc, index, number, vram);
    case BattleAssetKind::GearModel: return gearTextures(modelFiles, number, variant, vram);
    case BattleAssetKind::SpecialModel: {
        CORVATH_TRY(model, modelFiles.loadSpecialModel(number));
        return extractModelTextures(vram, model.modelPack, kSpecialModelPlace);
    }
    }
    // Reached only by a kind outside the cases above, which gives an empty list and not a failure.
    return ModelTextureImages{};
}

} // namespace corvath
