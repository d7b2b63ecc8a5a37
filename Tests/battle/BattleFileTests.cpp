// The battle's scene files, stage layouts and program tables, read from small hand-made files.
#include "Formats/DiscBuilder.h"
#include "Formats/MessageWriter.h"
#include "Support/Mutation.h"
#include "Support/PlayerTexts.h"
#include "Support/Results.h"
#include "base/Sha1.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/data/BattleScene.h"
#include "battle/data/StageLayout.h"
#include "disc/identity/KnownDigests.h"
#include "disc/overlays/ExternalAssets.h"
#include "text/codec/GameTextCodec.h"
#include "text/overrides/MessageTextFile.h"
#include "text/overrides/TextOverrides.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

// Writes the lowest `width` bytes of the value, low byte first, and drops the rest. Nothing checks
// the range, so at + width must not pass the end of the buffer.
void putWord(Bytes& bytes, size_t at, u32 value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<u8>(value >> (8 * i));
}

/// A scene file of `size` bytes whose enemy kinds' scripts all start at `scriptsAt`.
Bytes sceneFile(size_t size, u16 scriptsAt)
{
    Bytes file(size, 0);
    // The file opens with one 16-bit script offset for each of the eight kinds.
    for (size_t k = 0; k < 8; ++k)
        putWord(file, 2 * k, scriptsAt, 2);
    return file;
}

TEST(BattleScene, TheSmallestSceneParsesAndGivesItsScriptHeaders)
{
    // 2994 bytes are a head of 50 and eight enemy records of 368. The shared script header at 2986
    // takes the last eight bytes, the latest start that still fits.
    Bytes file = sceneFile(2994, 2986);
    putWord(file, 2986 + 2, 0x1234, 2);
    file[50 + 368 * 3 + 4] = 77; // kind 3's attack, 4 bytes into its record
    Result<BattleScene> scene = parseBattleScene(file);
    ASSERT_OK(scene);
    // The kinds share one header, so the word written once is also what kind 5 reads.
    EXPECT_EQ(scene->enemyWord(5, 1), 0x1234);
    EXPECT_EQ(scene->enemies[3].attackA, 77);
    EXPECT_EQ(scene->bytes.size(), 2994u);
}

TEST(BattleScene, ShortFilesAndScriptsPastTheEndAreRefused)
{
    EXPECT_EQ(parseBattleScene(sceneFile(2993, 0)).error(),
              "a battle scene's file is too short for its eight enemy records");
    // Two kinds start too late, 6 by a single byte. The sentence must name kind 3, so the lower
    // number is reported, whichever was written first. The kinds left at 100 are not objected to.
    Bytes file = sceneFile(2994, 100);
    putWord(file, 2 * 6, 2987, 2);
    putWord(file, 2 * 3, 2990, 2);
    EXPECT_EQ(parseBattleScene(file).error(), "a battle scene's enemy type 3 has its scripts past the file's end");
}

TEST(BattleScene, DamagedScenesEndInASentence)
{
    test::forEachMutation(sceneFile(3100, 2994), [](const Bytes& copy) { return parseBattleScene(copy).ok(); });
}

/// Scene 55 as the released disc has it: its 64 texts stand one byte past where its offset points, behind a stray
/// question mark, and fill the file to its end. `extra` bytes more make it another file.
Bytes misplacedScene(size_t extra)
{
    // The offset at byte 48 says 5370, where the stray question mark stands, while the table is
    // appended at 5371.
    Bytes file = sceneFile(5371, 2994);
    putWord(file, 48, 5370, 2);
    file[5370] = '?';
    std::vector<sample::Message> texts(64, sample::Message("Grr."));
    Bytes table = sample::writeMessageTable(texts);
    EXPECT_EQ(table[0], '?'); // the last index, 63, is the other question mark
    // Brings the table to 659 bytes, so that the whole file is 5371 + 659 = 6030 bytes long, plus
    // `extra`.
    table.resize(659 + extra, 0);
    file.insert(file.end(), table.begin(), table.end());
    return file;
}

TEST(BattleScene, OnlyScene55OfTheReleasedSizeHasItsTextsMovedOntoTheirTable)
{
    struct Case {
        u32 scene;
        size_t extra;
        u16 messagesAt;
    };
    // The first case alone has both the scene number and the size, so its offset moves from 5370
    // to 5371. One byte more, or another scene's number, leaves the offset as the file has it.
    for (const Case& c : {Case{55, 0, 5371}, Case{55, 1, 5370}, Case{54, 0, 5370}}) {
        SCOPED_TRACE(c.scene * 10 + c.extra);
        sample::DiscBuilder builder;
        // Scene n is file 2 * n + 2 of its group, so scene 55 is file 112.
        builder.addFile(13, 2 * c.scene + 2, misplacedScene(c.extra));
        const sample::OpenedDisc disc = builder.open();
        Result<BattleScene> scene = loadBattleScene(disc.image, disc.index, c.scene);
        ASSERT_OK(scene);
        EXPECT_EQ(scene->bytes.size(), 6030 + c.extra);
        EXPECT_EQ(scene->bytes[48] | scene->bytes[49] << 8, c.messagesAt);
    }
}

TEST(BattleScene, ThePlayersEnemyTextsAreAppendedToFilesTheirOffsetCanStillReach)
{
    // Filled through the callback below, which is called while a text is being applied, so this
    // list has to outlive the player's texts' use.
    std::vector<std::string> warnings;
    std::string text;
    writeMessageText(text, "enemies/7/0", "Grr.");
    const auto player = std::make_shared<test::PlayerTexts>();
    player->text = buildTextOverrides(std::vector<OverrideFile>{{"a.txt", text}}, fullTextCodec(),
                                      [&](const std::string& warning) { warnings.push_back(warning); });
    sample::DiscBuilder builder;
    sample::OpenedDisc disc = builder.open();
    disc.image.externalAssets = player;

    const Bytes table = sample::writeMessageTable({"Hisss."});
    // The order matters, as the warnings add up over both passes: the size that must give none
    // comes first.
    for (size_t size : {65535, 65536}) {
        SCOPED_TRACE(size);
        Bytes file(size - table.size(), 0);
        // Byte 48 lies before the table put in at 100, so the insertion does not shift the offset.
        putWord(file, 48, 100, 2);
        file.insert(file.begin() + 100, table.begin(), table.end());
        applySceneTextMod(disc.image, 7, file);
        if (size == 65535) {
            // The new table goes to the old end of the file, and 65535 is the highest start a
            // 16-bit offset can hold. One byte more and the start would be 65536, so the file
            // stays as it was.
            EXPECT_GT(file.size(), size);
            EXPECT_EQ(file[48] | file[49] << 8, 65535);
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_EQ(file.size(), size);
            EXPECT_EQ(file[48] | file[49] << 8, 100);
            EXPECT_THAT(warnings, testing::ElementsAre(testing::HasSubstr(
                                      "its scene's file is too large to take it: the disc's text is kept")));
        }
    }
}

TEST(StageLayout, StagesStopAtHalfTheGroupsCountAndShortLayoutsAreRefused)
{
    sample::DiscBuilder builder;
    // A stage takes two files of the group, so a count of 4 gives stages 0 and 1. Their layouts
    // are files 7 and 9, two apart.
    builder.addCount(15, 5, 4); // two stages
    builder.addFile(15, 7, Bytes(839, 0));
    Bytes layout(840, 0);
    putWord(layout, 4, 0x12345678, 4);
    builder.addFile(15, 9, layout);
    const sample::OpenedDisc disc = builder.open();
    // Word 0 is read from byte 4 of the file, not from its start.
    EXPECT_EQ(loadStageLayout(disc.image, disc.index, 1)->positionWord(0), 0x12345678u);
    EXPECT_EQ(loadStageLayout(disc.image, disc.index, 2).error(), "the disc has no battle stage 2");
    EXPECT_EQ(loadStageLayout(disc.image, disc.index, 0).error(), "a battle stage's layout file is too short");
    // With an empty index the group has no files, so even stage 0 does not exist.
    EXPECT_EQ(loadStageLayout(disc.image, DiscFileIndex{}, 0).error(), "the disc has no battle stage 0");
}

TEST(StageLayout, TheLayoutStandsBehindTheFilesFirstFourBytes)
{
    Bytes file(840, 0);
    // A position takes 32 bytes, eight words: the party's begin at word 0 and the enemies' at word
    // 4. The second party member at position 2 is therefore at 4 + 64 + 8 = 76, and the third
    // enemy at position 7 at 4 + 224 + 24 = 252.
    putWord(file, 4 + 32 * 2 + 4 * 2, 0xAABBCCDD, 4); // position 2, second party member
    putWord(file, 4 + 32 * 7 + 4 * 6, 0x01020304, 4); // position 7, third enemy
    // Behind the 256 bytes of positions come 8 bytes a position for gears, the enemy's word
    // second: 4 + 256 + 40 + 4 = 304.
    putWord(file, 4 + 256 + 8 * 5 + 4, 0x55, 4);      // position 5, enemy in a gear
    // The cells follow at 320, with 8 bytes a pair and 64 a first index: 4 + 320 + 64 + 48 + 3 =
    // 439.
    file[4 + 320 + 64 * 1 + 8 * 6 + 3] = 9;           // pair (1, 6), byte 3
    Result<StageLayout> layout = parseStageLayout(file);
    ASSERT_OK(layout);
    EXPECT_EQ(layout->placement(2, 1), 0xAABBCCDDu);
    EXPECT_EQ(layout->placementB(7, 2), 0x01020304u);
    EXPECT_EQ(layout->gearPlacementB(5), 0x55u);
    EXPECT_EQ(layout->cellBytes(1, 6, 3), 9);
    EXPECT_EQ(parseStageLayout(Bytes(839, 0)).error(), "a battle stage's layout file is too short");
}

// The address of the image's first byte: an address in the program less this is an offset into the
// image.
constexpr u32 kLoad = 0x8006FAF0;
// The effects table ends exactly here: it starts at 0x53CF8 and has 160 entries four bytes apart,
// 0x280 bytes.
constexpr size_t kProgramSize = 0x53F78;

/// A program image whose rows all live in one spot, and whose tables are filled with their offsets' low bytes.
Bytes programImage(size_t size = kProgramSize)
{
    Bytes program(size);
    // As 7 is odd, no value comes back within 256 bytes, so a table read from a slightly wrong
    // offset shows in the comparison.
    for (size_t i = 0; i < size; ++i)
        program[i] = static_cast<u8>(i * 7 + 3);
    // Thirteen addresses of 7-byte rows, then sixteen of 23-byte rows. The rows lie back to back
    // from offsets 0x1000 and 0x2000.
    for (size_t r = 0; r < 13; ++r)
        putWord(program, 0x53670 + 4 * r, kLoad + 0x1000 + 7 * static_cast<u32>(r), 4);
    for (size_t r = 0; r < 16; ++r)
        putWord(program, 0x536BC + 4 * r, kLoad + 0x2000 + 23 * static_cast<u32>(r), 4);
    return program;
}

TEST(BattleProgramTables, RowsComeThroughTheirAddressesAndTablesFromTheirOffsets)
{
    const Bytes program = programImage();
    Result<BattleProgramTables> tables = readCommandTables(program, KnownDigests{});
    ASSERT_OK(tables);
    // The last byte of the last row is compared, which fails if the row length or the count is
    // off.
    EXPECT_EQ(tables->combos[12][6], program[0x1000 + 7 * 12 + 6]);
    EXPECT_EQ(tables->comboDaravuvads[15][22], program[0x2000 + 23 * 15 + 22]);
    // The turn delays begin inside the rows' addresses.
    EXPECT_EQ(tables->turnDelays[0][0], program[0x536E4]);
    // Rows of three bytes, so entry 2 of row 7 is byte 7 * 3 + 2 = 23.
    EXPECT_EQ(tables->nextAttacks[7][2], program[0x539C4 + 23]);
    EXPECT_EQ(tables->gearAttacks[14], program[0x539DC + 14]);
    EXPECT_EQ(tables->commandMasks[15], program[0x53744 + 30] | program[0x53744 + 31] << 8);
    // Twelve effect bases, then the twelve limits.
    EXPECT_EQ(tables->effectCodes.bases[0], static_cast<s16>(program[0x53B40] | program[0x53B41] << 8));
    EXPECT_EQ(tables->effectCodes.bases[11], static_cast<s16>(program[0x53B56] | program[0x53B57] << 8));
    EXPECT_EQ(tables->effectCodes.limits[0], static_cast<s16>(program[0x53B58] | program[0x53B59] << 8));
    EXPECT_EQ(tables->effectCodes.limits[11], static_cast<s16>(program[0x53B6E] | program[0x53B6F] << 8));
    // The entries stand four bytes apart but the low two are what is kept: entry 159 is at 636 and
    // 637.
    EXPECT_EQ(tables->effectsTable[159], program[0x53CF8 + 636] | program[0x53CF8 + 637] << 8);
    EXPECT_EQ(tables->voiceSet(10), static_cast<u32>(program[0x53AEC + 40] | program[0x53AEC + 41] << 8 |
                                                     program[0x53AEC + 42] << 16 | program[0x53AEC + 43] << 24));
    EXPECT_EQ(tables->knownVersion, 0);
}

TEST(BattleProgramTables, EveryRowAndTableMustLieInsideTheProgram)
{
    const std::string tooShort = "the Battle program is too short to hold its command tables";
    EXPECT_EQ(readCommandTables(programImage(kProgramSize - 1), KnownDigests{}).error(), tooShort);
    Bytes below = programImage();
    // One byte below the load address would give an offset of -1, so an address can be too low as
    // well as too high.
    putWord(below, 0x53670 + 4 * 4, kLoad - 1, 4);
    EXPECT_EQ(readCommandTables(below, KnownDigests{}).error(), tooShort);
    Bytes atEnd = programImage();
    // A row of 23 bytes may end exactly at the program's end; starting one byte later, it is
    // refused.
    putWord(atEnd, 0x536BC, kLoad + kProgramSize - 23, 4);
    EXPECT_OK(readCommandTables(atEnd, KnownDigests{}));
    putWord(atEnd, 0x536BC, kLoad + kProgramSize - 22, 4);
    EXPECT_EQ(readCommandTables(atEnd, KnownDigests{}).error(), tooShort);
}

TEST(BattleProgramTables, AKnownProgramSetsTheVersionFlagAndOneChangedByteClearsIt)
{
    Bytes program = programImage();
    KnownDigests digests;
    digests.set("program.battle.2", sha1(program));
    EXPECT_EQ(readCommandTables(program, digests)->knownVersion, 1);
    // Byte 5 belongs to none of the tables, so the program still reads well and just its digest no
    // longer matches.
    program[5] ^= 1;
    EXPECT_EQ(readCommandTables(program, digests)->knownVersion, 0);
}

} // namespace
} // namespace corvath
