/*
 * Builds stage records, stage models and small discs in memory, reads them back, and checks both
 * the values and the sentence given for each kind of damage. A record starts with a length word,
 * and the offsets inside it count from just behind that word. The parsers take bytes alone;
 * loadBattleStage finds a stage's two files by its number and runs them through both, and a battle
 * machine then takes its background colour from the result.
 */
#include "battleview/files/BattleStageData.h"

#include "battleview/BattleMachine.h"

#include "BattleFileFixtures.h"
#include "Formats/DiscBuilder.h"
#include "Support/Mutation.h"
#include "Support/Results.h"

#include "base/ByteReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace corvath {
namespace {

using test::smallStage;

/// The record's length word and a field of the fixed part, as the file lays them out behind the length.
Bytes withRecordWord(Bytes file, size_t recordOffset, u32 value)
{
    // The 4 skips the length word, so recordOffset is the same offset the record itself uses.
    // Nothing checks the range, so the caller must keep offset + 8 within the file. The file comes
    // in by value, which leaves the caller's copy whole for the next case.
    std::memcpy(file.data() + 4 + recordOffset, &value, 4);
    return file;
}

u32 recordWord(const Bytes& file, size_t recordOffset)
{
    return loadAt<u32>(file, 4 + recordOffset);
}

TEST(StageRecord, ReadsTheFixedPartFloorObstaclesAndSequences)
{
    const auto record = parseStageRecord(sample::writeStageRecordFile(smallStage()));
    ASSERT_OK(record);
    EXPECT_EQ(record->modelScale(), 3000);
    EXPECT_EQ(record->trackPoolSize(), 48);
    EXPECT_EQ(record->segmentPoolLast(), 0x8000);
    // Four signed 16-bit bounds share one word, the first in the lowest bits. The casts to u16
    // matter: widened directly, -1,000 would fill all the bits above its own and spoil the bounds
    // there.
    EXPECT_EQ(record->floorBounds(), u64{1000} | u64{u16(-1000)} << 16 | u64{u16(-800)} << 32 | u64{800} << 48);
    // Red is the lowest byte: 10, 20, 30 reads 0x1E140A.
    EXPECT_EQ(record->fillColour(), 0x1E140Au);
    EXPECT_EQ(record->thirdPanelColour(), 0x5A5046u);
    EXPECT_EQ(record->backColour(), 0x030201u);
    EXPECT_EQ(record->lightDirection(), (ShortVector{-2048, 3000, 1000}));
    EXPECT_EQ(record->panelEntry(0)[24], 2);
    EXPECT_FALSE(record->usesFillColour());
    ASSERT_TRUE(record->cameraPreset(0).has_value());
    EXPECT_EQ(record->cameraPreset(0)->eye, (ShortVector{0, -600, -1800}));
    EXPECT_EQ(record->cameraPreset(0)->target, (ShortVector{0, -100, 0}));
    EXPECT_EQ(record->corners.size(), 25u);
    EXPECT_EQ(record->triangles.size(), 32u);
    EXPECT_EQ(record->triangles[0].neighbours[1], 1); // the square's other half
    ASSERT_EQ(record->obstacles.size(), 2u);
    EXPECT_EQ(record->obstacles[1].z, 6);
    ASSERT_EQ(record->sequenceOffsets.size(), 2u);
    // Sequence offsets are counted from the start of the record's bytes, so they index them
    // directly with no base to add.
    EXPECT_EQ(record->bytes[record->sequenceOffsets[1]], 0x30);
}

// Presets of 12 bytes start at 1,148, and only the record's end limits them. Number 12 spans 1,292
// to 1,303, the last bytes of the fixed part, where the offsets of the corners, the triangles and
// the archive also lie.
TEST(StageRecord, CameraPresetsReachAsFarAsTheRecord)
{
    sample::StageRecordArt stage = smallStage();
    stage.floor = {};
    stage.panels = {{.kind = 5}};
    const Bytes file = sample::writeStageRecordFile(stage);
    const auto record = parseStageRecord(file);
    ASSERT_OK(record);
    EXPECT_TRUE(record->usesFillColour());
    EXPECT_TRUE(record->corners.empty());
    EXPECT_TRUE(record->cameraPreset(12).has_value()); // 1148 + 12 x 12 + 12 lies inside the fixed part
    EXPECT_FALSE(record->cameraPreset(-1).has_value());
    // The division counts the whole presets that fit and drops a partial one, so this is the first
    // number to be refused and the one before it the last to be read.
    const size_t beyond = (record->bytes.size() - 1148) / 12;
    EXPECT_TRUE(record->cameraPreset(s32(beyond) - 1).has_value());
    EXPECT_FALSE(record->cameraPreset(s32(beyond)).has_value());
}

TEST(StageRecord, RefusesARecordShorterThanItsFixedPart)
{
    const Bytes file = sample::writeStageRecordFile(smallStage());
    Bytes shortLength = file;
    // One byte less than the fixed part's 1,304.
    const u32 length = 1303;
    std::memcpy(shortLength.data(), &length, 4);
    const char* sentence = "a battle stage's record is shorter than its fixed part or than its length";
    // Three ways to be too short give the same sentence: a length word below the fixed part, a
    // file one byte short of its length, and a file that ends inside the length word.
    EXPECT_EQ(parseStageRecord(shortLength).error(), sentence);
    EXPECT_EQ(parseStageRecord(ByteSpan(file).first(file.size() - 1)).error(), sentence);
    EXPECT_EQ(parseStageRecord(ByteSpan(file).first(3)).error(), sentence);
}

TEST(StageRecord, RefusesFloorsArchivesAndListsThatLiePastIt)
{
    const Bytes file = sample::writeStageRecordFile(smallStage());
    const u32 length = loadAt<u32>(file, 0);
    const u32 corners = recordWord(file, 1292), triangles = recordWord(file, 1296), archive = recordWord(file, 1300);
    // The archive's own offsets count from the archive, not from the record, so the block's place
    // is the sum of the two.
    const u32 block = archive + recordWord(file, archive + 4);
    struct Case {
        size_t at;
        u32 value;
        const char* sentence;
    };
    // Each case changes one word of a sound file, so the sentence belongs to that word. Values
    // such as length - 3 leave a 4-byte word one byte short. The 25 and the 32 are the first
    // numbers past the 25 corners and the 32 triangles, and the 6 steps over a triangle's three
    // 16-bit corners to its first neighbour.
    const Case cases[] = {
        {1296, corners - 8, "a battle stage's floor triangles do not follow its corners"},
        {1296, length - 3, "a battle stage's floor triangles do not follow its corners"},
        {triangles, 1000, "a battle stage's floor triangles run past its record"},
        {triangles + 4, 25, "a battle stage's floor triangle names a corner or a neighbour it does not have"},
        {triangles + 4 + 6, 32, "a battle stage's floor triangle names a corner or a neighbour it does not have"},
        {1300, length - 3, "a battle stage's archive lies past its record"},
        {archive, 0, "a battle stage's archive lies past its record"},
        {archive + 4, length - archive - 8, "a battle stage's obstacles and scrolls lie past its record"},
        {block + 4, length - block - 1, "a battle stage's obstacles or scrolls lie past its record"},
        {block, length - block - 2, "a battle stage's obstacles run past its record"},
        {archive + 8, length - archive - 1, "a battle stage's sequence lies past its record"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseStageRecord(withRecordWord(file, c.at, c.value)).error(), c.sentence) << c.at;

    // No floor when either offset is 0; a neighbour of -1 is none, and T = 0 with no corners is a floor of nothing.
    EXPECT_OK(parseStageRecord(withRecordWord(file, 1292, 0)));
    // With both offsets equal there is no room for corners between them, and the word found there,
    // now 0, is read as the number of triangles.
    const auto empty = parseStageRecord(withRecordWord(withRecordWord(file, 1296, corners), corners, 0));
    ASSERT_OK(empty);
    EXPECT_TRUE(empty->triangles.empty());
}

TEST(StageModel, PlacesEachBoneFromItsFifthSection)
{
    const Bytes file = sample::writeStageModelFile(test::smallStagePack(), {{{10, -20, 30, 40}}});
    const auto model = parseStageModel(file);
    ASSERT_OK(model);
    ASSERT_EQ(model->bonePlaces.size(), 1u);
    EXPECT_EQ(model->bonePlaces[0].y, -20);
    EXPECT_EQ(model->bonePlaces[0].w, 40);

    Bytes pastEnd = file;
    // Byte 20 holds the fifth section's offset, behind a count and four other offsets. Pointing it
    // 7 bytes before the end leaves too little for the one bone's place.
    const u32 far = u32(file.size()) - 7;
    std::memcpy(pastEnd.data() + 20, &far, 4);
    EXPECT_EQ(parseStageModel(pastEnd).error(), "a battle stage's bone places run past its model");
    EXPECT_EQ(parseStageModel(sample::writeGearModelPack(test::smallStagePack())).error(),
              "a battle stage's model has no section placing its bones");
    // Only the start is compared, because the rest of the sentence comes from the reader of the
    // pack inside.
    EXPECT_TRUE(parseStageModel(Bytes(8, 0)).error().starts_with("a battle stage's model: "));
}

TEST(BattleStageData, AStageClearedToItsFillColourGivesTheBattleThatBackgroundRedFirst)
{
    for (const u8 fillFlag : {0, 1}) {
        sample::StageRecordArt art = smallStage();
        art.fillFlag = fillFlag;
        BattleStageData stage;
        stage.record = sample::require(parseStageRecord(sample::writeStageRecordFile(art)));
        stage.model =
            sample::require(parseStageModel(sample::writeStageModelFile(test::smallStagePack(), {{{0, 0, 0, 0}}})));
        BattleMachine machine;
        // The machine is given the stage's address, so the stage is declared first and outlives
        // it.
        machine.beginBattle({.stage = &stage});
        const auto& [flag, colour] = machine.slots.backgroundColour;
        EXPECT_EQ(flag, fillFlag);
        // With the flag at 0 the colour must stay black even though the record still holds 10, 20,
        // 30.
        const std::array<u8, 3> expected = fillFlag ? std::array<u8, 3>{10, 20, 30} : std::array<u8, 3>{};
        EXPECT_EQ(colour, expected) << int{fillFlag};
    }
}

// Stage n has its model in file 6 + 2n of directory 15 and its record in the file after it. Only
// stage 0 is complete here; file 9 gives stage 1 a record without a model.
sample::OpenedDisc stageDisc(u32 countRecord)
{
    sample::DiscBuilder disc;
    disc.addCount(15, 5, countRecord);
    disc.addFile(15, 6, sample::writeStageModelFile(test::smallStagePack(), {{{0, 0, 0, 0}}}));
    disc.addFile(15, 7, sample::writeStageRecordFile(smallStage()));
    disc.addFile(15, 9, Bytes(10, 0));
    return disc.open();
}

TEST(BattleStageData, LoadsAStageByItsNumber)
{
    const auto opened = stageDisc(9);
    // A count record of 9 gives four stages, 0 to 3, so 4 is the first number refused.
    EXPECT_EQ(stageCount(opened.index), 4);
    const auto stage = loadBattleStage(opened.image, opened.index, 0);
    ASSERT_OK(stage);
    EXPECT_EQ(stage->record.modelScale(), 3000);
    EXPECT_EQ(stage->model.bonePlaces.size(), 1u);
    EXPECT_EQ(loadBattleStage(opened.image, opened.index, 4).error(), "the disc has no battle stage 4");
    EXPECT_EQ(loadBattleStage(opened.image, opened.index, -1).error(), "the disc has no battle stage -1");
    // Stage 1 is within the count, so the error names the missing file and not the stage: 6 + 2 x
    // 1 = 8, and for stage 2 it is 10.
    EXPECT_EQ(loadBattleStage(opened.image, opened.index, 1).error(), "the disc lacks file 8 of the stages' directory");
    EXPECT_EQ(loadBattleStage(opened.image, opened.index, 2).error(),
              "the disc lacks file 10 of the stages' directory");
}

TEST(BattleStageData, DamagedStageFilesAreRefusedOrRead)
{
    // Damage may land in a field where any value can be read, so a record that still parses is as
    // good an outcome as a refusal.
    test::forEachMutation(sample::writeStageRecordFile(smallStage()),
                          [](const Bytes& damaged) { return parseStageRecord(damaged).ok(); });
    test::forEachMutation(sample::writeStageModelFile(test::smallStagePack(), {{{1, 2, 3, 4}}}),
                          [](const Bytes& damaged) { return parseStageModel(damaged).ok(); });
}

} // namespace
} // namespace corvath
