// Small battle files for the readers' tests, made with the sample disc's writers.
#pragma once

#include "Formats/BattleSpriteWriter.h"
#include "Formats/GearPackWriter.h"
#include "Formats/SpriteWriter.h"
#include "Formats/StageWriter.h"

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

} // namespace corvath::test
