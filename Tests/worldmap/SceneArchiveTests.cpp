/*
 * Builds world map scene archives in memory, parses them with parseWorldMapArchive and checks
 * either the resulting scene or the exact refusal sentence. Most tests start from smallArchive(),
 * a well-formed archive, and change one thing before the sample writers turn it back into bytes,
 * so a refusal can be traced to that change. Raw byte builders cover what those writers would not
 * produce: bad section starts, missing terminators and offsets outside a section. The last tests
 * feed mutated bytes to the parser and check the numbering of scenes.
 */
#include "Formats/MdlWriter.h"
#include "Formats/MessageWriter.h"
#include "Formats/WorldMapWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "worldmap/scene/WorldMapScene.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using sample::WorldMapArchive;
using sample::WorldMapSection;

// Despite its name the part holds three vertices, a right triangle in the x-z plane. It is the
// model's only part, so placements may name part 0 alone and the collision section needs one mesh.
MdlPart onePointPart()
{
    MdlPart part;
    part.vertices = {{0, 0, 0}, {16, 0, 0}, {0, 0, 16}};
    return part;
}

/// A small archive of 10 sections: two entrances, two trigger lists, one model part with a mesh of one triangle.
WorldMapArchive smallArchive()
{
    WorldMapArchive archive;
    archive.sections.resize(10);
    // An entrance is given as x, number, z. There are always four trigger lists; here 0 and 2 hold
    // one record each, and 1 and 3 are written empty.
    archive.section(WorldMapSection::Places) = sample::writeWorldMapPlaces(
        {{100, 1, 200}, {300, 2, 400}}, {{{{10, 10, 20, 20, 5, 1, 0, 0}}, {}, {{0, 0, 4, 4, 6, 2, 1, 4}}, {}}});
    archive.section(WorldMapSection::Model) = sample::writeMdlModel({{onePointPart()}});
    archive.section(WorldMapSection::Collision) =
        sample::writeWorldMapCollision({{{{{0, 1, 2}, {7, 8, 9}, 0x1234}}, {{0, 0, 0}, {16, 0, 0}, {0, 0, 16}}}});
    // The first value is the model part, which must exist in the model section; 512 is the turn
    // about y.
    archive.section(WorldMapSection::Placements) = sample::writeWorldMapPlacements({{0, 3, 10, 20, 30, 0, 512, 0}});
    std::array<std::vector<BillboardEntry>, kBillboardLists> billboards;
    // One list out of the middle is filled, so that a parser that mixes up list indices is
    // noticed.
    billboards[7] = {BillboardEntry{{1, 2, 3, 4, 5, 6, 7, 8}}};
    archive.section(WorldMapSection::Billboards) = sample::writeWorldMapBillboards(billboards);
    archive.section(WorldMapSection::Effects) = {9, 9};
    archive.section(WorldMapSection::Messages) = sample::writeMessageTable({"North", "South"});
    return archive;
}

// Takes the archive by value, so the caller's copy keeps its 10 sections. Sections 10 to 25 become
// the 16 encounter regions, and lastRegionSize changes only section 25, which allows a test to cut
// a single region short.
Bytes withRegions(WorldMapArchive archive, size_t lastRegionSize = 608)
{
    archive.sections.resize(26);
    EncounterRegion region;
    region.weights[3][15] = 42;
    for (size_t i = 10; i < 26; ++i)
        archive.sections[i] = sample::writeEncounterRegion(region);
    archive.sections[25].resize(lastRegionSize);
    return sample::writeWorldMapArchive(archive);
}

TEST(SceneArchive, ASmallArchiveParsesWhole)
{
    const Result<WorldMapScene> scene = parseWorldMapArchive(sample::writeWorldMapArchive(smallArchive()));
    // Stops the test on a refusal, since the lines below reach into the parsed scene.
    ASSERT_OK(scene);
    ASSERT_EQ(scene->entrances.size(), 2u);
    EXPECT_EQ(scene->entrances[1].number, 2);
    EXPECT_EQ(scene->entrances[1].z, 400);
    ASSERT_TRUE(scene->triggerLists[0]);
    EXPECT_EQ(scene->triggerLists[0]->size(), 1u);
    EXPECT_EQ(scene->triggerLists[2]->front().kind, 4);
    // A list with no records is present and empty, which differs from an absent one.
    EXPECT_TRUE(scene->triggerLists[1]->empty());
    ASSERT_EQ(scene->collision.size(), 1u);
    EXPECT_EQ(scene->collision[0].triangles[0].word, 0x1234);
    EXPECT_EQ(scene->collision[0].vertices.size(), 3u);
    EXPECT_EQ(scene->collision[0].vertices[2].z, 16);
    EXPECT_EQ(scene->placements[0].angleY, 512);
    EXPECT_EQ(scene->billboards[7].size(), 1u);
    EXPECT_EQ(scene->billboards[7][0].bytes[7], 8);
    // The effects section is handed on as raw bytes; two bytes are accepted here without being
    // read as emitters.
    EXPECT_EQ(scene->particleEffects, (Bytes{9, 9}));
    EXPECT_TRUE(scene->encounterRegions.empty());
    EXPECT_EQ(scene->baseFile, 0);
}

TEST(SceneArchive, RegionsKeepTheirFirst576Bytes)
{
    const Result<WorldMapScene> scene = parseWorldMapArchive(withRegions(smallArchive()));
    ASSERT_OK(scene);
    ASSERT_EQ(scene->encounterRegions.size(), 16u);
    EXPECT_EQ(scene->encounterRegions[15].weights[3][15], 42);
    // The shortest accepted region section is 608 bytes, so one byte less in the last region
    // refuses the whole archive.
    EXPECT_EQ(parseWorldMapArchive(withRegions(smallArchive(), 607)).error(),
              "a world map encounter region is too short");
}

/// The container around sections that it does not look into.
Bytes container(u32 count, std::vector<u32> starts, size_t size)
{
    // The count and the starts are written as given and need not agree with each other or with the
    // size.
    ByteWriter out;
    out.write<u32>(count);
    for (const u32 start : starts)
        out.write<u32>(start);
    out.padTo(size);
    return out.take();
}

TEST(SceneArchive, TheContainerIsCheckedInTheOrderItIsRead)
{
    // Eleven sections is neither the 10 of a plain archive nor the 26 of one with regions.
    WorldMapArchive eleven = smallArchive();
    eleven.sections.push_back({});
    const Bytes lastAtEnd = [] {
        WorldMapArchive archive = smallArchive();
        Bytes bytes = sample::writeWorldMapArchive(archive);
        return bytes;
    }();
    // A section ends where the next one starts, and for three sections the count and the starts
    // take 4 + 3 * 4 = 16 bytes. Starts 16, 8, 16 end section 0 before it begins; with 16, 20, 18
    // section 0 is sound and section 1 runs backwards. Both archives also have an unaccepted
    // number of sections, yet the sentence is about the bounds, which shows that those are checked
    // first.
    const struct {
        Bytes bytes;
        const char* sentence;
    } cases[]{
        {{1, 0, 0}, "the world map's scene archive is empty"},
        {{0, 0, 0, 0}, "the world map's scene archive's section table does not fit it"},
        {container(3, {16, 8, 16}, 16), "world map archive section 0 lies outside the archive"},
        {container(3, {16, 20, 18}, 24), "world map archive section 1 lies outside the archive"},
        {sample::writeWorldMapArchive(eleven), "the world map's scene archive has 11 sections"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseWorldMapArchive(c.bytes).error(), c.sentence);
    // The last section of an archive may be empty, starting at its end.
    EXPECT_OK(parseWorldMapArchive(lastAtEnd));
}

// Writes 32-bit words followed by loose bytes. The places cases use the words as the offsets of
// the entrance list and the trigger table; the collision cases use them as a whole section.
Bytes placesWith(std::initializer_list<s32> header, const Bytes& rest = {})
{
    ByteWriter out;
    for (const s32 word : header)
        out.write<s32>(word);
    out.bytes(rest);
    return out.take();
}

/// Entrance list at 8 ending in its terminator; the trigger table after it, with four offsets.
Bytes placesWithLists(std::array<s32, 4> lists, size_t pad = 0)
{
    // The header takes 8 bytes, the terminator entry 8 (its second half-word, the number, is -1)
    // and the four list offsets 16, so the padding starts at byte 32 and offset slot n lies at 16
    // + 4 * n.
    ByteWriter out;
    out.write<s32>(8);
    out.write<s32>(16);
    for (const s16 word : {s16(0), s16(-1), s16(0), s16(0)})
        out.write<s16>(word);
    for (const s32 list : lists)
        out.write<s32>(list);
    out.fill(pad);
    return out.take();
}

TEST(SceneArchive, DamagedSectionsAreRefusedWithTheirSentences)
{
    // Each row damages one section. In the fourth, the trigger table at 12 needs 16 bytes but the
    // section ends at 16. In the sixth, list 1 starts at 32 with room for one 16-byte record and
    // no terminator, so reading on leaves the section. The collision row with a count of -1 shows
    // that a negative count is refused too. Placements naming part 1 or -1 fail because the model
    // has only part 0.
    const struct {
        WorldMapSection section;
        Bytes bytes;
        const char* sentence;
    } cases[]{
        {WorldMapSection::Places, {1, 2, 3}, "the world map's places section is too short"},
        {WorldMapSection::Places, placesWith({8, 0}, {1, 0, 2, 0}),
         "the world map's entrance list runs past its section"},
        {WorldMapSection::Places, placesWith({-8, 0}, {}), "the world map's entrance list starts before its section"},
        {WorldMapSection::Places, placesWith({8, 12}, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0}),
         "the world map's trigger lists' offsets lie past their section"},
        {WorldMapSection::Places, placesWith({8, -4}, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0}),
         "the world map's trigger lists' offsets lie before their section"},
        {WorldMapSection::Places, placesWithLists({-1, 32, -1, -1}, 16),
         "world map trigger list 1 runs past its section"},
        {WorldMapSection::Collision,
         {0, 0, 0, 0},
         "the world map's collision section is too short for its model's parts"},
        {WorldMapSection::Collision, placesWith({0, 4}, {}), "world map collision mesh 0 lies past its section"},
        {WorldMapSection::Collision, placesWith({0, 8, -1, 8}, {}),
         "world map collision mesh 0's triangles run past its section"},
        {WorldMapSection::Collision, placesWith({0, 8, 1, 22, 0, 0, 0, 0}),
         "world map collision mesh 0's vertices run past its section"},
        {WorldMapSection::Collision, placesWith({0, 8, 1, -20, 0, 0, 0, 0}),
         "world map collision mesh 0's vertices lie before its section"},
        {WorldMapSection::Placements, {1}, "the world map's placements section is empty"},
        {WorldMapSection::Placements, {2, 0, 0, 0}, "the world map's placements run past their section"},
        {WorldMapSection::Placements, sample::writeWorldMapPlacements({{1, 0, 0, 0, 0, 0, 0, 0}}),
         "a world map placement names a model part the scene lacks"},
        {WorldMapSection::Placements, sample::writeWorldMapPlacements({{-1, 0, 0, 0, 0, 0, 0, 0}}),
         "a world map placement names a model part the scene lacks"},
        {WorldMapSection::Billboards, Bytes(2047), "the world map's billboard lists are too short"},
        {WorldMapSection::Messages, {0xFF}, "the world map's message table does not parse"},
    };
    for (const auto& c : cases) {
        // A fresh archive for each row keeps the other sections sound, so the sentence can only
        // come from the replaced one.
        WorldMapArchive archive = smallArchive();
        archive.section(c.section) = c.bytes;
        EXPECT_EQ(parseWorldMapArchive(sample::writeWorldMapArchive(archive)).error(), c.sentence) << c.sentence;
    }

    WorldMapArchive archive = smallArchive();
    Bytes billboards = sample::writeWorldMapBillboards({});
    // Each billboard list has 8 bytes in the table, an offset and then a count, and the table
    // fills the 2048 bytes of a section without entries. Two 8-byte entries from 2040 would end at
    // 2056, while a single one would still fit.
    storeAt<u32>(billboards, 8 * 200, 2040);
    storeAt<s32>(billboards, 8 * 200 + 4, 2);
    archive.section(WorldMapSection::Billboards) = billboards;
    EXPECT_EQ(parseWorldMapArchive(sample::writeWorldMapArchive(archive)).error(),
              "world map billboard list 200 runs past its section");
}

TEST(SceneArchive, UnusableTriggerOffsetsLeaveTheListAbsent)
{
    WorldMapArchive archive = smallArchive();
    // List 0 at -1, list 1 too close to the end; lists 2 and 3 hold only their terminators.
    Bytes places = placesWithLists({-1, 40, 40, 40}, 32);
    // The fifth half-word of a record, its place map, marks the end of a list when it is 0xFFFF.
    // Lists 2 and 3 share this one terminator at 40.
    storeAt<u16>(places, 40 + 8, 0xFFFF);
    // Byte 20 is list 1's offset slot. The section is 64 bytes long, so the list starts at 49 and
    // has 15 bytes left, one short of a record. A list without room for its first record is merely
    // absent, whereas one that starts and then runs out is an error.
    storeAt<s32>(places, 20, static_cast<s32>(places.size()) - 15);
    archive.section(WorldMapSection::Places) = places;
    const Result<WorldMapScene> scene = parseWorldMapArchive(sample::writeWorldMapArchive(archive));
    ASSERT_OK(scene);
    EXPECT_FALSE(scene->triggerLists[0]);
    EXPECT_FALSE(scene->triggerLists[1]);
    ASSERT_TRUE(scene->triggerLists[2]);
    EXPECT_TRUE(scene->triggerLists[2]->empty());
    EXPECT_TRUE(scene->entrances.empty());
}

TEST(SceneArchive, AModelWithoutPartsNeedsOnlyTheCollisionCount)
{
    WorldMapArchive archive = smallArchive();
    archive.section(WorldMapSection::Model) = sample::writeMdlModel({});
    // The placements must go together with the parts, or the one naming part 0 would be refused
    // first.
    archive.section(WorldMapSection::Placements) = sample::writeWorldMapPlacements({});
    archive.section(WorldMapSection::Collision) = {0, 0, 0, 0};
    const Result<WorldMapScene> scene = parseWorldMapArchive(sample::writeWorldMapArchive(archive));
    ASSERT_OK(scene);
    EXPECT_TRUE(scene->collision.empty());
    // The 4-byte count is required even when there are no meshes to follow it.
    archive.section(WorldMapSection::Collision) = {0, 0, 0};
    EXPECT_EQ(parseWorldMapArchive(sample::writeWorldMapArchive(archive)).error(),
              "the world map's collision section is too short for its model's parts");
}

TEST(SceneArchive, DamagedArchivesAreRefusedOrWhole)
{
    // Both outcomes are acceptable for damaged input, so only success or failure is passed on and
    // no sentence is compared.
    const auto parses = [](const Bytes& bytes) { return parseWorldMapArchive(bytes).ok(); };
    EXPECT_GT(test::forEachMutation(withRegions(smallArchive()), parses), 0);
    for (const WorldMapSection section :
         {WorldMapSection::Places, WorldMapSection::Collision, WorldMapSection::Placements}) {
        // Mutating one section and writing the container round it afterwards keeps the section
        // table sound, so the damage reaches that section's own parser instead of stopping at the
        // container checks.
        const auto parsesWithSection = [&](const Bytes& bytes) {
            WorldMapArchive archive = smallArchive();
            archive.section(section) = bytes;
            return parses(sample::writeWorldMapArchive(archive));
        };
        EXPECT_GT(test::forEachMutation(smallArchive().section(section), parsesWithSection, {.cases = 150}), 0);
    }
}

TEST(SceneArchive, TheOrdinalOfAScene)
{
    EXPECT_EQ(worldMapSceneOrdinal(43), 0);
    // Scenes lie 11 numbers apart from 43 on: (98 - 43) / 11 = 5.
    EXPECT_EQ(worldMapSceneOrdinal(43 + 11 * 5), 5);
    // The division rounds down, so 53, ten past the first, still belongs to scene 0.
    EXPECT_EQ(worldMapSceneOrdinal(53), 0);
}

} // namespace
} // namespace corvath
