// The sample disc's battle files, read by the loaders that the boot and every battle use.
#include "Game/BattleEffects.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "battle/data/AttackRecord.h"
#include "battle/data/BattleDataFile.h"
#include "battle/data/BattleEventObjects.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/data/BattleScene.h"
#include "battle/data/ItemRecord.h"
#include "battle/data/StageLayout.h"
#include "battle/events/BattleEventArchive.h"
#include "disc/files/DiscFileIndex.h"

#include <gmock/gmock.h>

#include <cstring>

namespace corvath {
namespace {

template <typename Record>
Record recordAt(const Bytes& bytes, size_t index)
{
    // The bytes are copied into a real `Record`, since a buffer of bytes need not be aligned for
    // one. `Record` must be trivially copyable, and the caller must keep the index inside the
    // buffer. The cast to `void*` keeps compilers from warning about a raw write to a class.
    Record record{};
    std::memcpy(static_cast<void*>(&record), bytes.data() + index * sizeof(Record), sizeof(Record));
    return record;
}

u32 toNext(const Bytes& growth, u32 level)
{
    u32 amount = 0;
    // The amounts are four bytes each and indexed by level from 2988, so level 1 is read at 2992
    // and level 99 at 3384.
    std::memcpy(&amount, growth.data() + 2988 + 4 * level, 4);
    return amount;
}

TEST(SampleBattleFiles, TheLoadersReadWhatTheSampleWrote)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    Result<BattleProgramTables> tables = loadBattleProgram(disc.image, disc.index);
    // Asserted rather than expected, because a failed result holds no value for the following
    // lines to read.
    ASSERT_OK(tables);
    EXPECT_EQ(tables->knownVersion, 1);
    EXPECT_THAT(tables->combos[1], testing::ElementsAre(1, 2, 3, 0, 0, 0, 0));
    EXPECT_EQ(tables->comboDaravuvads[15][12], 13);
    EXPECT_EQ(tables->turnDelays[7][7], 15);
    EXPECT_EQ(tables->voiceSet(10), 31u);
    // Tobin's first blow, action code 100, plays effect 0; Isa's third, 202, effect 2; both cast.
    EXPECT_EQ(100 - 16 + tables->effectCodes.bases[1], 0);
    // The bases are negative: 100 - 16 = 84 needs -84 to reach effect 0, and 202 - 16 = 186 needs
    // -184 to reach effect 2.
    EXPECT_EQ(202 - 16 + tables->effectCodes.bases[2], 2);
    EXPECT_EQ(tables->effectCodes.limits[2], 3);
    EXPECT_EQ(tables->effectsTable[159], 159);

    Result<BattleDataFile> data = loadBattleDataFile(disc.image, disc.index);
    ASSERT_OK(data);
    const auto song = recordAt<AttackRecord>(data->enemyAttacks, 2);
    EXPECT_EQ(song.actionCode, 3);
    EXPECT_EQ(song.cost, 4);
    EXPECT_EQ(song.kind, 1);
    EXPECT_TRUE(song.has(AttackFlag::Ether));
    // Each character has 38 records, so this is record 381, character 10's second.
    EXPECT_EQ(recordAt<AttackRecord>(data->characterAttacks, 10 * 38 + 1).actionCode, 1001);
    EXPECT_EQ(recordAt<ItemRecord>(data->items, 0).flags, 0x8000);
    EXPECT_EQ(data->ammunitionElements[47], 47 % 6);

    Result<Bytes> growth = loadGrowthTable(disc.image, disc.index);
    ASSERT_OK(growth);
    EXPECT_EQ(toNext(*growth, 1), 70u);
    EXPECT_EQ(toNext(*growth, 99), 3010u);

    Result<BattleScene> scene = loadBattleScene(disc.image, disc.index, 1);
    ASSERT_OK(scene);
    EXPECT_EQ(scene->enemies[1].maxHp, 90);
    EXPECT_EQ(scene->enemyWord(1, 2), 0xFFFF);
    Result<StageLayout> stage = loadStageLayout(disc.image, disc.index, 0);
    ASSERT_OK(stage);
    // One word holds both coordinates, z in the upper 16 bits and x in the lower.
    EXPECT_EQ(stage->placementB(3, 1), 220u << 16) << "the middle enemy's place: x 0, z 220";
    EXPECT_EQ(loadStageLayout(disc.image, disc.index, 1).error(), "the disc has no battle stage 1");

    Result<BattleEventArchive> archive = loadBattleEventArchive(disc.image, disc.index);
    ASSERT_OK(archive);
    EXPECT_EQ(archive->scripts.size(), 1u);
    EXPECT_EQ(archive->textMode, BattleTextMode::Disc);
    Result<BattleEventObjects> objects = loadBattleEventObjects(disc.image, disc.index, {});
    ASSERT_OK(objects);
    EXPECT_EQ(*readBattleEventObject(*objects, 0), Bytes(16, 0));
}

// The show takes an action code of 16 or more for an effect, counted from the caster's base: one that the disc lacks
// stops the battle. The sample's friends write 24 records.
TEST(SampleBattleFiles, EveryFriendsActionPlaysABlowOrAnEffectOfTheDisc)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    Result<BattleProgramTables> tables = loadBattleProgram(disc.image, disc.index);
    ASSERT_OK(tables);
    Result<BattleDataFile> data = loadBattleDataFile(disc.image, disc.index);
    ASSERT_OK(data);
    // Records are found by the stride of 38, although only the first 24 of each friend are walked:
    // friend 2's first is record 76.
    constexpr s32 kFirstEffectCode = 16, kRecordsPerFriend = 38, kWrittenRecords = 24;
    constexpr s32 kEffects = static_cast<s32>(sample::SampleEffect::Count);
    for (s32 friendNumber = 0; friendNumber < 3; ++friendNumber) {
        for (s32 action = 0; action < kWrittenRecords; ++action) {
            const auto record =
                recordAt<AttackRecord>(data->characterAttacks, size_t(friendNumber * kRecordsPerFriend + action));
            // Without the flag, the action's own number is the code. Only the low byte counts, so
            // a stored code of 1001 would act as 233.
            const s32 code = (record.has(AttackFlag::ActionCodeFromRecord) ? record.actionCode : action) & 0xFF;
            if (code < kFirstEffectCode)
                continue;
            // For friend 2, code 202 gives 202 - 16 - 184 = 2. The sum is signed, so a base that
            // reaches too low shows as a negative effect and fails the lower bound.
            const s32 effect = code - kFirstEffectCode + tables->effectCodes.bases[size_t(friendNumber)];
            EXPECT_TRUE(effect >= 0 && effect < kEffects)
                << "friend " << friendNumber << "'s action " << action << " plays effect " << effect;
        }
    }
}

TEST(SampleBattleFiles, ADiscWithoutThemIsToldWhichItLacks)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    // The image is whole and only the index is empty, so each error comes from a failed look-up
    // and must tell what was sought.
    const DiscFileIndex none;
    EXPECT_EQ(loadBattleDataFile(disc.image, none).error(), "the disc lacks the battle's data file");
    EXPECT_EQ(loadBattleProgram(disc.image, none).error(), "the disc lacks the Battle program");
    EXPECT_EQ(loadGrowthTable(disc.image, none).error(), "the disc lacks the growth table's file");
    EXPECT_EQ(loadBattleEventArchive(disc.image, none).error(), "the disc lacks the battle events' archive");
    EXPECT_EQ(loadBattleEventObjects(disc.image, none, {}).error(), "the battle events' files cannot be read");
    // A missing scene is told by file and directory; scene 1 is file 4, the one that the damaged
    // copies below are made from.
    EXPECT_EQ(loadBattleScene(disc.image, none, 1).error(), "the disc lacks file 4 of directory 13");
}

TEST(SampleBattleFiles, DamagedCopiesEndInASentence)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    const Bytes scene = *readBattleFile(disc.image, disc.index, kBattleSceneDirectory, 4);
    // The parser takes bytes in memory, so the file is read once and each damaged copy is parsed
    // without the disc. A copy may still be readable; the callback only reports which it was.
    test::forEachMutation(scene, [](const Bytes& copy) { return parseBattleScene(copy).ok(); });
    const Bytes stage = *readBattleFile(disc.image, disc.index, kStageDirectory, 7);
    test::forEachMutation(stage, [](const Bytes& copy) { return parseStageLayout(copy).ok(); });
    const Bytes growth = *readDiscFileOrFail(disc.image, disc.index, 16, 15);
    test::forEachMutation(growth, [](const Bytes& copy) { return parseGrowthTable(copy).ok(); });
    const Bytes data = *readDiscFileOrFail(disc.image, disc.index, 12, 3);
    // The data file sets its own number of cases, where the other files take the helper's default.
    test::forEachMutation(data, [](const Bytes& copy) { return parseBattleDataFile(copy).ok(); }, {.cases = 100});
    const Bytes archive = *readDiscFileOrFail(disc.image, disc.index, 32, 2);
    test::forEachMutation(archive, [](const Bytes& copy) { return parseBattleEventArchive(copy).ok(); });
}

} // namespace
} // namespace corvath
