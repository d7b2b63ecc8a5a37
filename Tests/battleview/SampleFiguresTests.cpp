// The sample disc's iron hound in battle: its scene's graphics are read from the disc, and the hound is made from
// its model entry, breathes in its idle cycle and lunges. The enemies who fight on foot are sprites.
#include "battleview/files/BattleSpriteFile.h"
#include "battleview/files/BattleStageData.h"
#include "battleview/files/SceneGraphics.h"

#include "Game/BattleFiles.h"
#include "Game/BattleScenes.h"
#include "SequenceFixture.h"
#include "Support/SampleDiscs.h"

#include <gmock/gmock.h>

#include <cstring>

#include "base/ByteWriter.h"
#include "disc/files/DiscFileIndex.h"
#include "graphics/sprite/SpriteLayout.h"

namespace corvath {
namespace {

using testing::ElementsAre;

struct SampleFigures : test::SequenceFixture {};

TEST_F(SampleFigures, TheIronHoundIsMadeFromItsScenesGraphicsAndBreathes)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    EXPECT_THAT(listBattleScenes(disc.index), testing::Contains(sample::kIronHoundScene));
    const Result<SceneGraphics> scene = loadSceneGraphics(disc.image, disc.index, sample::kIronHoundScene);
    ASSERT_TRUE(scene.ok()) << scene.error();
    ASSERT_EQ(scene->entries.size(), 1u);
    ASSERT_TRUE(scene->entries[0].isModel());
    const std::optional<std::vector<u32>> columns = layoutSceneImageSets(*scene);
    ASSERT_TRUE(columns);
    EXPECT_THAT(*columns, ElementsAre(320));

    // Each element stands for one enemy position and holds the number of its scene entry, with 255
    // for an empty position. Position p goes to object slot 3 + p, so the lone 0 in front puts the
    // hound in slot 3.
    std::array<u8, 8> enemies{0, 255, 255, 255, 255, 255, 255, 255};
    const auto hounds = makeSceneEntryEnemies(machine, *scene, 0, (*columns)[0], enemies);
    ASSERT_TRUE(hounds);
    EXPECT_EQ(fault(), "");
    EXPECT_THAT(std::span(hounds->slots).first(hounds->count), ElementsAre(3));

    // Sequence 0 plays the idle cycle: the head nods while the rest stands.
    std::vector<s16> nods;
    // An extra of 1 makes each update one whole step, so six updates show six poses in a row: up
    // by 24 a step to 96, then 72 on the way back down.
    for (int frame = 0; frame < 6; ++frame) {
        updateObjects(machine, {}, 1, 0);
        nods.push_back(machine.objects.slots[3].bones[2].angles.x);
    }
    EXPECT_EQ(fault(), "");
    EXPECT_THAT(nods, ElementsAre(0, 24, 48, 72, 96, 72));
}

TEST_F(SampleFigures, ALungeCarriesTheHoundForwardAndBack)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    const Result<SceneGraphics> scene = loadSceneGraphics(disc.image, disc.index, sample::kIronHoundScene);
    ASSERT_TRUE(scene.ok());
    std::array<u8, 8> enemies{0, 255, 255, 255, 255, 255, 255, 255};
    makeSceneEntryEnemies(machine, *scene, 0, 320, enemies);
    updateObjects(machine, {}, 1, 0);
    // The first 3 is the object that plays, the second is the object whose sequences are used, and
    // 1 is the lunge.
    startSequence(machine, 3, 3, 1);
    std::vector<s32> travel;
    // With an extra of 0 a step falls on every other update, so a pair of updates makes one step
    // and travel[i] is the place after i + 1 steps. Eighteen steps leave two after the lunge's
    // sixteen.
    for (int step = 0; step < 18; ++step) {
        updateObjects(machine, {}, 0, 0);
        updateObjects(machine, {}, 0, 0);
        travel.push_back(machine.objects.slots[3].root().translation.z);
    }
    EXPECT_EQ(fault(), "");
    // Eight steps of 24 forward, eight back, then it stands.
    EXPECT_EQ(travel[7], -24 * 8);
    // The lowest value of the whole run shows that the hound goes no further than 8 * 24 = 192 at
    // any step; forward is towards negative z.
    EXPECT_EQ(*std::ranges::min_element(travel), -24 * 8);
    EXPECT_EQ(travel[15], 0);
    EXPECT_EQ(travel[17], 0);
}

TEST_F(SampleFigures, TheEnemiesOnFootAreSpritesThatBringTheirOwnCells)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    for (const u32 number : {sample::kFieldRatsScene, sample::kBanditScene, sample::kWardenScene}) {
        const Result<SceneGraphics> scene = loadSceneGraphics(disc.image, disc.index, number);
        ASSERT_TRUE(scene.ok()) << scene.error();
        for (const SceneGraphicsEntry& entry : scene->entries) {
            EXPECT_FALSE(entry.isModel()) << "scene " << number;
            // The entry's second value is an offset into the scene's bytes, so the whole file is
            // passed along with it. A set without pictures still reads successfully, which is why
            // success and emptiness are checked apart.
            const Result<std::vector<ImageSetImage>> images = readImageSet(scene->bytes, entry.second);
            ASSERT_TRUE(images.ok()) << images.error();
            EXPECT_TRUE(images->empty()) << "scene " << number;
        }
    }
}

/// The first frame of each of an animation's direction lists.
std::vector<u16> framesOfAnimation(const SpriteFile& sprite, u32 animation)
{
    const SpriteBytes bytes(&sprite);
    const SpriteAnimationHeader header{bytes, SpriteAnimationTable{bytes, sprite.animationSection}.header(animation)};
    std::vector<u16> frames;
    // The header's direction mode decides how many lists there are, so the result's length follows
    // from the animation, with one element for each list. The mask keeps the frame number of a
    // list's first word and drops its other bits.
    for (u32 list = 0; list < directionListCount(header.directionMode()); ++list)
        frames.push_back(bytes.word(header.directionList(list)) & kSpriteFrameNumberMask);
    return frames;
}

TEST_F(SampleFigures, TheFriendsStoopWhenWornDownAndLieDownWhenLaidLow)
{
    constexpr u32 kCharacterDirectory = 45;
    const sample::OpenedDisc disc = test::openSampleDisc();
    // Each friend's battle sprite: the rests the show gives a fighter low on hit points (20) and one defeated (21).
    for (u32 file = 0; file < 3; ++file) {
        SCOPED_TRACE(file);
        // The friends' battle files lie two apart, so the three passes read the files 0, 2 and 4
        // past the first.
        const DiscFileRecord* record =
            disc.index.find(kCharacterDirectory, sample::kFirstCharacterBattleFile + 2 * file);
        ASSERT_TRUE(record);
        const Result<Bytes> bytes = disc.image.readFile(*record);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        const Result<BattleSpriteFile> sprite = parseBattleSpriteFile(*bytes);
        ASSERT_TRUE(sprite.ok()) << sprite.error();
        const std::vector<u16> standing = framesOfAnimation(sprite->sprite, 0);
        const std::vector<u16> weary = framesOfAnimation(sprite->sprite, 20);
        const std::vector<u16> lying = framesOfAnimation(sprite->sprite, 21);
        ASSERT_EQ(weary.size(), standing.size());
        for (size_t view = 0; view < standing.size(); ++view) {
            EXPECT_NE(weary[view], standing[view]) << "view " << view;
            EXPECT_NE(lying[view], standing[view]) << "view " << view;
            EXPECT_NE(lying[view], weary[view]) << "view " << view;
            EXPECT_LE(std::max(weary[view], lying[view]), sprite->sprite.frameCount());
        }
    }
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

struct StageModelObject : test::SequenceFixture {};

TEST_F(StageModelObject, TheStageModelStandsInSlotThirtyOneRunningItsRecordsSequence)
{
    // A record whose archive follows its fixed part: the animation bank and sequence 0, which turns the stage.
    BattleStageData stage;
    stage.model.pack = test::objectModel();
    // The places start at bone 1, not at the root. The first three numbers become the bone's
    // translation and the fourth its draw word, so the 6 is found on bone 2.
    stage.model.bonePlaces = {{10, 20, 30, 5}, {40, 50, 60, 6}};
    ByteWriter record;
    record.fill(sizeof(StageRecordHead));
    record.writeAt<u32>(offsetof(StageRecordHead, archiveOffset), static_cast<u32>(record.size()));
    // Instruction 68 sets the spin whose y of 8 is read back below. The wait of 100 steps then
    // parks the sequence.
    const sample::BattleSequence sequence = sample::BattleSequence().add(68, 0, {0, 8, 0}).add(1, 0, {100});
    // These three words take 12 bytes, so the 12 is the offset, counted from the archive's start,
    // of the sequence bytes that are appended next.
    record.array<u32>(std::vector<u32>{2, 0, 12});
    record.bytes(sequence.bytes());
    stage.record.bytes = record.take();

    makeStageModel(machine, stage);
    EXPECT_EQ(fault(), "");
    const ObjectSlot& slot = machine.objects.slots[kStageModelSlot];
    ASSERT_EQ(slot.inUse, 1);
    // No update has run yet, so making the stage model must itself have played sequence 0 as far
    // as its wait.
    EXPECT_EQ(slot.spin.y, 8);
    EXPECT_EQ(slot.bones[1].translation, (LongVector{10, 20, 30}));
    EXPECT_EQ(slot.bones[2].drawWord, 6);
    EXPECT_EQ(slot.vramPlace.imageX, 0);
}

TEST_F(StageModelObject, ARecordWithoutRoomForItsArchiveFaults)
{
    BattleStageData stage;
    stage.record.bytes.assign(sizeof(StageRecordHead), 0);
    // This offset lies inside the record but leaves only 3 bytes after it, one short of a 32-bit
    // word, so comparing the offset alone with the size would not catch it.
    const u32 past = static_cast<u32>(stage.record.bytes.size() - 3);
    std::memcpy(stage.record.bytes.data() + offsetof(StageRecordHead, archiveOffset), &past, sizeof(past));
    makeStageModel(machine, stage);
    EXPECT_EQ(fault(), std::string(test::kObjectsPrefix) + "the stage record's sequence archive lies past the record");
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

struct SampleMeadow : test::SequenceFixture {};

TEST_F(SampleMeadow, TheMeadowsModelRunsItsRecordsSequenceZero)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    const Result<BattleStageData> stage = loadBattleStage(disc.image, disc.index, 0);
    ASSERT_TRUE(stage.ok()) << stage.error();
    makeStageModel(machine, *stage);
    // The fault is read here and again after the updates, which tells a failure in making the
    // model from one in running its sequence.
    EXPECT_EQ(fault(), "");
    EXPECT_EQ(machine.objects.slots[kStageModelSlot].inUse, 1);
    for (int frame = 0; frame < 4; ++frame)
        updateObjects(machine, {}, 1, 0);
    EXPECT_EQ(fault(), "");
}

} // namespace
} // namespace corvath
