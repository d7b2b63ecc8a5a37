#include "Game/BattleFiles.h"

#include "Formats/BattleSequenceWriter.h"
#include "Formats/BattleSpriteWriter.h"
#include "Formats/DiscBuilder.h"
#include "Formats/IndexedPicture.h"
#include "Formats/MeshBuilder.h"
#include "Formats/StageWriter.h"
#include "Formats/TmdWriter.h"
#include "Game/Figures.h"
#include "Game/Sounds.h"

#include <array>
#include <utility>

namespace sample {

namespace {

constexpr u32 kStagesDirectory = 15;
constexpr u32 kSetupDirectory = 12;
constexpr u32 kCommonDirectory = 44;
constexpr u32 kCharacterDirectory = 45;
/// Where the executable keeps the marker model.
constexpr u32 kMarkerModelAddress = 0x8001C76C;
/// Where the executable keeps the sounds of each battle-start transition kind.
constexpr u32 kStartSoundsAddress = 0x8004F388;
/// The ids of the battle's effect sets and banks, apart from the field's.
constexpr u16 kStartEffectSet = 40, kCommonEffectSet = 41;
constexpr u16 kBattleBank = 40, kAlternateBattleBank = 41;

/// The stage's own textures: the grass tile and the hills on the horizon, in VRAM page 10.
constexpr s16 kGrassX = 640, kHillsX = 656;
constexpr s16 kStagePaletteY = 255;

const std::vector<Colour15> kMeadowColours{kTransparentColour, colourOf(0x4C8A3C), colourOf(0x5E9E46),
                                           colourOf(0x3E7432), colourOf(0x86B858), colourOf(0x6E6A78),
                                           colourOf(0x8A86A0), colourOf(0xA8B4D0)};

IndexedPicture grassTile()
{
    IndexedPicture tile(64, 64, kMeadowColours, 2);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x * 7 + y * 13) % 23 == 0)
                tile.set(x, y, (x + y) % 2 == 0 ? 4 : 3);
    tile.fillRect({0, 31, 64, 2}, 1);
    tile.fillRect({31, 0, 2, 64}, 1);
    return tile;
}

/// Blue-grey hills against the sky, darker in front.
IndexedPicture hills()
{
    IndexedPicture picture(256, 64, kMeadowColours, 0);
    for (int x = 0; x < 256; ++x) {
        const int far = 24 + (x * 5 % 37) / 3 - (x / 16 % 3) * 2;
        const int near = 40 + (x * 3 % 29) / 4;
        picture.fillRect({x, far, 1, 64 - far}, 7);
        picture.fillRect({x, near, 1, 64 - near}, 6);
        picture.fillRect({x, 56, 1, 8}, 5);
    }
    return picture;
}

ModelTexture textureOf(const VramImage& image, bool isPalette)
{
    return {.isPalette = isPalette,
            .x = image.rect.x,
            .y = image.rect.y,
            .width = image.rect.width,
            .height = image.rect.height,
            .pixels = image.pixels};
}

/// The meadow's four trees, by their trunks' middles (x, z), far out at its corners.
constexpr std::array<std::pair<s16, s16>, 4> kMeadowTrees{{{-2600, 2400}, {2500, 2600}, {-2800, -2200}, {2700, -2500}}};
/// How near a trunk's middle the one who acts may come: its trunk's half width, and a little more.
constexpr s16 kTrunkReach = 130;

/// A meadow with rocks and a few trees around the ground where the fighters stand.
GearModelPack meadowModel()
{
    const Surface grass{.colour = {92, 150, 70}};
    const Surface rock{.colour = {120, 116, 128}};
    const Surface trunk{.colour = {96, 64, 40}};
    const Surface leaves{.colour = {52, 110, 56}};
    MeshBuilder mesh;
    mesh.grid({-3000, 0, 3000}, {1000, 0, 0}, {0, 0, -1000}, 6, 6, grass);
    for (const auto& [x, z] : kMeadowTrees)
        mesh.box({s16(x - 90), -700, s16(z - 90)}, {s16(x + 90), 0, s16(z + 90)}, trunk, trunk)
            .box({s16(x - 420), -1500, s16(z - 420)}, {s16(x + 420), -700, s16(z + 420)}, leaves, leaves);
    for (const auto& [x, z] : {std::pair{-1900, 2800}, {1600, -2900}, {2900, 600}})
        mesh.box({s16(x - 200), -220, s16(z - 160)}, {s16(x + 200), 0, s16(z + 160)}, rock, rock);

    const IndexedPicture tile = grassTile(), distance = hills();
    return {.textures = {textureOf(tile.texelImage(kGrassX, 0), false),
                         textureOf(tile.paletteImage({kGrassX, kStagePaletteY}), true),
                         textureOf(distance.texelImage(kHillsX, 0), false),
                         textureOf(distance.paletteImage({kHillsX, kStagePaletteY}), true)},
            .parts = {mesh.part()},
            .skeleton = {{0}},
            .flags = {GearPackFlag::NoShadow, GearPackFlag::KeepsTexturePlaces}};
}

StageRecordArt meadowRecord(ByteSpan layout)
{
    StageRecordArt stage;
    stage.layout.assign(layout.begin(), layout.end());
    stage.floorBounds = {3000, -3000, -3000, 3000};
    // The hills far off, and the meadow's grid running to the horizon below them.
    stage.panels = {{.kind = 2,
                     .anchorHeight = -400,
                     .anchorDistance = 12000,
                     .pictureX = u16(kHillsX),
                     .pictureY = 0,
                     .scrollOrTile = 1,
                     .paletteX = u16(kHillsX),
                     .paletteY = u16(kStagePaletteY),
                     .scrollRate = 256,
                     .horizonFactor = 64,
                     .fadeDivisor = 1,
                     .fadeStart = 0},
                    {.kind = 3,
                     .anchorHeight = 0,
                     .anchorDistance = 9000,
                     .pictureX = u16(kGrassX),
                     .pictureY = 0,
                     .scrollOrTile = 64,
                     .carriedOrHeight = 0,
                     .paletteX = u16(kGrassX),
                     .paletteY = u16(kStagePaletteY),
                     .spacing = 1500,
                     .scrollRate = 384,
                     .horizonFactor = 320}};
    stage.gridShape = {512, 256, 0, 0};
    stage.panelColours = {{{112, 156, 216}, {150, 190, 120}, {70, 110, 58}}};
    stage.lightDirection = {-2048, 2896, -2048};
    // A lit texture shows its own colours at half the light's full strength, so the light over the ambient brings
    // a gear's plates, where it falls straight on them, half as bright again, as the field's gear scenes light them.
    stage.lightColour = {2048, 2000, 1900};
    stage.backColour = {60, 60, 64};
    stage.colour1144 = {255, 255, 255};
    // The first view, which an event's opening keeps, looks over the party's shoulders across the meadow: the
    // enemies beyond the party, and the horizon with its hills below the panels and the event's lines.
    stage.cameraPresets = {{{{0, -330, -1900}, {0, -80, 0}}}, {{{-2600, -1100, -2200}, {0, -300, 0}}}};
    stage.floor = StageFloorArt::grid(-3000, -3000, 1000, 6, 6, 0);
    // The trunks, which whoever acts is pushed out of: an obstacle's three values are its x and z, then its reach.
    for (const auto& [x, z] : kMeadowTrees)
        stage.obstacles.push_back({x, z, kTrunkReach});
    // Sequence 0, which the stage's model runs when the battle begins, only stands.
    stage.sequences = {BattleSequence().add(0).bytes()};
    return stage;
}

/// A gold point turned down over whoever is chosen: four sides and a lid, brighter at the tip.
TmdObjectArt markerModel()
{
    TmdObjectArt marker;
    marker.vertices = {{0, 40, 0}, {-24, 0, -24}, {24, 0, -24}, {24, 0, 24}, {-24, 0, 24}};
    const TmdRgb tip{255, 236, 140}, rim{200, 140, 40}, lid{255, 210, 90};
    for (u16 side = 0; side < 4; ++side) {
        const u16 a = u16(1 + side), b = u16(1 + (side + 1) % 4);
        marker.primitives.push_back({.gouraud = true, .colours = {tip, rim, rim}, .vertices = {0, b, a}});
    }
    marker.primitives.push_back({.colours = {lid}, .vertices = {1, 2, 3}});
    marker.primitives.push_back({.colours = {lid}, .vertices = {1, 3, 4}});
    return marker;
}

/// A white star that flashes where a blow lands.
Bytes sparkSprite(u32 colour)
{
    IndexedPicture star(16, 16, {kTransparentColour, colourOf(colour), colourOf(0xFFFFFF)});
    star.drawLine(8, 0, 8, 15, 1);
    star.drawLine(0, 8, 15, 8, 1);
    star.drawLine(2, 2, 13, 13, 1);
    star.drawLine(13, 2, 2, 13, 1);
    star.fillEllipse({5, 5, 6, 6}, 2);
    SpriteArt art;
    art.frames = {SpriteFrameArt::standing(star)};
    art.animations = {SpriteAnimationArt::cycle({{1}}, 4)};
    art.paletteSets = {star.palette};
    return writeSpriteFile(art);
}

void addFighters(DiscBuilder& disc)
{
    BattleSetupTables tables;
    for (const auto& [character, look] : kFriendLooks) {
        const u32 sprite = kFirstCharacterBattleFile + 2 * character;
        tables.characterFiles[character] = {sprite, sprite + 1};
        tables.imageWidths[character] = 16;
        disc.addFile(kCharacterDirectory, sprite, writeBattleSpriteFile(makeFigureBattleSprite(look)));
        disc.addFile(kCharacterDirectory, sprite + 1, writeBattleSpriteFile(makeFigureAttackSprite(look)));
    }
    disc.addFile(kSetupDirectory, 4, writeBattleSetupProgram(tables));
}

/// The common effects: a spark whose sprite brings its own cells, an empty image list, the effect set they sound
/// from and the battle's two second banks.
void addCommonEffects(DiscBuilder& disc)
{
    disc.addFile(kCommonDirectory, 1, Bytes(4, 0));
    disc.addFile(kCommonDirectory, 2, writeBattleSpriteFile(sparkSprite(0xFFFFFF)));
    const std::vector<Effect> effects = makeEffects();
    disc.addFile(kCommonDirectory, 3, writeEffectFile(kCommonEffectSet, u16(BankId::Effects), effects));
    const std::vector<BankInstrument> instruments = makeInstruments();
    disc.addFile(kCommonDirectory, 5, writeInstrumentBank(kBattleBank, instruments));
    disc.addFile(kCommonDirectory, 7, writeInstrumentBank(kAlternateBattleBank, instruments));
}

/// The effects a battle starts with: a gust as the picture breaks or waves away, and a chime as it clears.
void addStartSounds(DiscBuilder& disc)
{
    disc.addFile(kSetupDirectory, 2, writeEffectFile(kStartEffectSet, u16(BankId::Effects), makeEffects()));
    const u8 gust = u8(Sound::Wind), chime = u8(Sound::Chime), none = 255;
    std::array<std::array<u8, 3>, 6> rows{};
    rows.fill({gust, chime, none});
    disc.executable().place("the battle start sounds", kStartSoundsAddress, rows);
}

} // namespace

void addBattleStage(DiscBuilder& disc, ByteSpan layout)
{
    disc.addFile(kStagesDirectory, 6, writeStageModelFile(meadowModel(), {{0, 0, 0, 0}}));
    disc.addFile(kStagesDirectory, 7, writeStageRecordFile(meadowRecord(layout)));
}

void addBattleFiles(DiscBuilder& disc)
{
    addFighters(disc);
    addCommonEffects(disc);
    addStartSounds(disc);
    disc.executable().place("the marker model", kMarkerModelAddress, writeTmdFile(markerModel()));
}

} // namespace sample
