/*
 * Checks the catalogue that walks a disc's sprites, maps, records, battle files and gears and cuts
 * out the textures each uses. Entries are fixed when a catalogue is made; captureNext then handles
 * the one at the cursor and moves on, whether it succeeds or fails. A texture is handed out once
 * per name, while the index records each entry that uses it, so tests compare the two. The early
 * tests use the sample disc, some with damaged files laid over it. The later ones build a tiny
 * disc whose colours show which palette and part a picture came from.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/FieldArchiveWriter.h"
#include "Formats/GearPackWriter.h"
#include "Formats/IndexedPicture.h"
#include "Formats/LzssPacker.h"
#include "Formats/MeshBuilder.h"
#include "Formats/SpriteWriter.h"
#include "Formats/TimWriter.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "base/ByteWriter.h"
#include "base/Strings.h"
#include "battlehud/resources/HudTextures.h"
#include "battleview/files/SceneGraphics.h"
#include "disc/files/GameDirectories.h"
#include "disc/overlays/ModFiles.h"
#include "exports/catalogue/AssetCatalogue.h"
#include "field/map/FieldArchive.h"
#include "gears/packs/FieldGearModel.h"
#include "gears/packs/SceneGraphicsFile.h"
#include "graphics/vram/Vram.h"

#include <gmock/gmock.h>

#include <map>
#include <ranges>
#include <set>

namespace corvath::test {
namespace {

class AssetCatalogues : public testing::Test {
protected:
    sample::OpenedDisc disc = openSampleDisc();
    // Must stay declared after disc, from which it is built.
    AssetCatalogue catalogue{disc.image, disc.index};

    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (size_t entry = 0; entry < catalogue.entries().size(); ++entry)
            all.push_back(catalogue.entryName(entry));
        return all;
    }
};

TEST_F(AssetCatalogues, TheEntriesComeInTheirOrderUnderTheirNames)
{
    const std::vector<std::string> all = names();
    // There are 154 sprite files, 33 numbered from 5 to 37 and 121 numbered from 1914 to 2034,
    // followed by 730 field maps. Each expected position below follows from these two counts.
    ASSERT_GT(all.size(), 154u + 730u);
    EXPECT_EQ(all[0], "sprites/04-0005");
    EXPECT_EQ(all[32], "sprites/04-0037");
    EXPECT_EQ(all[33], "sprites/04-1914");
    EXPECT_EQ(all[153], "sprites/04-2034");
    EXPECT_EQ(all[154], "field/0000");
    EXPECT_EQ(all[154 + 729], "field/0729");
    // The index opens with the movies: movie 0 is file 2 of directory 25.
    EXPECT_EQ(all[154 + 730], "files/25/0002");
    EXPECT_EQ(all.back(), "gears/71");
    // Counted from the end: 72 gears, 00 to 71, close the list, so the result screen stands 73
    // from the end and the HUD one before it.
    EXPECT_EQ(all[all.size() - 73], "battle/result");
    EXPECT_EQ(all[all.size() - 74], "battle/hud");

    // Each kind once at least, in the order of the kinds; names fit 31 characters.
    std::vector<AssetKind> kinds;
    for (const AssetCatalogueEntry& entry : catalogue.entries()) {
        // A kind is noted whenever it differs from the one before, so a kind split into two runs
        // would appear twice and fail the comparison.
        if (kinds.empty() || kinds.back() != entry.kind)
            kinds.push_back(entry.kind);
    }
    // The sample's battle tables read, so all eight kinds are there.
    EXPECT_THAT(kinds, testing::ElementsAre(AssetKind::SpriteFile, AssetKind::FieldMap, AssetKind::DiscRecord,
                                            AssetKind::Battle, AssetKind::BattleParty, AssetKind::BattleEffect,
                                            AssetKind::BattleScreen, AssetKind::FieldGearModel));
    for (const std::string& name : all)
        EXPECT_LE(name.size(), 31u) << name;
    // No record past 4 MiB, and none that holds no file.
    for (const AssetCatalogueEntry& entry : catalogue.entries())
        if (entry.kind == AssetKind::DiscRecord) {
            // For a disc record, the entry's first number is its position in the disc index.
            const s32 size = disc.index.records[static_cast<size_t>(entry.a)].size;
            EXPECT_TRUE(size >= 1 && size <= 4 * 1024 * 1024) << entry.a;
        }
}

TEST_F(AssetCatalogues, EachTextureIsGivenOnceAndIndexedUnderEveryEntryThatUsesIt)
{
    // Keyed by texture and name together, because one texture may be handed out under two names
    // but not twice under the same one.
    std::set<std::pair<TextureKey, std::string>> given;
    std::set<TextureKey> keys;
    std::map<TextureKey, std::set<u32>> entriesOf;
    size_t pictures = 0;
    std::set<AssetKind> kindsGiven;
    std::set<u32> failed;
    while (catalogue.cursor() < catalogue.entries().size()) {
        // Read before the call, which moves the cursor on; afterwards it no longer names the entry
        // that was captured.
        const size_t entry = catalogue.cursor();
        const Result<std::vector<AssetPicture>> captured = catalogue.captureNext();
        // The sample leaves some of the battle's models out: such an entry fails alone, under its name.
        if (captured.failed()) {
            EXPECT_THAT(captured.error(), testing::StartsWith(catalogue.entryName(entry) + ": "));
            // A failed entry must still advance the cursor, or this loop would not end.
            EXPECT_EQ(catalogue.cursor(), entry + 1);
            failed.insert(static_cast<u32>(entry));
            continue;
        }
        if (!captured->empty())
            kindsGiven.insert(catalogue.entries()[entry].kind);
        for (const AssetPicture& picture : *captured) {
            ++pictures;
            // Once for the run; a texture under two names, once under each.
            EXPECT_TRUE(given.emplace(picture.key, picture.name).second) << formatHexKey(picture.key);
            keys.insert(picture.key);
            // Four bytes for each texel: red, green, blue and alpha.
            EXPECT_EQ(picture.image.texels.size(), size_t(picture.image.width) * picture.image.height * 4);
        }
    }
    ASSERT_GT(pictures, 0u);
    // The sample's field gears give none of their own: the guardian's texture is its battle model's, and the lantern
    // has none.
    EXPECT_THAT(kindsGiven, testing::ElementsAre(AssetKind::SpriteFile, AssetKind::FieldMap, AssetKind::DiscRecord,
                                                 AssetKind::Battle, AssetKind::BattleParty, AssetKind::BattleEffect,
                                                 AssetKind::BattleScreen));
    ASSERT_FALSE(failed.empty());
    // The index and the pictures are checked both ways. Each indexed key must have been handed out
    // at some point, and each key handed out must be in the index. An entry may list a key once,
    // and a failed entry may list none.
    for (const TextureIndexRecord& record : catalogue.indexRecords()) {
        EXPECT_TRUE(entriesOf[record.key].insert(record.entry).second) << "once per entry";
        EXPECT_FALSE(failed.contains(record.entry)) << "an entry that failed writes nothing to be indexed";
        EXPECT_TRUE(keys.contains(record.key)) << "every texture indexed is written: " << formatHexKey(record.key);
    }
    for (const TextureKey key : keys)
        EXPECT_TRUE(entriesOf.contains(key)) << "indexed by the key that texture replacement looks up";
    // With the cursor at the end, a further call succeeds with no pictures and is not an error.
    EXPECT_TRUE(catalogue.captureNext()->empty()) << "past the end";
}

/// The first scene's enemies: their stage's textures are cut out before the scene's own graphics are read.
size_t firstEnemiesEntry(const AssetCatalogue& catalogue, u32 scene)
{
    const auto& entries = catalogue.entries();
    // A battle entry holds the scene in its first number and the kind of asset in its second. If
    // no entry matches, the result is the number of entries.
    return static_cast<size_t>(std::ranges::find_if(entries,
                                                    [&](const AssetCatalogueEntry& entry) {
                                                        return entry.kind == AssetKind::Battle &&
                                                               entry.b == static_cast<s32>(BattleAsset::Enemies) &&
                                                               entry.a == static_cast<s32>(scene);
                                                    }) -
                               entries.begin());
}

// The index records that belong to one entry, in the order the catalogue made them.
std::vector<TextureIndexRecord> usesOf(const AssetCatalogue& catalogue, size_t entry)
{
    std::vector<TextureIndexRecord> uses;
    std::ranges::copy_if(catalogue.indexRecords(), std::back_inserter(uses),
                         [&](const TextureIndexRecord& use) { return use.entry == entry; });
    return uses;
}

// Compares a run on the sound disc with one on a disc whose first scene breaks off part way. The
// failed entry must leave no uses behind, and textures it had already cut out must still be handed
// out by a later entry that needs them.
TEST(AssetCatalogueFailures, AnEntryThatFailsAfterCapturingLeavesNoUseInTheIndex)
{
    sample::OpenedDisc disc = openSampleDisc();
    const std::vector<u32> scenes = listBattleScenes(disc.index);
    ASSERT_GE(scenes.size(), 2u);
    const u32 scene = scenes[0];
    // Goes through every earlier entry first, as a catalogue can be advanced in order and what it
    // hands out depends on what came before. Failures on the way are ignored, since the sample
    // lacks some battle models.
    const auto captureTo = [](AssetCatalogue& catalogue, size_t entry) {
        while (catalogue.cursor() < entry)
            (void)catalogue.captureNext();
        return catalogue.captureNext();
    };
    {
        AssetCatalogue sound(disc.image, disc.index);
        const size_t entry = firstEnemiesEntry(sound, scene);
        // Run on the undamaged disc first: without textures to lose here, an empty list of uses
        // after the failure would prove nothing.
        ASSERT_OK(captureTo(sound, entry));
        ASSERT_FALSE(usesOf(sound, entry).empty()) << "the fixture captures before it fails";
    }
    // The scene's last figure damaged: what comes before it is cut out by then.
    SceneGraphics graphics = loadSceneGraphics(disc.image, disc.index, static_cast<s32>(scene)).value();
    // Copied before the damage is done, because the second scene is given these good bytes further
    // down.
    const Bytes undamaged = graphics.bytes;
    // Searching from the back finds the last entry that is not a model, so everything before it
    // has been read when the failure comes.
    const auto figure = std::ranges::find_if(graphics.entries | std::views::reverse,
                                             [](const SceneGraphicsEntry& entry) { return !entry.isModel(); });
    ASSERT_NE(figure, (graphics.entries | std::views::reverse).end());
    // Overwrites the four bytes at the start of the figure with 0xFFFFFFFF, which makes the figure
    // unreadable while the rest of the file stays as it was.
    storeAt<u32>(graphics.bytes, figure->first, 0xFFFFFFFF);
    // A later scene shows the same figures, so it uses what the damaged one had cut out.
    const auto recordOf = [&](u32 of) {
        const DiscFileRecord* file = disc.index.find(kSceneGraphicsDirectory, sceneGraphicsFile(of));
        // The distance from the first record gives the record number by which a replacement file
        // is laid over the disc.
        return static_cast<s32>(file - disc.index.records.data());
    };
    // The first scene gets the damaged graphics and the second the undamaged copy of the same
    // figures. The disc image has to be changed before the catalogue below is built from it.
    disc.image.modFiles =
        makeModFiles(disc.index, 1,
                     {{.recordNumber = recordOf(scene), .bytes = std::make_shared<const Bytes>(graphics.bytes)},
                      {.recordNumber = recordOf(scenes[1]), .bytes = std::make_shared<const Bytes>(undamaged)}});
    AssetCatalogue damaged(disc.image, disc.index);
    const size_t entry = firstEnemiesEntry(damaged, scene);
    // What it had cut out before it failed is written by the next entry that uses it.
    std::set<TextureKey> given;
    while (damaged.cursor() < damaged.entries().size()) {
        const size_t at = damaged.cursor();
        const Result<std::vector<AssetPicture>> captured = damaged.captureNext();
        // One entry is expected to fail, with the sprite file named in its error. Other failures
        // come from the sample's absent models and are passed over.
        if (at == entry)
            EXPECT_THAT(captured.error(), testing::HasSubstr("battle sprite file"));
        else if (captured.ok())
            for (const AssetPicture& picture : *captured)
                given.insert(picture.key);
    }
    EXPECT_THAT(usesOf(damaged, entry), testing::IsEmpty());
    // If the failed entry's textures had been marked as handed out, a later entry would index them
    // without any picture having been given, and this check would find the key.
    for (const TextureIndexRecord& use : damaged.indexRecords())
        EXPECT_TRUE(given.contains(use.key)) << damaged.entryName(use.entry) << " " << formatHexKey(use.key);
}

// Three ways for a map to be unreadable, each with its own message under the map's own entry: a
// placeholder file, a damaged archive, and no file on the disc at all.
TEST(AssetCatalogueFailures, AMapThatCannotBeReadIsNamedWhetherDamagedAPlaceholderOrLacking)
{
    sample::OpenedDisc disc = openSampleDisc();
    const auto recordOf = [&](u32 map) {
        // Gives the map's record number, or -1 when the index has no such file or its record holds
        // none, which serves below to sort the maps into present and lacking.
        const DiscFileRecord* file = disc.index.find(kFieldDirectory, fieldArchiveFile(map));
        return file && file->holdsFile() ? static_cast<s32>(file - disc.index.records.data()) : -1;
    };
    const auto name = [](u32 map) { return formatText("field/%04u", map); };
    std::vector<u32> present, lacking;
    for (u32 map = 0; map < 730; ++map)
        (recordOf(map) >= 0 ? present : lacking).push_back(map);
    ASSERT_GE(present.size(), 2u);
    ASSERT_FALSE(lacking.empty()) << "the sample has fewer maps than the game";
    const u32 placeholderMap = present[0], damagedMap = present[1];
    Bytes placeholder(2048, 0);
    // The words stand at the very start of the file and the rest stays zero.
    std::ranges::copy(std::string_view("It's CDMAKE Dummy !"), placeholder.begin());
    disc.image.modFiles = makeModFiles(
        disc.index, 1,
        {{.recordNumber = recordOf(placeholderMap), .bytes = std::make_shared<const Bytes>(std::move(placeholder))},
         {.recordNumber = recordOf(damagedMap), .bytes = std::make_shared<const Bytes>(Bytes(64, 0xEE))}});
    AssetCatalogue catalogue(disc.image, disc.index);
    std::map<std::string, std::string> failures;
    while (catalogue.cursor() < catalogue.entries().size()) {
        const size_t entry = catalogue.cursor();
        // Other kinds are captured too and their results dropped, because the catalogue has one
        // cursor and reaches a map by working through what comes before it.
        if (catalogue.entries()[entry].kind != AssetKind::FieldMap) {
            (void)catalogue.captureNext();
            continue;
        }
        if (const auto captured = catalogue.captureNext(); captured.failed())
            failures[catalogue.entryName(entry)] = captured.error();
    }
    // A map's archive is file 2 * map + 184 of directory 4, so map 1 would be file 186.
    EXPECT_EQ(failures[name(placeholderMap)],
              concat(name(placeholderMap), ": field map ", placeholderMap, ": this disc holds a placeholder for file ",
                     2 * placeholderMap + 184, " of directory 4"));
    EXPECT_THAT(failures[name(damagedMap)],
                testing::StartsWith(concat(name(damagedMap), ": field map ", damagedMap, ": field archive")));
    for (const u32 map : lacking)
        EXPECT_EQ(failures[name(map)],
                  concat(name(map), ": field map ", map, ": the disc lacks file ", 2 * map + 184, " of directory 4"));
    // Nothing else may fail: the failures are the lacking maps and the two that were replaced.
    EXPECT_EQ(failures.size(), lacking.size() + 2);
}

// Visits the HUD's textures separately and expects each face found there in the catalogue's index,
// for the battle HUD and for the result screen.
TEST_F(AssetCatalogues, TheHudAndTheResultScreenIndexEveryFaceOfTheirFaceRuns)
{
    std::map<std::string, std::set<TextureKey>> indexed;
    while (catalogue.cursor() < catalogue.entries().size()) {
        const size_t entry = catalogue.cursor();
        const std::string name = catalogue.entryName(entry);
        // These two entries have to succeed, while others may fail on what the sample leaves out.
        if (name == "battle/hud" || name == "battle/result")
            ASSERT_OK(catalogue.captureNext());
        else
            (void)catalogue.captureNext();
    }
    // Grouped by entry name so that each screen's keys can be looked up without knowing its
    // position.
    for (const TextureIndexRecord& record : catalogue.indexRecords())
        indexed[catalogue.entryName(record.entry)].insert(record.key);

    for (const bool result : {false, true}) {
        // The first face frame's region comes last, once for each face placed where that frame draws it.
        std::vector<std::pair<TextureRef, TextureKey>> visited;
        ASSERT_OK(visitHudTextures(disc.image, disc.index, result, [&](const Vram& vram, const TextureRef& region) {
            // The key is taken during the visit, because it depends on what VRAM holds at that
            // moment and each face is placed in the same region in turn.
            visited.emplace_back(region, vram.textureKey(region));
        }));
        std::set<TextureKey> faces;
        // The last visit is known to show a face, so visits to the same region are the faces. The
        // set merges equal pictures, which brings twelve faces down to seven keys.
        for (const auto& [region, key] : visited)
            if (region == visited.back().first)
                faces.insert(key);
        // The sample's twelve faces are seven pictures: one for each of the four friends, and three that the other
        // characters share.
        EXPECT_EQ(faces.size(), 7u);
        const std::set<TextureKey>& entryKeys = indexed[result ? "battle/result" : "battle/hud"];
        for (const TextureKey face : faces)
            EXPECT_TRUE(entryKeys.contains(face)) << result << " " << formatHexKey(face);
    }
}

// A figure, a figure drawn from its map's pictures, a map that shows both, and a textured gear: each with colours
// that tell its palette sets and parts apart.
constexpr Colour15 kRed = makeColour15(31, 0, 0), kGreen = makeColour15(0, 31, 0), kBlue = makeColour15(0, 0, 31);
constexpr Colour15 kWhite = makeColour15(31, 31, 31), kYellow = makeColour15(31, 31, 0);
constexpr Colour15 kCyan = makeColour15(0, 31, 31), kMagenta = makeColour15(31, 0, 31);
// File numbers within the field directory, which the catalogue lists as sprites/04-0005 and
// sprites/04-0006.
constexpr s32 kPlainFigureFile = 5, kDrawnFigureFile = 6;
constexpr u32 kGearModel = 2;

/// Palette indices, a row a string.
const std::vector<std::string_view> kCellArt{"12.3", "3.21"};
// Eight texels wide where the cell is four: the first part of the drawn figure takes columns 0 to
// 3, and the second takes columns 4 to 7.
const std::vector<std::string_view> kMapPictureArt{"1233....", "3211...."};

// One frame with one cell of 4 by 2 texels that the file itself carries, and two palette sets. The
// catalogue is expected to give the cell once in each set's colours.
Bytes figureWithPixels()
{
    sample::SpriteArt art;
    const auto cell = sample::IndexedPicture::fromArt(kCellArt, ".123");
    art.frames = {{.parts = {{.cell = cell, .x = -2, .y = -2}}, .heightA = 2, .heightB = 2, .width = 4}};
    art.animations = {sample::SpriteAnimationArt::cycle({{1}}, 4)};
    art.paletteSets = {{0, kRed, kGreen, kBlue}, {0, kWhite, kYellow, kCyan}};
    return sample::writeSpriteFile(art);
}

/// Its second part takes palette 1, which lies past its one set: there the map's own colours are.
Bytes figureDrawnFromVram()
{
    sample::SpriteArt art;
    // The parts name rectangles of texels and carry no pixels, so what they show depends on the
    // picture in VRAM where the figure is placed.
    art.frames = {{.parts = {{.cell = sample::SpriteTexels{0, 0, 4, 2}, .x = -2, .y = -2},
                             {.cell = sample::SpriteTexels{4, 0, 4, 2}, .x = -2, .y = -4, .attributes = 1}},
                   .heightA = 4,
                   .heightB = 4,
                   .width = 4}};
    art.animations = {sample::SpriteAnimationArt::cycle({{1}}, 4)};
    art.paletteSets = {{0, kMagenta, kYellow, kCyan}};
    return sample::writeSpriteFile(art);
}

/// Map 0 shows both figures: the first composed at (512, 0), the second over the map's picture at (320, 0).
void addMapWithFigures(sample::DiscBuilder& disc)
{
    FieldArchive archive = sample::makeEmptyFieldArchive();
    archive.spriteSlots[0] = {512, 0, false};
    archive.spriteSlots[1] = {320, 0, false};
    archive.section(MapSection::Sprites) = sample::writeSectionedFile({figureWithPixels(), figureDrawnFromVram()});
    // Placed at the same spot as the second figure's slot, so that the figure's texel rectangles
    // fall on this picture.
    const VramImage picture = sample::IndexedPicture::fromArt(kMapPictureArt, ".123").texelImage(320, 0);
    // Sixteen white entries where the drawn figure's palette 1 falls, one palette past its own
    // set. A part in these colours is not the figure's own and must not be given.
    const VramImage mapColours{.rect = {272, 481, 16, 1}, .pixels = std::vector<Colour15>(16, kWhite)};
    disc.addFile(kFieldDirectory, fieldArchiveFile(0), sample::writeFieldArchive(archive));
    disc.addFile(kFieldDirectory, fieldTextureFile(0), sample::writeVramStream({picture, mapColours}));

    // Map 1's scenery would show, but its sprite section names two files in 11 bytes.
    archive.section(MapSection::Sprites) = Bytes{2, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0};
    // The archive is used again with its sprite section alone changed: a count of 2 and two
    // offsets would need 12 bytes and it has 11. The picture and colours stay valid, so the sprite
    // section is what makes the map fail.
    disc.addFile(kFieldDirectory, fieldArchiveFile(1), sample::writeFieldArchive(archive));
    disc.addFile(kFieldDirectory, fieldTextureFile(1), sample::writeVramStream({picture, mapColours}));
}

void addTexturedGear(sample::DiscBuilder& disc)
{
    // The texture rectangle runs from (0, 0) to (3, 1) with both ends included, which makes the 4
    // by 2 picture expected later.
    const sample::Surface textured{.texture = sample::SurfaceTexture{{0, 0, TexelDepth::Bits4}, {0, 0}, {0, 0, 3, 1}}};
    sample::MeshBuilder mesh;
    mesh.quad({ShortVector{-8, -8, 0}, {8, -8, 0}, {-8, 8, 0}, {8, 8, 0}}, textured);
    const VramImage texels = sample::IndexedPicture::fromArt(kCellArt, ".123").texelImage(0, 0);
    std::vector<Colour15> colours{0, kBlue, kWhite, kMagenta};
    // The palette is declared 16 colours wide, so the four given are filled up with zeros.
    colours.resize(16);
    // Two textures make one picture: the first holds the palette indices at the width they take in
    // VRAM, the second the colours to show them in.
    const GearModelPack pack{.textures = {{.width = static_cast<s16>(texels.rect.width),
                                           .height = static_cast<s16>(texels.rect.height),
                                           .pixels = texels.pixels},
                                          {.isPalette = true, .width = 16, .height = 1, .pixels = colours}},
                             .parts = {mesh.part()},
                             .skeleton = {{0}},
                             .headerPair = {8, 8}};
    disc.addFile(
        kFieldDirectory, fieldGearMotionFile(kGearModel),
        sample::writeMotionPack({sample::GearAnimation{.bones = {{}}}}, {sample::GearScript().add(GearOpcode::Halt)}));
    // The model pack belongs in the file right after the motion pack, and the catalogue needs both
    // for the gear.
    disc.addFile(kFieldDirectory, fieldGearMotionFile(kGearModel) + 1, sample::writeGearModelPack(pack));
}

/// The RGBA texels of `art` through `colours`, index 0 transparent.
Bytes expectedTexels(const std::vector<std::string_view>& art, size_t width, std::vector<Colour15> colours)
{
    Bytes texels;
    for (const std::string_view row : art)
        for (const char c : row.substr(0, width)) {
            // A dot gives colour 0 and a digit its place in the list. The row "12.3" with red,
            // green and blue at 1 to 3 becomes red, green, clear, blue. Rows longer than the width
            // are cut, so "1233...." at width 4 gives the four columns of the first part.
            const Colour15 colour = c == '.' ? Colour15{0} : colours[static_cast<size_t>(c - '0')];
            // Colour value 0 is the one that is fully transparent; every other colour gets alpha
            // 255.
            const u8 opaque = colour == 0 ? 0 : 255;
            texels.insert(texels.end(), {widenChannel(redOf(colour)), widenChannel(greenOf(colour)),
                                         widenChannel(blueOf(colour)), opaque});
        }
    return texels;
}

// Builds a disc with two figures, two maps and one gear, runs the whole catalogue over it and
// keeps each entry's outcome by name. An entry lands either in pictures or in failures, so looking
// it up in the wrong one throws and fails the test.
class CataloguedFigures : public testing::Test {
protected:
    void SetUp() override
    {
        sample::DiscBuilder builder;
        // The first figure is stored packed and the second plain, so both forms have to be read.
        builder.addFile(kFieldDirectory, kPlainFigureFile, sample::packLzss(figureWithPixels()));
        builder.addFile(kFieldDirectory, kDrawnFigureFile, figureDrawnFromVram());
        addMapWithFigures(builder);
        addTexturedGear(builder);
        // The disc is made first because the catalogue is built from it. Declared in the same
        // order, it also outlives the catalogue.
        disc = std::make_unique<sample::OpenedDisc>(builder.open());
        catalogue = std::make_unique<AssetCatalogue>(disc->image, disc->index);
        for (size_t entry = 0; entry < catalogue->entries().size(); ++entry) {
            // Each call handles one entry, failed or not, so the loop's number and the catalogue's
            // cursor stay together and the name below is the right one.
            Result<std::vector<AssetPicture>> captured = catalogue->captureNext();
            const std::string name = catalogue->entryName(entry);
            if (captured.ok())
                pictures[name] = std::move(*captured);
            else
                failures[name] = captured.error();
        }
    }

    /// Each picture's name, size and texels.
    std::vector<std::tuple<std::string, u32, u32, Bytes>> picturesOf(const std::string& entry) const
    {
        // Brings pictures into a form that matchers can compare field by field. An entry that
        // failed has no pictures recorded, and at() throws for it.
        std::vector<std::tuple<std::string, u32, u32, Bytes>> found;
        for (const AssetPicture& picture : pictures.at(entry))
            found.emplace_back(picture.name, picture.image.width, picture.image.height, picture.image.texels);
        return found;
    }

    // Keys in the order they were indexed, which tests compare with the order of the pictures.
    std::vector<TextureKey> indexedUnder(const std::string& entry) const
    {
        std::vector<TextureKey> keys;
        for (const TextureIndexRecord& record : catalogue->indexRecords())
            if (catalogue->entryName(record.entry) == entry)
                keys.push_back(record.key);
        return keys;
    }

    std::unique_ptr<sample::OpenedDisc> disc;
    std::unique_ptr<AssetCatalogue> catalogue;
    std::map<std::string, std::vector<AssetPicture>> pictures;
    std::map<std::string, std::string> failures;
};

TEST_F(CataloguedFigures, AFigureOfItsOwnGivesEachCellSetInItsColours)
{
    // The same cell comes twice, its texels taking red, green and blue from set 0 and white,
    // yellow and cyan from set 1.
    EXPECT_THAT(picturesOf("sprites/04-0005"),
                testing::ElementsAre(
                    testing::FieldsAre("cells-0", 4, 2, expectedTexels(kCellArt, 4, {0, kRed, kGreen, kBlue})),
                    testing::FieldsAre("cells-1", 4, 2, expectedTexels(kCellArt, 4, {0, kWhite, kYellow, kCyan}))));
    // Indexed by the plain keys, as texture replacement looks them up.
    const std::vector<AssetPicture>& cells = pictures.at("sprites/04-0005");
    EXPECT_THAT(indexedUnder("sprites/04-0005"), testing::ElementsAre(cells[0].key, cells[1].key));

    // Drawn from pictures that a map or a program would put in VRAM: nothing of its own to show.
    EXPECT_TRUE(pictures.at("sprites/04-0006").empty());
    EXPECT_TRUE(indexedUnder("sprites/04-0006").empty());
    // The disc has no file 7, so the entry fails under its own name while its neighbours are still
    // captured.
    EXPECT_THAT(failures.at("sprites/04-0007"), testing::StartsWith("sprites/04-0007: "));
}

TEST_F(CataloguedFigures, AMapGivesItsFiguresCellsAndThePartsDrawnInAFiguresOwnColours)
{
    // Pictures come in the order of the map's sprite slots. The composed cells have names, while
    // the texture drawn straight from VRAM has none and shows the map's picture in the figure's
    // magenta, yellow and cyan.
    EXPECT_THAT(
        picturesOf("field/0000"),
        testing::ElementsAre(
            testing::FieldsAre("sprite-00-cells-0", 4, 2, expectedTexels(kCellArt, 4, {0, kRed, kGreen, kBlue})),
            testing::FieldsAre("sprite-00-cells-1", 4, 2, expectedTexels(kCellArt, 4, {0, kWhite, kYellow, kCyan})),
            // Only the first part of the figure drawn over the map's picture: the second takes the map's colours,
            // past the figure's own set.
            testing::FieldsAre("", 4, 2, expectedTexels(kMapPictureArt, 4, {0, kMagenta, kYellow, kCyan}))));
    // The same cells as the figure of its own: listed under both, by one key.
    const std::vector<TextureKey> mapKeys = indexedUnder("field/0000");
    // Asserted before the keys are read by position; the third belongs to the part drawn over the
    // map's picture.
    ASSERT_EQ(mapKeys.size(), 3u);
    EXPECT_EQ(mapKeys[0], pictures.at("sprites/04-0005")[0].key);
    EXPECT_EQ(mapKeys[1], pictures.at("sprites/04-0005")[1].key);

    // As the field refuses such a map, nothing of it is cut out.
    EXPECT_EQ(failures.at("field/0001"), "field/0001: sprite section names 2 files its 11 bytes cannot hold");
    // The picture and colours of map 1 are sound, so an empty index shows that the whole map was
    // given up and not just its figures.
    EXPECT_TRUE(indexedUnder("field/0001").empty());
}

TEST_F(CataloguedFigures, AFieldGearModelGivesItsTextureInItsOwnPalette)
{
    // Blue, white and magenta are the gear pack's own palette, which tells this picture from the
    // figures cut from the same art.
    EXPECT_THAT(picturesOf("gears/02"), testing::ElementsAre(testing::FieldsAre(
                                            "", 4, 2, expectedTexels(kCellArt, 4, {0, kBlue, kWhite, kMagenta}))));
    EXPECT_THAT(indexedUnder("gears/02"), testing::ElementsAre(pictures.at("gears/02")[0].key));
    // Only gear model 2 was put on the disc, so model 3 fails by name.
    EXPECT_THAT(failures.at("gears/03"), testing::StartsWith("gears/03: gear model 3"));
}

} // namespace
} // namespace corvath::test
