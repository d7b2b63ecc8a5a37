/*
 * Follows a scene's graphics from raw bytes to a battle's objects and checks what each stage
 * accepts. parseSceneGraphics turns a file into entries, readImageSet reads the pictures at an
 * offset, and layoutSceneImageSets gives each entry a VRAM column. That column then goes to
 * PlacedImageSets, which writes the pictures and remembers the sets it has placed, or to
 * makeSceneEntryEnemies, which fills object slots in the fixture's machine. Refused files come
 * back as error text, while faults in making objects are kept in the machine and read with
 * fault().
 */
#include "battleview/files/SceneGraphics.h"

#include "SequenceFixture.h"
#include "Support/Mutation.h"
#include "Support/Results.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using sample::SceneGraphicsEntryBytes;
using testing::ElementsAre;

/// A header and `entries` written by hand: the reader's own reading of the layout, kept apart from the writer's.
Bytes sceneFile(u8 count, u32 kept, const std::vector<std::array<u32, 3>>& entries, size_t size)
{
    // The buffer has room for the header and all entries even if `size` is less, so the writes
    // below stay inside it; the resize at the end cuts it to length. One entry needs 8 + 12 = 20
    // bytes.
    Bytes bytes(std::max<size_t>(size, 8 + 12 * entries.size()), 0);
    bytes[0] = count;
    const auto put32 = [&](size_t at, u32 value) {
        for (u32 i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<u8>(value >> (8 * i));
    };
    put32(4, kept);
    for (size_t i = 0; i < entries.size(); ++i) {
        put32(8 + 12 * i, entries[i][0]);
        put32(12 + 12 * i, entries[i][1]);
        // Entry 1, for example, has its two offsets at 20 and 24 and this byte at 28; the three
        // bytes after it stay 0.
        bytes[16 + 12 * i] = static_cast<u8>(entries[i][2]);
    }
    bytes.resize(size);
    return bytes;
}

TEST(SceneGraphics, TheHeaderEntriesAndKeptDataAreCheckedAgainstTheFile)
{
    const Result<SceneGraphics> empty = parseSceneGraphics(sceneFile(0, 8, {}, 8));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->entries.empty());

    struct Case {
        Bytes file;
        std::string_view error;
    };
    // The kept length counts from the start of the file and must cover the entries: one entry ends
    // at 20, so 8 is too little, and 40 is too much for 32 bytes. In the last three rows 24 is the
    // end of the kept data, 19 the last byte of the entry table and 40 the end of the file.
    const std::vector<Case> cases = {
        {Bytes(7, 0), "a scene's graphics file is shorter than its header"},
        {sceneFile(1, 8, {{0, 0, 1}}, 20), "a scene's graphics entries or kept data run past the file"},
        {sceneFile(1, 40, {{0, 0, 1}}, 32), "a scene's graphics entries or kept data run past the file"},
        {sceneFile(1, 24, {{24, 8, 1}}, 40), "a scene's graphics entry 0 points past the file"},
        {sceneFile(1, 24, {{19, 8, 1}}, 40), "a scene's graphics entry 0 points past the file"},
        {sceneFile(1, 24, {{20, 40, 1}}, 40), "a scene's graphics entry 0 points past the file"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(parseSceneGraphics(row.file).error(), row.error);
    // A first offset of 0 to 7 is none, whatever the kept data.
    EXPECT_TRUE(parseSceneGraphics(sceneFile(1, 20, {{7, 3, 1}}, 20)).ok());
}

TEST(SceneGraphics, ImageSetsHoldAtMostSixtyFourImagesInsideTheirFile)
{
    const auto set = [](u32 count) {
        std::vector<sample::ImageSetPicture> images(count, {.width = 1, .height = 1, .pixels = {7}});
        return sample::writeImageSet(images);
    };
    const Result<std::vector<ImageSetImage>> full = readImageSet(set(64), 0);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->size(), 64u);
    // The pixels are given as a file offset: 4 bytes of count, 64 table words of 4 bytes and the
    // picture's own 4-byte head make 264.
    EXPECT_EQ(full->front().pixels, 4u + 4 * 64 + 4);
    EXPECT_EQ(readImageSet(set(65), 0).error(), "an image set's table runs past its file");
    // A set of one 1 by 1 picture is 4 + 4 + 4 + 2 = 14 bytes long, so only 3 bytes are left from
    // offset 11, too few for the count.
    EXPECT_EQ(readImageSet(set(1), 11).error(), "an image set lies past its file");
    Bytes cut = set(1);
    cut.pop_back();
    EXPECT_EQ(readImageSet(cut, 0).error(), "an image set's image runs past its file");
}

TEST(SceneGraphics, ImageSetsAreLaidOutSixtyFourColumnsApartAndWrapPastTheLastColumn)
{
    const Bytes two = sample::writeImageSet({{1, 1, {1}}, {1, 1, {2}}});
    const Bytes file = sample::writeSceneGraphics({{.isModel = false, .first = {}, .second = two},
                                                   {.isModel = false, .first = {}, .second = two},
                                                   {.isModel = true, .first = {}, .second = two}},
                                                  6);
    const Result<SceneGraphics> scene = parseSceneGraphics(file);
    ASSERT_TRUE(scene.ok()) << scene.error();
    // Two pictures take two columns of 64, so each set moves the next one on by 128. 704 + 128 =
    // 832 is past the last column, which sends the second set to 0 and the model's set to 128.
    EXPECT_THAT(layoutSceneImageSets(*scene).value(), ElementsAre(704, 0, 128));
}

TEST(SceneGraphics, TheSeventeenthImageSetIsNotPlaced)
{
    const Bytes one = sample::writeImageSet({{2, 1, {0x1111, 0x2222}}});
    std::vector<SceneGraphicsEntryBytes> entries(17, {.isModel = false, .second = one});
    entries.push_back({.isModel = false, .sharesEntry = 3});
    const Result<SceneGraphics> scene = parseSceneGraphics(sample::writeSceneGraphics(entries));
    ASSERT_TRUE(scene.ok()) << scene.error();
    Vram vram;
    PlacedImageSets placed;
    // Bit 16 marks a set as placed, so column 0 gives 0x10000 and cannot be mistaken for the 0 of
    // a refusal.
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(placed.place(*scene, scene->entries[i], 64 * i, vram), 64 * i | 0x10000);
    EXPECT_EQ(placed.place(*scene, scene->entries[16], 0, vram), 0u);
    // Entry 17 shares the set of entry 3, which already lies at 3 * 64 = 192, so it is given that
    // place although column 0 is asked for and no further set is taken.
    EXPECT_EQ(placed.place(*scene, scene->entries[17], 0, vram), 192u | 0x10000);
    EXPECT_EQ(vram.pixel(64, 256), 0x1111);
    EXPECT_EQ(vram.pixel(65, 256), 0x2222);
}

struct SceneEnemies : test::SequenceFixture {};

TEST_F(SceneEnemies, EnemiesOfOneEntryShareItsModelAndTakeTheirFlagsAndPalettes)
{
    const Bytes motion = sample::writeBattleMotionPack(test::objectAnimations(), {sample::BattleSequence().add(0)});
    const Result<SceneGraphics> scene = parseSceneGraphics(sample::writeSceneGraphics(
        {{.isModel = true, .first = modelBytes, .second = motion}, {.isModel = true, .sharesEntry = 0}}));
    ASSERT_TRUE(scene.ok()) << scene.error();
    // Entry 1 shares entry 0, so positions 0, 1 and 3 all count as entry 0 and take slots 3, 4 and
    // 6. The 1 is rewritten to 0 in this array, and the 9 does not match, which leaves slot 7
    // free.
    std::array<u8, 8> enemies{0, 1, 255, 0, 9, 255, 255, 255};
    const std::optional<SceneEnemiesMade> made = makeSceneEntryEnemies(machine, *scene, 0, 384, enemies);
    ASSERT_TRUE(made);
    EXPECT_EQ(fault(), "");
    ASSERT_EQ(made->count, 3u);
    EXPECT_THAT(std::span(made->slots).first(3), ElementsAre(3, 4, 6));
    EXPECT_EQ(enemies[1], 0);
    for (const u32 slot : {3u, 4u, 6u})
        EXPECT_EQ(machine.objects.slots[slot].inUse, 1);
    EXPECT_EQ(machine.objects.slots[7].inUse, 0);
    // 0x82, 0x87 and 0x85: the later two share the first's model and motion pack.
    EXPECT_EQ(machine.objects.slots[4].model, machine.objects.slots[3].model);
    EXPECT_EQ(machine.objects.slots[6].model, machine.objects.slots[3].model);
    EXPECT_EQ(machine.objects.slots[6].ownPack, machine.objects.slots[3].ownPack);
    EXPECT_EQ(machine.objects.lastMadeModel, nullptr);
    // The first places the images, at palette row 448 + 3; the others use its place.
    EXPECT_EQ(machine.objects.slots[3].vramPlace.paletteY, 451);
    EXPECT_EQ(machine.objects.slots[3].vramPlace.imageX, 384);
    EXPECT_EQ(machine.objects.slots[4].vramPlace.imageX, -1);
    EXPECT_EQ(machine.objects.slots[6].vramPlace.imageX, -1);
}

TEST_F(SceneEnemies, TheFlagsOfOneTwoAndThreeEnemies)
{
    // The flags are read back from what each object shares: 0x80 alone, then 0x82, 0x87 and 0x85.
    const Bytes motion = sample::writeBattleMotionPack(test::objectAnimations(), {sample::BattleSequence().add(0)});
    const Result<SceneGraphics> scene =
        parseSceneGraphics(sample::writeSceneGraphics({{.isModel = true, .first = modelBytes, .second = motion}}));
    ASSERT_TRUE(scene.ok());
    std::array<u8, 8> alone{0, 255, 255, 255, 255, 255, 255, 255};
    makeSceneEntryEnemies(machine, *scene, 0, 384, alone);
    EXPECT_EQ(machine.objects.lastMadeModel, nullptr);
    EXPECT_EQ(machine.objects.slots[3].ownsPack, 0);

    machine.freeObjectSlot(3);
    std::array<u8, 8> pair{0, 0, 255, 255, 255, 255, 255, 255};
    // Counted just before the pair is made, so packs left from the lone enemy do not matter: two
    // enemies add one pack between them.
    const size_t packsBefore = machine.objects.ownPacks.size();
    makeSceneEntryEnemies(machine, *scene, 0, 384, pair);
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(machine.objects.ownPacks.size(), packsBefore + 1);
    EXPECT_EQ(machine.objects.slots[4].model, machine.objects.slots[3].model);
}

TEST_F(SceneEnemies, AnEntryNumberOfEightOrMoreMakesNoEnemies)
{
    const Result<SceneGraphics> scene = parseSceneGraphics(sample::writeSceneGraphics({}));
    ASSERT_TRUE(scene.ok());
    // Every position names entry 8, so matching numbers alone would make eight enemies. The result
    // is still present, with a count of 0.
    std::array<u8, 8> enemies{8, 8, 8, 8, 8, 8, 8, 8};
    const std::optional<SceneEnemiesMade> made = makeSceneEntryEnemies(machine, *scene, 8, 0, enemies);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->count, 0u);
}

TEST(SceneGraphics, DamagedFilesAreRefusedOrLaidOutWithoutCrashing)
{
    const Bytes set = sample::writeImageSet({{2, 2, {1, 2, 3, 4}}, {1, 1, {5}}});
    const Bytes file = sample::writeSceneGraphics(
        {{.isModel = false, .first = Bytes(16, 1), .second = set}, {.isModel = false, .sharesEntry = 0}});
    test::forEachMutation(file, [](const Bytes& damaged) {
        const Result<SceneGraphics> scene = parseSceneGraphics(damaged);
        if (scene.failed())
            return false;
        Vram vram;
        PlacedImageSets placed;
        // A damaged file can parse and still have sets that cannot be laid out; then there are no
        // columns, the loop places nothing and the file counts as refused.
        const std::optional<std::vector<u32>> columns = layoutSceneImageSets(*scene);
        for (size_t i = 0; columns && i < scene->entries.size(); ++i)
            placed.place(*scene, scene->entries[i], (*columns)[i], vram);
        return columns.has_value();
    });
}

} // namespace
} // namespace corvath
