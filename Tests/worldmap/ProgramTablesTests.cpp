/*
 * Plants words at fixed byte offsets in blank Worldmap programs and checks what the table readers
 * make of them, so no disc is needed. The ProgramTables tests start from leastProgram() and the
 * DrawingTables tests from drawingProgram(); both give a program the reader accepts. A test then
 * overwrites only the words it is about, and compares either the parsed tables or the exact
 * sentence of the refusal. Limits are tested from both sides, with the last input that passes and
 * the first that fails.
 */
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "disc/identity/DiscRelease.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/program/WorldMapProgramTables.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// These are byte offsets from the start of the program, not addresses. The threshold list is
// 16-bit words closed by FFFFh.
constexpr u32 kThresholds = 0x2BA76;
// Only one word lies between here and kScenes, so any list longer than one stage, its FFFFh
// included, spills into the scene table.
constexpr u32 kStages = 0x2BA8A;
constexpr u32 kScenes = 0x2BA8C;
constexpr u32 kFirstScript = 0x2AC68;
constexpr u32 kSecondScript = 0x2B170;
constexpr u32 kCameraPath = 0x2A900;
/// The first, the three entrances' and the closing director's steps.
constexpr std::array<u32, 5> kDirectorSteps{0x2ABA8, 0x2AAE4, 0x2AB1C, 0x2AB44, 0x2ABD0};

// The offset counts bytes and moves on two for each word. It is a copy, so the caller's own offset
// stays put.
void storeWords(Bytes& program, u32 offset, std::initializer_list<u16> words)
{
    for (const u16 word : words) {
        storeAt<u16>(program, offset, word);
        offset += 2;
    }
}

/// The least program that the tables read: eight thresholds, and scripts that end at once.
Bytes leastProgram()
{
    // The bytes left at zero matter: both cutscene scripts then open with operation 0, which ends
    // a script.
    Bytes program(kWorldMapProgramTablesEnd);
    storeWords(program, kThresholds, {10, 20, 30, 40, 50, 60, 70, 80, 0xFFFF});
    // The closing FFFFh lands on the first word of scene 0, so a test that uses that scene must
    // write its record again.
    storeWords(program, kStages, {5, 0xFFFF});
    storeWords(program, kCameraPath, {0, 0, 0, 0xFFFF});
    for (const u32 steps : kDirectorSteps)
        storeWords(program, steps, {64});
    return program;
}

TEST(ProgramTables, TheLeastProgramReads)
{
    Bytes program = leastProgram();
    // Scene records are four words, 8 bytes, long. In record 9 the first word comes back as
    // baseFile and the fourth as loopCode.
    storeWords(program, kScenes + 8 * 9, {43, 16, 16, 2});
    storeAt<u8>(program, 0x81AC, 9);
    storeAt<s32>(program, 0x2B754 + 16, -77);
    // The 1 is at byte 0 and the 2 at byte 4; they come back as x and z of the first point.
    storeWords(program, 0x2B6E4, {1, 0, 2, 0});
    const Result<WorldMapProgramTables> tables = parseWorldMapProgramTables(program, DiscRelease::UsaUndubDisc2);
    ASSERT_OK(tables);
    EXPECT_EQ(tables->eraThresholds.size(), 8u);
    EXPECT_EQ(tables->encounterStages, std::vector<u16>{5});
    EXPECT_EQ(tables->scenes[9].baseFile, 43);
    EXPECT_EQ(tables->scenes[9].loopCode, 2);
    EXPECT_EQ(tables->vehicleGear, 9);
    EXPECT_EQ(tables->cellSplit[2], -77);
    EXPECT_EQ(tables->seaJourney[0].x, 1);
    EXPECT_EQ(tables->seaJourney[0].z, 2);
    // The closing operation is kept with both its words, so even an empty script is two words
    // long.
    EXPECT_EQ(tables->cutscenes.scripts.first, (std::vector<u16>{0, 0}));
}

// Four records of 8 bytes, each holding one set-up value for gears 0, 1 and 2 in its first three words: gear k's four
// values are word k of each record, and the records' fourth words are no gear's.
TEST(ProgramTables, EachGearsSpriteSetUpIsOneWordOfEachOfTheFourRecords)
{
    Bytes program = leastProgram();
    // Each value tells where it came from: the hundreds are the record and the units the gear plus
    // one, so 202 is gear 1's value from record 2. EEEEh would show up if the reader took the
    // records as three words long.
    for (u16 record = 0; record < 4; ++record)
        storeWords(program, 0x2B69C + 8 * record,
                   {u16(100 * record + 1), u16(100 * record + 2), u16(100 * record + 3), 0xEEEE});
    const Result<WorldMapProgramTables> tables = parseWorldMapProgramTables(program, DiscRelease::UsaDisc1);
    ASSERT_OK(tables);
    EXPECT_EQ(tables->gearSpriteSetup[0], (std::array<s16, 4>{1, 101, 201, 301}));
    EXPECT_EQ(tables->gearSpriteSetup[1], (std::array<s16, 4>{2, 102, 202, 302}));
    EXPECT_EQ(tables->gearSpriteSetup[2], (std::array<s16, 4>{3, 103, 203, 303}));
}

// The stage list has no length of its own and is read up to FFFFh. Here 7 replaces the end mark
// that leastProgram() left at kScenes, so the reader goes on through 8 to the new mark.
TEST(ProgramTables, TheEncounterStagesRunOnIntoTheSceneTable)
{
    Bytes program = leastProgram();
    storeWords(program, kStages, {5});
    storeWords(program, kScenes, {7, 8, 0xFFFF});
    const Result<WorldMapProgramTables> tables = parseWorldMapProgramTables(program, DiscRelease::UsaDisc1);
    ASSERT_OK(tables);
    EXPECT_EQ(tables->encounterStages, (std::vector<u16>{5, 7, 8}));
}

TEST(ProgramTables, RefusalsNameWhatIsWrong)
{
    Bytes seven = leastProgram();
    // Byte 14 is the eighth threshold; ending the list there leaves seven.
    storeWords(seven, kThresholds + 14, {0xFFFF});
    Bytes nine = leastProgram();
    // The 90 replaces the end mark at word 8, and the new mark takes word 9, the last one before
    // kStages, so the stage list is untouched.
    storeWords(nine, kThresholds + 16, {90, 0xFFFF});
    Bytes noEnd = leastProgram();
    // Operation 1 is two words long, so 1,100 words of it carry the reader past its limit of
    // 1,024. The run also covers the start of the second script.
    for (u32 word = 0; word < 1100; word += 2)
        storeWords(noEnd, kFirstScript + 2 * word, {1, 0});
    Bytes operation12 = leastProgram();
    // Operation 1 takes words 0 and 1, which puts the reader on the 12 at word 2.
    storeWords(operation12, kSecondScript, {1, 0, 12, 0, 0, 0});
    const struct {
        Bytes program;
        DiscRelease release;
        const char* sentence;
    } cases[]{
        {leastProgram(), DiscRelease::JpnDisc1, "no world map tables are known for this release"},
        {Bytes(kWorldMapProgramTablesEnd - 1), DiscRelease::UsaDisc1,
         "the Worldmap program is too short to hold its tables"},
        {seven, DiscRelease::UsaDisc1, "the Worldmap program's era thresholds are not the eight known"},
        {nine, DiscRelease::UsaDisc1, "the Worldmap program's era thresholds are not the eight known"},
        {noEnd, DiscRelease::UsaDisc1, "a world map cutscene's script has no end"},
        {operation12, DiscRelease::UsaDisc1, "a world map cutscene's script has operation 12, which the program lacks"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseWorldMapProgramTables(c.program, c.release).error(), c.sentence);
}

TEST(ProgramTables, ACutsceneScriptEndsWithinItsFirst1024Words)
{
    // Every operation is two or four words long, so the last one that may start does so at word 1,022.
    const auto script = [](u32 endAt, u16 lastOperation) {
        // 2,048 words leave room beyond the limit, so it is the limit that stops the reader in the
        // first three calls and not the program's end.
        Bytes program(4096);
        for (u32 word = 0; word < endAt; word += 2)
            storeWords(program, 2 * word, {1, 0});
        storeWords(program, 2 * endAt, {lastOperation, 0, 0, 0});
        return program;
    };
    const Result<std::vector<u16>> ends = readCutsceneScript(script(1022, 0), 0);
    ASSERT_OK(ends);
    EXPECT_EQ(ends->size(), 1024u);
    EXPECT_EQ(readCutsceneScript(script(1024, 0), 0).error(), "a world map cutscene's script has no end");
    // Operation 2 is four words long: begun at word 1,022 it would reach word 1,026, past the
    // limit.
    EXPECT_EQ(readCutsceneScript(script(1022, 2), 0).error(), "a world map cutscene's script has no end");
    // A script that runs to the program's end has no end either.
    EXPECT_EQ(readCutsceneScript(script(1022, 0), 4094).error(), "a world map cutscene's script has no end");
}

// Lengths are in words and count the operation itself. Operation 12 has a length here although the
// parser refuses a script that holds it.
TEST(ProgramTables, OperationLengths)
{
    const std::pair<u16, s32> lengths[]{{0, 2}, {1, 2}, {2, 4}, {3, 4},  {4, 4},  {5, 2},
                                        {7, 2}, {8, 4}, {9, 2}, {10, 4}, {11, 4}, {12, 2}};
    for (const auto& [operation, length] : lengths)
        EXPECT_EQ(cutsceneOperationLength(operation), length) << operation;
}

TEST(ProgramTables, TheStoryValueChoosesTheEra)
{
    WorldMapProgramTables tables;
    tables.eraThresholds = {10, 20, 30, 40, 50, 60, 70, 80};
    // Each scene's baseFile is 100 plus its index, so the entry returned shows which record was
    // really picked.
    for (s32 i = 0; i < kWorldMapScenes; ++i)
        tables.scenes[i].baseFile = static_cast<s16>(100 + i);
    // In the rows chosen by era the scene is the era plus 1, whatever the number: story 79 passes
    // seven thresholds, giving era 7 and scene 8. From number 8 on the story is ignored and the
    // scene is the number plus 2, so 18 gives 20.
    const struct {
        s32 number;
        u16 story;
        s32 scene;
        s32 era;
        bool byEra;
    } cases[]{
        {0, 0, 1, 0, true},        {7, 9, 1, 0, true},    {3, 10, 2, 1, true}, // a threshold belongs to the next era
        {0, 79, 8, 7, true},       {0, 80, 9, 8, true},   {0, 0xFFFE, 9, 8, true},
        {8, 0xFFFF, 10, 0, false}, {18, 5, 20, 0, false},
    };
    for (const auto& c : cases) {
        const Result<WorldMapSceneChoice> choice = worldMapSceneOfStory(tables, c.number, c.story);
        ASSERT_OK(choice);
        EXPECT_EQ(choice->sceneIndex, c.scene) << c.number << " " << c.story;
        EXPECT_EQ(choice->era, c.era);
        EXPECT_EQ(choice->byEra, c.byEra);
        EXPECT_EQ(choice->entry.baseFile, 100 + c.scene);
    }
    // Number 19 would be scene 21, one past the last that can be read.
    EXPECT_EQ(worldMapSceneOfStory(tables, 19, 0).error(), "world map scene 19 lies past the program's scene table");
    // FFFFh is refused only where the story is consulted; number 8 takes it above.
    EXPECT_EQ(worldMapSceneOfStory(tables, 2, 0xFFFF).error(),
              "story value FFFFh passes every world map era threshold");
}

// Definitions are 16 bytes apart with the frame list's address at byte 12. The two here are
// animations 0 and 1, and the three at kSecondDefs are 2 to 4.
constexpr u32 kFirstDefs = 0x2A6F8;
constexpr u32 kSecondDefs = 0x2A760;

/// Every definition's frames at one list of two entries that ends.
Bytes drawingProgram()
{
    Bytes program(kWorldMapDrawingTablesEnd);
    const u32 frames = 0x2C0BC - 8;
    // An entry is two words, the second its duration. FFFFh reads as -1, and a negative duration
    // ends the list, with that entry kept as a frame.
    storeWords(program, frames, {3, 5, 4, 0xFFFF});
    for (const u32 def : {kFirstDefs, kFirstDefs + 16, kSecondDefs, kSecondDefs + 16, kSecondDefs + 32})
        storeAt<u32>(program, def + 12, kWorldMapProgramAddress + frames);
    return program;
}

TEST(DrawingTables, TheTablesReadFromAProgramJustLongEnough)
{
    Bytes program = drawingProgram();
    // Records A to F; plane 0 is C x A.
    storeAt<s32>(program, 0x2C05C + 0, 1);
    // With A = (1, 0, 0) and C = (0, 1, 0), C x A is (0, 0, -1); the opposite order would give +1.
    storeAt<s32>(program, 0x2C05C + 32 + 4, 1);
    storeWords(program, kSecondDefs + 32, {640, 16, 32, 48});
    storeWords(program, 0x2B23C + 20, {0x4321});
    storeAt<u8>(program, 0x9EC + 2, 200);
    storeWords(program, 0x2A670 + 8, {4096});
    // Masks are 8 bytes each in rows of 25, so this is the last mask of row 3.
    storeAt<u64>(program, 0x2BCB8 + 8 * (25 * 3 + 24), 0x0004'0003'0002'0001);
    const Result<WorldMapDrawingTables> tables = parseWorldMapDrawingTables(program, DiscRelease::UsaDisc1);
    ASSERT_OK(tables);
    EXPECT_EQ(tables->viewPlanes[0], (LongVector{0, 0, -1}));
    EXPECT_EQ(tables->textureAnimations[4].x, 640);
    EXPECT_EQ(tables->textureAnimations[4].height, 48);
    ASSERT_EQ(tables->textureAnimations[4].frames.size(), 2u);
    EXPECT_EQ(tables->textureAnimations[4].frames[1].duration, -1);
    // The last six draw modes are where the drift texels begin.
    EXPECT_EQ(tables->modelDrawModes[10], 0x4321);
    EXPECT_EQ(tables->driftTexels[0], 0x4321);
    EXPECT_EQ(tables->secondFogColour[2], 200);
    EXPECT_EQ(tables->modelLightMatrix.m[1][1], 4096);
    EXPECT_EQ(tables->cullingMasks[3][24], 0x0004'0003'0002'0001u);
}

TEST(DrawingTables, ViewPlaneProductsWrapAt32Bits)
{
    Bytes program = drawingProgram();
    // C = (0, 0x12345, 0), A = (0, 0, 0x23456), D = (0x8000, 0, 0): both products pass 2^31.
    storeAt<s32>(program, 0x2C05C + 32 + 4, 0x12345);
    storeAt<s32>(program, 0x2C05C + 0 + 8, 0x23456);
    storeAt<s32>(program, 0x2C05C + 48, 0x8000);
    const Result<WorldMapDrawingTables> tables = parseWorldMapDrawingTables(program, DiscRelease::UsaDisc1);
    ASSERT_OK(tables);
    // 74,565 x 144,470 is 10,772,405,550; less three times 2^32 it is -2,112,496,338.
    EXPECT_EQ(tables->viewPlanes[0], (LongVector{-2112496338, 0, 0}));
    // This plane agrees with A x D: 144,470 x 32,768 is 4,733,992,960, and less 2^32 that is
    // 439,025,664.
    EXPECT_EQ(tables->viewPlanes[1], (LongVector{0, 439025664, 0}));
}

TEST(DrawingTables, FrameListsEndWithin64Entries)
{
    const u32 list = 0x1000;
    Bytes endsAt64 = drawingProgram();
    Bytes never = drawingProgram();
    // The two lists differ only in entry 63, the last that may close a list.
    for (u32 i = 0; i < 64; ++i) {
        storeWords(endsAt64, list + 4 * i, {1, u16(i == 63 ? 0xFFFF : 1)});
        storeWords(never, list + 4 * i, {1, 1});
    }
    storeAt<u32>(endsAt64, kFirstDefs + 12, kWorldMapProgramAddress + list);
    storeAt<u32>(never, kFirstDefs + 12, kWorldMapProgramAddress + list);
    const Result<WorldMapDrawingTables> tables = parseWorldMapDrawingTables(endsAt64, DiscRelease::UsaDisc1);
    ASSERT_OK(tables);
    EXPECT_EQ(tables->textureAnimations[0].frames.size(), 64u);

    Bytes below = drawingProgram();
    // An address below the program's start gets the same refusal as a list without an end.
    storeAt<u32>(below, kSecondDefs + 12, kWorldMapProgramAddress - 4);
    const struct {
        Bytes program;
        DiscRelease release;
        const char* sentence;
    } cases[]{
        {never, DiscRelease::UsaDisc1, "a world map texture animation's frames do not end"},
        {below, DiscRelease::UsaDisc1, "a world map texture animation's frames do not end"},
        {drawingProgram(), DiscRelease::JpnDisc2, "no world map drawing tables are known for this release"},
        {Bytes(kWorldMapDrawingTablesEnd - 1), DiscRelease::UsaDisc2,
         "the Worldmap program is too short to hold its drawing tables"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseWorldMapDrawingTables(c.program, c.release).error(), c.sentence);
}

} // namespace
} // namespace corvath
