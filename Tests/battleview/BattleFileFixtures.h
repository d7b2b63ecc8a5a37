// Small battle files for the readers' tests, made with the sample disc's writers.
#pragma once

#include "Formats/BattleSpriteWriter.h"
#include "Formats/DiscBuilder.h"
#include "Formats/GearPackWriter.h"
#include "Formats/SpriteWriter.h"
#include "Formats/StageWriter.h"

#include <optional>

namespace corvath::test {

/// One frame of texture already in VRAM, one standing animation, one palette.
inline Bytes smallSpriteFile(u16 red = 0x1F)
{
    sample::SpriteArt art;
    art.frames = {{.parts = {{.cell = sample::SpriteTexels{0, 0, 16, 24, 0}, .prefixes = {}}}}};
    art.animations = {sample::SpriteAnimationArt::cycle({{1}}, 4)};
    std::vector<Colour15> palette(16);
    palette[1] = Colour15{red};
    art.paletteSets = {palette};
    return sample::writeSpriteFile(art);
}

/// A model pack of one part and its skeleton, for a stage's model.
inline GearModelPack smallStagePack()
{
    GearModelPack pack;
    pack.parts.resize(1);
    pack.skeleton.resize(1);
    return pack;
}

inline sample::StageRecordArt smallStage()
{
    sample::StageRecordArt stage;
    stage.layout.assign(836, 0);
    stage.modelScale = 3000;
    stage.trackPoolSize = 48;
    stage.floorBounds = {1000, -1000, -800, 800};
    stage.panels = {{.kind = 2, .anchorHeight = -300, .anchorDistance = 4000, .pictureX = 640, .pictureY = 256}};
    stage.panelColours = {{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}};
    stage.lightDirection = {-2048, 3000, 1000};
    stage.backColour = {1, 2, 3};
    stage.cameraPresets = {{{{0, -600, -1800}, {0, -100, 0}}}};
    stage.floor = sample::StageFloorArt::grid(-1000, -800, 500, 4, 4, 0);
    stage.obstacles = {{1, 2, 3}, {4, 5, 6}};
    stage.sequences = {Bytes{0x10, 0x20}, Bytes{0x30, 0x40, 0x50}};
    return stage;
}

/// A section that only its tag tells apart.
inline Bytes tagged(std::string_view tag, size_t size)
{
    Bytes bytes(tag.begin(), tag.end());
    bytes.resize(size, 7);
    return bytes;
}

/// A disc with the setup program's tables, three characters' files, two effects and the common effects.
inline sample::OpenedDisc battleFilesDisc(u32 effectRecordCount = 2 * 2 + 32, s32 imagelessSize = 16,
                                          const std::optional<Bytes>& firstEffectImages = std::nullopt)
{
    sample::DiscBuilder disc;
    sample::BattleSetupTables tables;
    tables.characterFiles[0] = {20, 21};
    tables.characterFiles[2] = {22, 23};
    tables.imageWidths = {8, 9, 10};
    tables.imagesX = 128;
    disc.addFile(12, 4, sample::writeBattleSetupProgram(tables));
    disc.addFile(12, 2, Bytes(30, 1));
    disc.addFile(45, 20, sample::writeBattleSpriteFile(smallSpriteFile()));
    disc.addFile(45, 21, sample::writeBattleSpriteFile(smallSpriteFile(), {tagged("seds", 8)}));
    disc.addFile(45, 22, Bytes(5000, 0));
    disc.addCount(14, 1, effectRecordCount);
    disc.addFile(14, 34, sample::writeBattleSpriteFile(smallSpriteFile()));
    disc.addFile(14, 35, firstEffectImages.value_or(Bytes(size_t(imagelessSize), 9)));
    Bytes placeholder{'I', 't', '\'', 's', ' ', 'C', 'D', 'M', 'A', 'K', 'E', ' ', 'D', 'u', 'm', 'm', 'y', ' ', '!'};
    disc.addFile(14, 36, placeholder);
    disc.addFile(14, 37, Bytes(17, 9));
    disc.addFile(44, 1, Bytes{0, 0, 0, 0});
    disc.addFile(44, 2, sample::writeBattleSpriteFile(smallSpriteFile()));
    return disc.open();
}

} // namespace corvath::test
