#include "battle/results/BattleRewards.h"
#include "battle/results/Experience.h"
#include "battle/session/BattleKernel.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::KernelFixture;

constexpr u32 kGrowthSize = 2988 + 4 * 256;
constexpr u8 kEnemy = 3;
constexpr s32 kFarOff = 1'000'000;

/// A won battle against one fallen enemy; every character stays far from his next level unless a test says.
struct RewardFixture : KernelFixture {
    RewardFixture() : growth(kGrowthSize, 0)
    {
        kernel.links.game = &game;
        kernel.party.characters = {127, 127, 127};
        for (u32 c = 0; c < kCharacterCount; ++c) {
            game.character(c).toNextLevel = kFarOff;
            game.character(c).toNextEtherLevel = kFarOff;
        }
        for (u32 level = 1; level < 100; ++level)
            setToNext(level, 100);
        Combatant& enemy = standing(kEnemy, 0);
        enemy.status0 = 0x8000;
    }

    void member(u32 slot, u8 character)
    {
        standing(slot, 50).character = character;
        kernel.party.characters[slot] = character;
        kernel.places[slot].id = character;
    }
    void setToNext(u32 level, u32 amount)
    {
        for (u32 i = 0; i < 4; ++i)
            growth[2988 + 4 * level + i] = static_cast<u8>(amount >> (8 * i));
    }
    bool rewards() { return computeBattleRewards(kernel, growth); }

    GameState game;
    std::vector<u8> growth;
};

TEST(BattleRewards, AreShownOnlyWithoutTheEventsRequestOrTheSetupsClosingBit)
{
    for (const auto& [request, closing, shown] :
         {std::tuple{0, false, true}, {1, false, false}, {0, true, false}, {1, true, false}}) {
        RewardFixture f;
        f.kernel.endRequests.requests[1] = static_cast<u8>(request);
        f.kernel.setup.flags.set(BattleFlag::ClosingEvents, closing);
        EXPECT_EQ(f.rewards(), shown) << request << ", " << closing;
    }
}

TEST(BattleRewards, TwoFightersShareTheTotalAndTheOthersTakeThreeQuartersOfAThird)
{
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "each track takes the whole share" : "the share split between the tracks");
        RewardFixture f;
        f.member(0, 0);
        f.member(1, 1);
        f.kernel.combatants[kEnemy].word332 = 100;
        f.game.setProgressFlags(whole ? 0x8000 : 0);
        EXPECT_TRUE(f.rewards());
        // 100 / 2 = 50 for each fighter, halved by weights of 1 and 1; (100 / 3) x 3 / 4 = 24 for the rest.
        const u32 track = whole ? 50 : 25;
        for (const u32 c : {0u, 1u}) {
            EXPECT_EQ(f.game.character(c).experience, track);
            EXPECT_EQ(f.game.character(c).etherExperience, track);
            EXPECT_EQ(f.kernel.rewards.experienceGained[c], track);
        }
        for (const u32 c : {2u, 10u}) {
            EXPECT_EQ(f.game.character(c).experience, 24u);
            EXPECT_EQ(f.game.character(c).etherExperience, 24u);
        }
        EXPECT_EQ(f.kernel.rewards.experienceTotal, 100u);
    }
}

TEST(BattleRewards, MoneyStopsAt9999999)
{
    RewardFixture f;
    f.member(0, 0);
    f.kernel.combatants[kEnemy].word342 = 50;
    f.kernel.options.gold = 2; // doubles it
    f.game.setMoney(9'999'900);
    f.rewards();
    EXPECT_EQ(f.kernel.rewards.moneyGained, 100u);
    EXPECT_EQ(f.game.money(), 9'999'999u);
}

TEST(BattleRewards, AFallenPartyIsPaidButGainsNothing)
{
    RewardFixture f;
    f.member(0, 0);
    f.kernel.combatants[0].status0 = 0x8000;
    f.kernel.combatants[1].status0 = 0x8000;
    f.kernel.combatants[2].status0 = 0x8000;
    f.kernel.combatants[kEnemy].word332 = 100;
    f.kernel.combatants[kEnemy].word342 = 7;
    f.rewards();
    EXPECT_EQ(f.game.money(), 7u);
    EXPECT_EQ(f.game.character(0).experience, 0u);
    EXPECT_EQ(f.seed, 1u) << "no drop is rolled";
}

TEST(BattleRewards, ALevelUpFollowsTheGrowthTable)
{
    RewardFixture f;
    f.member(0, 0);
    f.kernel.combatants[kEnemy].word332 = 20; // 10 to each track
    CharacterRecord& record = f.game.character(0);
    record.level = 1;
    f.kernel.combatants[0].level = 1;
    record.toNextLevel = 10;
    record.stat(CharacterStat::MaxHp) = 100;
    record.attack = record.defence = record.hit = record.evade = 10;
    const auto put = [&](u32 offset, u8 value) { f.growth[offset] = value; };
    put(184, 500 & 0xFF);
    put(185, 500 >> 8);
    put(188, 100);
    put(190, 50);
    put(192, 80);
    put(194, 10);
    f.rewards();
    // Five rolls from seed 1: 38, 58, 13, 15, 51. Hit points gain (497 x 38) / 9800 + 2; a stat grows when its
    // share of the way, (T - v) x 100 / 98, plus the roll is at least 100.
    EXPECT_EQ(record.level, 2);
    EXPECT_EQ(record.toNextLevel, 100);
    EXPECT_EQ(record.stat(CharacterStat::MaxHp), 103);
    EXPECT_EQ(record.attack, 11);
    EXPECT_EQ(record.defence, 10);
    EXPECT_EQ(record.hit, 10);
    EXPECT_EQ(record.evade, 10);
    EXPECT_EQ(f.kernel.rewards.levelsGained[0][0], 1);
}

TEST(BattleRewards, HeldAt99AGainStillStepsTheStatsForEachAmountItCovers)
{
    for (const bool held : {false, true}) {
        RewardFixture f;
        f.game.setProgressFlags(held ? 0x8000 : 0);
        f.setToNext(100, 100);
        f.setToNext(101, 100);
        CharacterRecord& record = f.game.character(0);
        record.level = 97;
        record.toNextLevel = 10;
        addExperience(f.kernel, GrowthTable(f.kernel, f.growth), 0, ExperienceTrack::Level, 10 + 3 * 100);
        // Four amounts covered, of five rolls each.
        EXPECT_EQ(record.level, held ? 99 : 101);
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(record.toNextLevel, 100u);
        u32 expected = 1;
        for (u32 i = 0; i < 20; ++i)
            expected = expected * 1103515245u + 12345u;
        EXPECT_EQ(f.seed, expected);
    }
}

TEST(BattleRewards, OneDaravuvadIsLearnedAndTheScanStopsAtOneOutOfReach)
{
    struct Case {
        const char* name;
        u16 learnedBefore;
        u8 levelOfSecond;
        u16 learnedAfter;
        u8 shown;
    };
    // Every threshold is 0, so each entry's counters are met; entry i needs the level at row byte 256 + i.
    const Case cases[] = {
        {"daravuvad 0 is learned but not shown", 0x0000, 0, 0x8000, 0},
        {"the next one is learned and shown", 0x8000, 0, 0xC000, 1},
        {"one out of reach stops the scan", 0x8000, 50, 0x8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardFixture f;
        f.member(0, 0);
        f.game.character(0).level = 1;
        f.game.sideRecord(0).learned(Learned::Daravuvads) = c.learnedBefore;
        f.growth[256 + 1] = c.levelOfSecond;
        f.rewards();
        EXPECT_EQ(f.game.sideRecord(0).learned(Learned::Daravuvads), c.learnedAfter);
        EXPECT_EQ(f.kernel.rewards.learnedDaravuvad[0], c.shown);
    }
}

TEST(BattleRewards, FixedCompanionsLearnAndOpenGearLevelsThoughTheyTakeNoShare)
{
    RewardFixture f;
    f.kernel.party.fixedCompanionBattle = 1;
    f.member(0, 0);
    f.member(1, 10);
    f.member(2, 10);
    f.kernel.combatants[kEnemy].word332 = 100;
    f.game.character(10).level = 55;
    f.rewards();
    // Their party bytes are cleared, so they count out of the share and take the reserve's (100 / 3) x 3 / 4.
    EXPECT_EQ(f.game.character(10).experience, 24u);
    // Learning and the level bits go by the fighter's own character byte, slot by slot: every threshold is 0 and
    // no level is needed, so each companion slot learns the next daravuvad (0, then 1); above level 49 bit 3 of the
    // gear-attack word opens.
    EXPECT_EQ(f.game.sideRecord(10).learned(Learned::Daravuvads), 0xC000);
    EXPECT_EQ(f.game.sideRecord(10).learned(Learned::GearAttacks) & 0x0008, 0x0008);
}

TEST(BattleRewards, ALevelThatNeedsNothingStopsTheRewardsWithAFault)
{
    RewardFixture f;
    f.member(0, 0);
    f.kernel.combatants[kEnemy].word332 = 20;
    f.game.character(0).toNextLevel = 5;
    f.setToNext(1, 0);
    f.game.character(0).level = 0;
    f.rewards();
    EXPECT_EQ(f.kernel.fault, RulesFault::ReadPastTable);
    EXPECT_EQ(f.game.character(0).level, 1);
}

} // namespace
} // namespace corvath
