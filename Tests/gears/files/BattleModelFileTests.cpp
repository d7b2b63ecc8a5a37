/*
 * Builds small discs in memory and checks how gear models, their variants, sequence extensions and
 * scene models are read from them. Byte helpers write the packs and archives, and the ModelFiles
 * fixture puts them on a disc beside a battle program that holds the tables leading to them.
 * open() turns that disc into a reader, so a file added later is seen only after opening again.
 * Failing input is checked by its error text, which names the gear, file or scene concerned.
 */
#include "gears/packs/BattleModelFiles.h"

#include "Formats/DiscBuilder.h"
#include "Formats/GearPackWriter.h"
#include "Support/JointedGear.h"
#include "gears/packs/SceneGraphicsFile.h"
#include "gears/scene/GearModelEntries.h"

#include <gmock/gmock.h>

#include <cstring>

namespace corvath::test {
namespace {

using testing::ElementsAre;

/// Appends little-endian words.
struct Words {
    Bytes bytes;
    Words& add(u32 word)
    {
        // The lowest byte goes first, whatever the byte order of the machine that runs the test.
        for (int n = 0; n < 4; ++n)
            bytes.push_back(static_cast<u8>(word >> (8 * n)));
        return *this;
    }
    Words& add16(u16 word)
    {
        bytes.push_back(static_cast<u8>(word));
        bytes.push_back(static_cast<u8>(word >> 8));
        return *this;
    }
    Words& append(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

Bytes modelPack()
{
    return sample::writeGearModelPack(jointedGearPack());
}

// One pose of four bones, and a script that holds nothing but Halt.
// ASceneShowsAModelOnlyWhenItsFirstScriptReachesItsEnd relies on that Halt to make gear 18 fail,
// so adding an end to the script here would break it.
Bytes motionPack()
{
    const sample::GearAnimation pose{.bones = {{}, {}, {}, {}}};
    return sample::writeMotionPack({pose}, {sample::GearScript().add(GearOpcode::Halt)});
}

/// A motion pack whose sound container has these entries, relative to the container.
Bytes extensionFile(const std::vector<u32>& entries)
{
    // Top container at 0 (scripts at 12, sounds at 28); the script table at 12 leads to the bank at 20.
    Words file;
    // These seven words fill bytes 0 to 27, which is why the sound container begins at 28 with its
    // count.
    file.add(2).add(12).add(28).add(1).add(8).add(1).add(8);
    file.add(static_cast<u32>(entries.size()));
    for (const u32 entry : entries)
        file.add(entry);
    // The fixed size gives the entries a known limit: they count from byte 28, so an entry above
    // 52 points past the file. There is room for twelve entries before this would cut them off.
    file.bytes.resize(80);
    return file.bytes;
}

/// An archive of sections at the given offsets, then the bytes.
Bytes archiveOf(const std::vector<Bytes>& sections)
{
    Words file;
    file.add(static_cast<u32>(sections.size()));
    // Offsets count from the start of the file, and the first section follows the table: with two
    // sections it lies at 4 + 4 * 2 = 12. An empty section gets the same offset as the one after
    // it.
    u32 at = 4 + 4 * static_cast<u32>(sections.size());
    for (const Bytes& section : sections) {
        file.add(at);
        at += static_cast<u32>(section.size());
    }
    for (const Bytes& section : sections)
        file.append(section);
    return file.bytes;
}

// A disc with the tables of the battle program and a few files for them to lead to. Gear 18 has
// its files, gear 17 has none until a test adds them, and special model 2 and extension 9 are
// there to be loaded.
struct ModelFiles : testing::Test {
    static constexpr u8 kBase = 30;
    static constexpr u8 kVariants = 2;

    ModelFiles()
    {
        sample::MemoryImage& program = disc.program(16);
        // Two bytes for each of 19 gears, the base file and the count of variants. Even gears
        // start at file 30 and odd ones at 40, so a row read from the wrong place shows in the
        // base file.
        std::array<u8, 38> models{};
        for (u32 n = 0; n < 19; ++n)
            models[2 * n] = static_cast<u8>(kBase + 10 * (n % 2)), models[2 * n + 1] = kVariants;
        std::array<u8, 17> groups{};
        for (u32 n = 0; n < 17; ++n)
            groups[n] = static_cast<u8>(3 * n);
        const std::array<u32, 3> places{0x01000280, 0x01000300, 0x01000380};
        program.place("gear models", program.addressOf(342552), models);
        program.place("extension groups", program.addressOf(342592), groups);
        program.place("party places", program.addressOf(342904), places);
        // The party places are three words at 342904, so they end exactly at 342916, the size of
        // the program. A program one byte shorter no longer holds them.
        program.padTo(programSize);

        // Counted from a gear's base file, the model pack is 1 further, the motion pack 2, and
        // variant v is 2 + v. Variant 1 of gear 18 is therefore file 33 and variant 2 is file 34.
        disc.addFile(41, kBase + 1, modelPack());
        disc.addFile(41, kBase + 2, motionPack());
        // Variant 1 brings textures only (one image of 2 x 1 at (640, 5)), variant 2 parts and packs of their own.
        const Bytes oneImage = Words().add(1).add(0).add(ModelTexture::kImageKind).add16(640).add16(5).bytes;
        disc.addFile(
            41, kBase + 3,
            archiveOf(
                {Words().add16(0).add16(0).bytes,
                 Words().append(oneImage).add16(0).add16(0).add16(2).add16(1).add16(0x1234).add16(0x5678).bytes}));
        // An archive with parts keeps the order list, motion pack, model pack. The list opens with
        // its count, here 1, and each part takes four 16-bit words.
        disc.addFile(41, kBase + 4,
                     archiveOf({Words().add16(1).add16(0).add16(1).add16(2).add16(3).add16(4).bytes, motionPack(),
                                modelPack()}));
        // Special model n takes files 2n + 1 and 2n + 2 of directory 40, so these two make up
        // special model 2.
        disc.addFile(40, 5, modelPack());
        disc.addFile(40, 6, motionPack());
        disc.addFile(42, 9, extensionFile({28, 30, 32, 32, 33, 36}));
    }

    Result<GearModelFiles> open()
    {
        // The opened disc stays in the fixture, so its image and index outlive this call. Opening
        // again replaces it, and so the tests finish with an earlier reader before they call this
        // a second time.
        opened = disc.open();
        return openGearModelFiles(opened->image, opened->index);
    }

    size_t programSize = 342916;
    sample::DiscBuilder disc;
    std::optional<sample::OpenedDisc> opened;
};

TEST_F(ModelFiles, TheBattleProgramHoldsTheObjectsTables)
{
    const Result<GearModelFiles> files = open();
    ASSERT_TRUE(files.ok()) << files.error();
    EXPECT_EQ(files->tables.gearModels[18].baseFile, kBase);
    EXPECT_EQ(files->tables.gearModels[17].baseFile, kBase + 10);
    EXPECT_EQ(files->tables.gearModels[17].variantCount, kVariants);
    EXPECT_THAT(files->tables.partyPlaces, ElementsAre(0x01000280u, 0x01000300u, 0x01000380u));
    // Row 16 of the groups holds 3 * 16 = 48, which is added to the base given: 100 + 48. It is
    // the last of 17 rows, and numbers on either side of the table give no file.
    EXPECT_EQ(files->tables.extensionGroupFile(16, 100), 148);
    EXPECT_EQ(files->tables.extensionGroupFile(17, 100), std::nullopt);
    EXPECT_EQ(files->tables.extensionGroupFile(-1, 100), std::nullopt);

    // One byte short of the end of the last table.
    Bytes shorter(342915);
    EXPECT_EQ(BattleObjectTables::fromBattleProgram(shorter).error(),
              "the Battle program is too short to hold its objects' tables");
}

TEST_F(ModelFiles, GearModelsLoadWithTheirVariants)
{
    const GearModelFiles files = sample::require(open());
    const Result<GearModelData> plain = files.loadGearModel(18, 0);
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(plain->modelPack.skeleton.size(), jointedGearPack().skeleton.size());
    EXPECT_FALSE(plain->variant);
    EXPECT_FALSE(plain->furtherBlock);

    // Past the count is the plain model, without complaint.
    EXPECT_FALSE(sample::require(files.loadGearModel(18, 3)).variant);

    const GearModelData textured = sample::require(files.loadGearModel(18, 1));
    ASSERT_TRUE(textured.variant);
    ASSERT_TRUE(textured.variant->textures);
    ASSERT_EQ(textured.variant->textures->size(), 1u);
    const ModelTexture& texture = textured.variant->textures->front();
    EXPECT_EQ((std::array<s16, 4>{texture.x, texture.y, texture.width, texture.height}),
              (std::array<s16, 4>{640, 5, 2, 1}));
    EXPECT_THAT(texture.pixels, ElementsAre(0x1234, 0x5678));
    EXPECT_FALSE(textured.variant->modelPack);

    const GearModelData parted = sample::require(files.loadGearModel(18, kVariants));
    ASSERT_TRUE(parted.variant);
    EXPECT_THAT(parted.variant->parts, ElementsAre(std::array<u16, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(parted.variant->modelPack && parted.variant->motionPack);
    EXPECT_FALSE(parted.variant->textures);

    // The table has 19 rows, so gear 18 is the last that can be asked for.
    EXPECT_EQ(files.loadGearModel(19, 0).error(), "gear 19 is past the Battle program's table of gear models");
    // Gear 17's files are not on the disc.
    EXPECT_EQ(files.loadGearModel(17, 0).error(), "the disc lacks file 41 of directory 41");
}

TEST_F(ModelFiles, SpecialModelsAndTheirFailures)
{
    const GearModelFiles files = sample::require(open());
    EXPECT_TRUE(files.loadSpecialModel(2).ok());
    EXPECT_EQ(files.loadSpecialModel(3).error(), "there is no special model 3");
    // Model 0 would need file 1, which was never added.
    EXPECT_EQ(files.loadSpecialModel(0).error(), "the disc lacks file 1 of directory 40");
    // A record that holds a count, not a file, is no file either.
    disc.addCount(40, 3, 12);
    EXPECT_EQ(sample::require(open()).loadSpecialModel(1).error(), "the disc lacks file 3 of directory 40");
}

TEST(VariantArchive, PartsNeedTheirListAndBothPacks)
{
    const std::string lacksList = "a gear variant's archive lacks its parts' list";
    const std::string lacksParts = "a gear variant's parts lack their list or their archives";
    const Bytes onePart = Words().add16(1).add16(0).add16(1).add16(2).add16(3).add16(4).bytes;
    const struct {
        Bytes archive;
        std::string error;
    } cases[] = {
        {Words().add(0).bytes, lacksList},
        {archiveOf({Words().add16(0).add16(0).bytes}), lacksList},
        {Words().add(2).add(12).add(12).bytes, lacksList},
        {archiveOf({onePart, motionPack()}), lacksParts},
        {archiveOf({Words().add16(0x8001).add16(0).bytes, motionPack(), modelPack()}), lacksParts},
        {archiveOf({Words().add16(40).add16(0).bytes, Bytes{}, Bytes{}}), lacksParts},
        {archiveOf({onePart, Words().add(5).bytes, modelPack()}), "a gear variant's parts: "},
        {archiveOf({onePart, motionPack(), Words().add(0).bytes}), "a gear variant's parts: "},
    };
    for (const auto& [archive, error] : cases) {
        SCOPED_TRACE(error);
        const Result<GearVariant> variant = parseGearVariantArchive(archive);
        ASSERT_TRUE(variant.failed());
        // Where a pack fails to parse, its own message follows the prefix, so the comparison stops
        // at the length of the expected text.
        EXPECT_EQ(variant.error().substr(0, error.size()), error);
    }
}

TEST_F(ModelFiles, AnExtensionKeepsThreeRangesOfItsSoundContainer)
{
    const GearModelFiles files = sample::require(open());
    const Result<SequenceExtension> extension = files.loadExtension(9);
    ASSERT_TRUE(extension.ok()) << extension.error();
    // The container starts at 28; entries 0-1, 1-2 and 4-5.
    EXPECT_EQ(extension->ranges[0].start, 56u);
    EXPECT_EQ(extension->ranges[0].end, 58u);
    EXPECT_EQ(extension->ranges[1].start, 58u);
    EXPECT_EQ(extension->ranges[1].end, 60u);
    EXPECT_EQ(extension->ranges[2].start, 61u);
    EXPECT_EQ(extension->ranges[2].end, 64u);

    const std::string lacking = "a sequence extension lacks its sound container's entries";
    // In turn: the sixth entry is absent, the last one lands at 28 + 90 = 118 in a file of 80
    // bytes, and the file has no second section to hold the sounds.
    EXPECT_EQ(parseSequenceExtension(extensionFile({28, 30, 32, 32, 33})).error(), lacking);
    EXPECT_EQ(parseSequenceExtension(extensionFile({28, 30, 32, 32, 33, 90})).error(), lacking);
    EXPECT_EQ(parseSequenceExtension(Words().add(1).add(4).bytes).error(), lacking);
    // Entry 3 is not kept, but it must lie in the file too: 28 + 0xFFFFFFEE wraps to 10 in 32 bits.
    EXPECT_EQ(parseSequenceExtension(extensionFile({28, 30, 32, 0xFFFFFFEE, 33, 36})).error(), lacking);
    // A range that runs backwards would reach before its start.
    for (const std::vector<u32>& entries :
         {std::vector<u32>{30, 28, 32, 32, 33, 36}, {28, 32, 30, 32, 33, 36}, {28, 30, 32, 32, 36, 33}})
        EXPECT_EQ(parseSequenceExtension(extensionFile(entries)).error(),
                  "a sequence extension's sound container has a range that ends before it starts");

    EXPECT_EQ(files.loadExtension(10).error(), "the disc lacks file 10 of directory 42");
    // Both sections start at 12, where a single zero word stands, so the file is found but has no
    // entries. The error from parsing then carries the directory and file in front.
    disc.addFile(42, 10, Words().add(2).add(12).add(12).add(0).bytes);
    const GearModelFiles again = sample::require(open());
    EXPECT_EQ(again.loadExtension(10).error(), "directory 42 file 10: " + lacking);
}

/// Two model entries and a sprite entry, in the order the battle's scene files keep them.
SceneGraphics sceneWithModels()
{
    const Bytes model = modelPack();
    const Bytes motion = motionPack();
    SceneGraphics scene;
    // The model pack starts after 8 bytes of header and three entries of 12 bytes, at 44, and the
    // motion pack follows it at `keptData`. The header and entry bytes stay zero here;
    // ASceneModelNamesItsScene fills them in when it needs a real file.
    const u32 entriesEnd = 8 + 12 * 3;
    scene.keptData = entriesEnd + static_cast<u32>(model.size());
    // Entry 0 points to both packs. Entry 1 has no second pointer and entry 2 has kind 0, so
    // neither counts as a model with its own archives.
    scene.entries = {{.first = entriesEnd, .second = scene.keptData, .kind = 1},
                     {.first = entriesEnd, .second = 0, .kind = 1},
                     {.first = entriesEnd, .second = scene.keptData, .kind = 0}};
    scene.bytes.resize(entriesEnd);
    scene.bytes.insert(scene.bytes.end(), model.begin(), model.end());
    scene.bytes.insert(scene.bytes.end(), motion.begin(), motion.end());
    return scene;
}

TEST(SceneModelEntry, TakesTheModelAndMotionPacksOfAnEntryWithItsOwnArchives)
{
    SceneGraphics scene = sceneWithModels();
    const Result<GearModelData> model = readSceneModelEntry(scene, 0);
    ASSERT_TRUE(model.ok()) << model.error();
    EXPECT_EQ(model->modelPack.skeleton.size(), jointedGearPack().skeleton.size());

    EXPECT_EQ(readSceneModelEntry(scene, -1).error(), "a scene's graphics have no entry -1");
    EXPECT_EQ(readSceneModelEntry(scene, 3).error(), "a scene's graphics have no entry 3");
    EXPECT_EQ(readSceneModelEntry(scene, 1).error(), "a scene's graphics entry 1 is not a model with its own archives");
    EXPECT_EQ(readSceneModelEntry(scene, 2).error(), "a scene's graphics entry 2 is not a model with its own archives");

    // One byte beyond the end of the scene's bytes, the nearest offset that can't be inside.
    scene.entries[0].second = static_cast<u32>(scene.bytes.size()) + 1;
    EXPECT_EQ(readSceneModelEntry(scene, 0).error(), "a scene's model entry points past its file");
    scene = sceneWithModels();
    // This offset is still inside the scene's bytes, but one past the start of the kept data. The
    // model pack has to lie before that, so it is refused with the same words.
    scene.entries[0].first = scene.keptData + 1;
    EXPECT_EQ(readSceneModelEntry(scene, 0).error(), "a scene's model entry points past its file");

    scene = sceneWithModels();
    // Clearing the first two bytes of the motion pack leaves both pointers good, and the failure
    // comes from parsing. The 25 characters compared are the prefix up to the pack's own message.
    scene.bytes[scene.keptData] = 0;
    scene.bytes[scene.keptData + 1] = 0;
    EXPECT_EQ(readSceneModelEntry(scene, 0).error().substr(0, 25), "a scene's model entry 0: ");
}

TEST_F(ModelFiles, ASceneModelNamesItsScene)
{
    const SceneGraphics scene = sceneWithModels();
    Bytes file = scene.bytes;
    // The count is 3, so writing its lowest byte is enough; the rest of the header is zero
    // already. `keptData` goes to byte 4 and the entries start at byte 8, three words each.
    file[0] = static_cast<u8>(scene.entries.size());
    Words header;
    for (const SceneGraphicsEntry& entry : scene.entries)
        header.add(entry.first).add(entry.second).add(entry.kind);
    std::copy(header.bytes.begin(), header.bytes.end(), file.begin() + 8);
    std::memcpy(file.data() + 4, &scene.keptData, 4);
    disc.addFile(13, sceneGraphicsFile(4), file);
    const GearModelFiles files = sample::require(open());

    const Result<GearModelData> model = files.loadSceneModel(4, 0);
    ASSERT_TRUE(model.ok()) << model.error();
    EXPECT_EQ(files.loadSceneModel(4, 1).error(),
              "scene 4: a scene's graphics entry 1 is not a model with its own archives");
    EXPECT_EQ(files.loadSceneModel(5, 0).error(), "the disc lacks scene 5's graphics");
}

TEST_F(ModelFiles, ASceneShowsAModelOnlyWhenItsFirstScriptReachesItsEnd)
{
    const sample::GearAnimation pose{.bones = {{}, {}, {}, {}}};
    // Files 41 and 42 give gear 17 the packs the fixture leaves out. Its script is the single
    // instruction 97, which ends the walk as it should, unlike the Halt of gear 18.
    disc.addFile(41, kBase + 11, modelPack());
    disc.addFile(41, kBase + 12,
                 sample::writeMotionPack({pose}, {sample::GearScript().add(static_cast<GearOpcode>(97))}));
    opened = disc.open();
    // The entries point to the disc held by the fixture, so `opened` must not be replaced while
    // `models` is in use.
    GearModelEntries models{.disc = &opened->image, .index = &opened->index};

    GearModelEntry& ending = models.findModelEntry(GearModelKind::BattleGear, 17, 0);
    EXPECT_FALSE(ending.failed);
    EXPECT_TRUE(ending.boneFlagLists.reachesEnd);
    EXPECT_EQ(ending.vramBank, -1);
    // Asking again gives the same entry, not a second load.
    EXPECT_EQ(&models.findModelEntry(GearModelKind::BattleGear, 17, 0), &ending);

    // Gear 18's script halts at once: the model loads, and stays a sprite with the reason kept.
    const GearModelEntry& halting = models.findModelEntry(GearModelKind::BattleGear, 18, 0);
    EXPECT_TRUE(halting.failed);
    EXPECT_FALSE(halting.modelPack.skeleton.empty());
    EXPECT_EQ(halting.failure, "its first script does not reach its end within 64 instructions");

    EXPECT_EQ(models.findModelEntry(GearModelKind::BattleGear, 19, 0).failure,
              "gear 19 is past the Battle program's table of gear models");
    EXPECT_EQ(models.findModelEntry(GearModelKind::SceneEntry, 5, 0).failure, "the disc lacks scene 5's graphics");
    // Gears 17, 18 and 19 and scene 5: failures are kept as entries too, and the repeated request
    // added none.
    EXPECT_EQ(models.entries.size(), 4u);
}

TEST(GearPerformerDefaults, RowsStopAtGearSixteen)
{
    const GearPerformerDefaults eleven = gearPerformerDefaults(11).value();
    EXPECT_EQ(eleven.idleMotion, 4);
    EXPECT_EQ(eleven.blendWeight, 0.3f);
    EXPECT_EQ(eleven.gait, 0);
    EXPECT_THAT(eleven.keepBones, ElementsAre(6, 16));
    EXPECT_EQ(gearPerformerDefaults(7)->gait, 2);
    EXPECT_EQ(gearPerformerDefaults(10)->idleMotion, 6);
    EXPECT_EQ(gearPerformerDefaults(16)->blendWeight, 0.5f);
    // Gear 16 has the last row; a number past it or below zero gives no defaults, so callers have
    // to check before they use the value.
    EXPECT_FALSE(gearPerformerDefaults(17));
    EXPECT_FALSE(gearPerformerDefaults(-1));
}

} // namespace
} // namespace corvath::test
