/*
 * Builds a small program image in memory, plants words at the offsets where the cutscene tables
 * lie, and checks what the readers make of them. Most tests begin with an image in which each
 * variable-length table ends at its first entry, then overwrite just the words under test, so a
 * wrong offset shows up as a zero or an early end. The remaining cases move an end marker, cut the
 * image short, name another release or damage bytes, and expect a set error sentence or a complete
 * result.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "disc/identity/DiscRelease.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/program/WorldMapProgramTables.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Byte offsets into the program, not word indices. The tables are packed: a director's steps at
// 0x2ABA8 have 20 bytes, ten words, before its durations at 0x2ABBC, so a longer step list written
// here would run into the durations.
constexpr u32 kCameraPath = 0x2A900;
constexpr u32 kFirstSteps = 0x2ABA8, kFirstDurations = 0x2ABBC;
constexpr u32 kClosingSteps = 0x2ABD0;
constexpr std::array<u32, 3> kEntranceSteps{0x2AAE4, 0x2AB1C, 0x2AB44};
constexpr std::array<u32, 3> kEntranceDurations{0x2AB00, 0x2AB30, 0x2AB58};
constexpr u32 kFirstScript = 0x2AC68, kSecondScript = 0x2B170;

// Writes the words one after another, two bytes apart, so a negative coordinate has to be cast to
// u16 first.
void storeWords(Bytes& program, u32 offset, std::initializer_list<u16> words)
{
    for (const u16 word : words) {
        storeAt<u16>(program, offset, word);
        offset += 2;
    }
}

/// A program whose cutscene tables all end at once, with both scripts ended.
Bytes endedTables(size_t size = 0x2C000)
{
    // The image starts zeroed, and zero ends neither a path nor a director. That is why each table
    // needs its marker below.
    Bytes program(size);
    // A path ends at the point whose fourth word is 0xFFFF.
    storeWords(program, kCameraPath, {0, 0, 0, 0xFFFF});
    // Step 64 ends a director, so a single word makes a complete list of one entry.
    for (const u32 steps : {kFirstSteps, kClosingSteps, kEntranceSteps[0], kEntranceSteps[1], kEntranceSteps[2]})
        storeWords(program, steps, {64});
    storeWords(program, kFirstScript, {0, 0});
    storeWords(program, kSecondScript, {0, 0});
    return program;
}

TEST(CutsceneTables, EachTableIsReadFromItsPlace)
{
    Bytes program = endedTables();
    // The end marker sits in the third point's own fourth word, and that point still counts: the
    // path has three points, not two.
    storeWords(program, kCameraPath, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0xFFFF});
    storeWords(program, 0x2AA08, {11, 12, 13, 0});           // path A's first point
    // Point 7 starts at 0x2AA78 + 56 = 0x2AAB0, where the entrance effects also begin. Its four
    // words cover bytes 0 to 7 there, so entrance 2's effects at +12 stay clear of it.
    storeWords(program, 0x2AA78 + 7 * 8, {21, 22, 23, 24});  // path B's last
    storeWords(program, 0x2A9A0 + 11 * 8, {31, 32, 33, 34}); // the flyer path's last
    storeWords(program, kFirstSteps, {2, 3, 64});
    // As many durations are read as there are steps, the end step's included, so the 9 is kept
    // too.
    storeWords(program, kFirstDurations, {100, 0, 9});
    // Entrance 2: effects at +12, point at +16, leave at +4, goal x at +16 and z at +20, its director.
    storeWords(program, 0x2AAB0 + 12, {28, 29, 30});
    // 0xBEEF fills words that must not reach the record: the point takes three words of four, and
    // the goal below takes words 0 and 2. The -100 checks that coordinates are read as signed.
    storeWords(program, 0x2AAC4 + 16, {7000, static_cast<u16>(-100), 22000, 0xBEEF});
    storeWords(program, 0x2AADC + 4, {3});
    storeWords(program, 0x2AB84 + 16, {8094, 0xBEEF, 22936, 0xBEEF});
    storeWords(program, kEntranceSteps[2], {61, 64});
    storeWords(program, kEntranceDurations[2], {5, 6});
    storeWords(program, 0x2AB9C, {10, 20, 30, 40, 50});

    const Result<CutsceneTables> tables = readCutsceneTables(program, DiscRelease::UsaDisc2);
    ASSERT_OK(tables);
    ASSERT_EQ(tables->cameraPath.size(), 3u);
    EXPECT_EQ(tables->cameraPath[1].y, 5);
    EXPECT_EQ(tables->cameraPath[2].w, kPathEnd);
    EXPECT_EQ(tables->pathA.size(), 14u);
    EXPECT_EQ(tables->pathA[0].z, 13);
    EXPECT_EQ(tables->pathB.size(), 8u);
    EXPECT_EQ(tables->pathB[7].w, 24);
    EXPECT_EQ(tables->flyerPath.size(), 12u);
    EXPECT_EQ(tables->flyerPath[11].x, 31);
    EXPECT_EQ(tables->firstDirector.steps, (std::vector<u16>{2, 3, 64}));
    EXPECT_EQ(tables->firstDirector.durations, (std::vector<u16>{100, 0, 9}));
    const EntranceRecord& entrance = tables->entrances[2];
    EXPECT_EQ(entrance.point, (std::array<s16, 3>{7000, -100, 22000}));
    EXPECT_EQ(entrance.goalX, 8094);
    EXPECT_EQ(entrance.goalZ, 22936);
    EXPECT_EQ(entrance.effects, (std::array<u16, 3>{28, 29, 30}));
    EXPECT_EQ(entrance.leaveEntrance, 3);
    EXPECT_EQ(entrance.director.steps, (std::vector<u16>{61, 64}));
    EXPECT_EQ(entrance.director.durations, (std::vector<u16>{5, 6}));
    EXPECT_EQ(tables->ringSizes, (std::array<u16, 5>{10, 20, 30, 40, 50}));
    // Left as the base image has it: the end step alone, counted as one entry.
    EXPECT_EQ(tables->closingDirector.size(), 1);
    EXPECT_EQ(tables->scripts.first, (std::vector<u16>{0, 0}));
}

TEST(CutsceneTables, ACameraPathEndsByItsSixtyFourthPointAtTheLatest)
{
    Bytes program = endedTables();
    // Takes away the marker at the first point, so the reader has to go on to index 63, the last
    // it may look at. The points between have a zero fourth word and cannot end the path early.
    storeWords(program, kCameraPath, {0, 0, 0, 0});
    storeWords(program, kCameraPath + 63 * 8, {0, 0, 0, 0xFFFF});
    const Result<CutsceneTables> tables = readCutsceneTables(program, DiscRelease::UsaDisc1);
    ASSERT_OK(tables);
    EXPECT_EQ(tables->cameraPath.size(), 64u);

    // Moving the marker one point on, to index 64, puts it out of reach, and the path is refused
    // although a marker exists.
    storeWords(program, kCameraPath + 63 * 8, {0, 0, 0, 0});
    storeWords(program, kCameraPath + 64 * 8, {0, 0, 0, 0xFFFF});
    EXPECT_EQ(readCutsceneTables(program, DiscRelease::UsaDisc1).error(), "a world map cutscene's path has no end");
}

TEST(CutsceneTables, DirectorsEndAtStep64WithinTheirSixtyFourEntries)
{
    Bytes program = endedTables();
    const Result<DirectorScript> one = readDirectorScript(program, {kFirstSteps, kFirstDurations});
    ASSERT_OK(one);
    EXPECT_EQ(one->size(), 1);

    // Fills all 64 entries with an ordinary step, leaving no end. The steps take 128 bytes from
    // 0x100, well short of the durations at 0x400.
    for (u32 k = 0; k < 64; ++k)
        storeAt<u16>(program, 0x100 + 2 * k, 1);
    EXPECT_EQ(readDirectorScript(program, {0x100, 0x400}).error(), "a world map cutscene's script has no end");
    // Index 63 is the last entry that may hold the end step.
    storeAt<u16>(program, 0x100 + 2 * 63, 64);
    EXPECT_EQ(readDirectorScript(program, {0x100, 0x400})->size(), 64);
    // Durations that would lie past the program.
    EXPECT_EQ(readDirectorScript(program, {0x100, static_cast<u32>(program.size()) - 4}).error(),
              "a world map cutscene's script has no end");
}

TEST(CutsceneTables, ReleasesAndShortProgramsAreRefusedWithTheirSentences)
{
    const Bytes program = endedTables();
    EXPECT_OK(readCutsceneTables(program, DiscRelease::UsaUndubDisc1));
    EXPECT_EQ(readCutsceneTables(program, DiscRelease::JpnDisc1).error(),
              "no world map cutscene tables are known for this release");
    EXPECT_EQ(readCutsceneDirectorScripts(program, DiscRelease::JpnDisc2).error(),
              "no world map cutscene scripts are known for this release");

    // Ends the program at 0x2ABA5, three bytes before the first director's steps.
    const Bytes shorter(program.begin(), program.begin() + 0x2AB9C + 9);
    EXPECT_EQ(readCutsceneDirectorScripts(shorter, DiscRelease::UsaDisc1).error(),
              "the world map's program ends before its cutscene scripts");
    // Keeps 100 of path A's 14 × 8 = 112 bytes, while the camera and flyer paths before it are
    // still complete.
    const Bytes beforePaths(program.begin(), program.begin() + 0x2AA08 + 100);
    EXPECT_EQ(readCutsceneTables(beforePaths, DiscRelease::UsaDisc1).error(),
              "a world map cutscene's path lies past the program's end");
}

TEST(CutsceneTables, TheRibbonStopsAreFifteenRecordsOfFourteenWords)
{
    CutsceneScripts scripts;
    // Set 2's ribbon 4: the last of the 15.
    for (s32 word = 0; word < 14; ++word)
        storeAt<u16>(scripts.ribbonStops, 392 + 2 * word, static_cast<u16>(100 + word));
    const RibbonStop stop = scripts.ribbonStop(2, 4);
    EXPECT_EQ(stop.position, (std::array<s16, 3>{100, 101, 102}));
    EXPECT_EQ(stop.red, 103);
    EXPECT_EQ(stop.redChange, 106);
    EXPECT_EQ(stop.yaw, 109);
    EXPECT_EQ(stop.widthChange, 112);
}

TEST(CutsceneTables, DamagedTablesAreReadWholeOrRefusedWithASentence)
{
    Bytes program = endedTables();
    storeWords(program, kFirstSteps, {2, 3, 4, 64});
    storeWords(program, kCameraPath, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0xFFFF});
    // The damage is focused on the span from the camera path to 0x2B200, which takes in the tables
    // and the start of both scripts. A damaged image may still read well, so the callback demands
    // a sentence only on failure, and the final check demands that some cases did fail.
    const int refused =
        test::forEachMutation(program,
                              [](const Bytes& damaged) {
                                  const Result<CutsceneTables> tables =
                                      readCutsceneTables(damaged, DiscRelease::UsaDisc1);
                                  if (tables.failed()) {
                                      EXPECT_FALSE(tables.error().empty());
                                  }
                                  return tables.ok();
                              },
                              {.cases = 200, .focusOffset = kCameraPath, .focusLength = 0x2B200 - kCameraPath});
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace corvath
