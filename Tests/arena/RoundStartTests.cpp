/*
 * Checks what startSkirrowRound writes into an arena that has been used: its gears, bout book and
 * motion pairs. The fixture gives both gears one file and one gear table entry, whose hit points,
 * acceleration and heat reserve differ from the standard rules' figures, so that an expected
 * number shows which source it came from. The last test starts ten rounds on one arena, as the
 * round number carries over from call to call.
 */
#include "arena/bout/SkirrowRoundStart.h"
#include "arena/data/SkirrowData.h"
#include "arena/state/SkirrowArena.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

struct RoundStart : testing::Test {
    RoundStart()
    {
        file.body.kept15 = 200;
        file.body.baseRate = 24;
        entry.hitPoints = 420;
        entry.acceleration = 20;
        entry.deceleration = 12;
        entry.heatReserve = 100;
        entry.strengthPercent = 90;
        entry.boostHeat = 40;
        for (SkirrowGear& gear : arena.gears) {
            gear.file = &file;
            gear.tableEntry = &entry;
        }
    }

    // The arena's initialiser takes the data and the seed, so both have to stand above it: members
    // are initialised in the order of their declaration.
    SkirrowData data;
    u32 seed = 1;
    SkirrowArena arena{data, seed};
    SkirrowGearFile file;
    SkirrowGearTableEntry entry;
};

TEST_F(RoundStart, TheGearsFaceEachOtherAtTheirStartingPlacesWith300HitPoints)
{
    SkirrowGear& gear0 = arena.gears[0];
    // Leftovers of a finished round, set so that the reset shows. The knock-out must go, while the
    // computer's control of the gear must outlast the start.
    gear0.hitPoints = 12;
    gear0.heat = 900;
    gear0.status.set(SkirrowGearStatus::KnockedOut);
    gear0.status.set(SkirrowGearStatus::ComputerControlled);
    arena.bout.fightOn = true;
    arena.bout.roundOver = true;
    arena.bout.result = 2;
    arena.motionPairs[10] = {SkirrowMotionEnd::Chain, 10};

    startSkirrowRound(arena);

    EXPECT_EQ(gear0.position, (LongVector{16000, 0, 16256}));
    EXPECT_EQ(arena.gears[1].position, (LongVector{16512, 0, 16256}));
    // A full turn is 4096. Gear 0 stands at the smaller x and looks a quarter turn the positive
    // way, toward gear 1, which looks back.
    EXPECT_EQ(gear0.headingBase, 1024);
    EXPECT_EQ(arena.gears[1].headingBase, -1024);
    for (const SkirrowGear& gear : arena.gears) {
        EXPECT_EQ(gear.hitPoints, 300);
        EXPECT_EQ(gear.maximumHitPoints, 300);
        EXPECT_EQ(gear.shownHitPoints, 300);
        EXPECT_EQ(gear.heatReserve, 1152);
        EXPECT_EQ(gear.acceleration, 16);
        EXPECT_EQ(gear.previousMotion, kSkirrowNone);
        EXPECT_EQ(gear.driveMultiplier, 200);
        EXPECT_EQ(gear.motionSpeed, 24);
        EXPECT_EQ(gear.heat, 0);
    }
    EXPECT_FALSE(gear0.status.has(SkirrowGearStatus::KnockedOut));
    EXPECT_TRUE(gear0.status.has(SkirrowGearStatus::ComputerControlled));
    EXPECT_TRUE(gear0.status.has(SkirrowGearStatus::StartAtHoldOne));
    EXPECT_EQ(arena.bout.countdown, 90);
    EXPECT_EQ(arena.bout.roundNumber, 1);
    EXPECT_FALSE(arena.bout.fightOn);
    EXPECT_FALSE(arena.bout.roundOver);
    EXPECT_EQ(arena.bout.result, 0);
    EXPECT_EQ(arena.motionPairs[10].end, SkirrowMotionEnd::PlayOnce);
    EXPECT_EQ(arena.motionPairs[10].next, 0);
}

TEST_F(RoundStart, TheModRulesTakeTheGearTablesFigures)
{
    arena.match.rules = SkirrowRules::Expert;
    startSkirrowRound(arena);
    const SkirrowGear& gear = arena.gears[1];
    EXPECT_EQ(gear.hitPoints, 420);
    EXPECT_EQ(gear.maximumHitPoints, 420);
    EXPECT_EQ(gear.acceleration, 20);
    EXPECT_EQ(gear.deceleration, 12);
    // The entry's 100 times 8, where the standard rules gave 1152.
    EXPECT_EQ(gear.heatReserve, 800);
    EXPECT_EQ(gear.driveFactor, 90);
    EXPECT_EQ(gear.boostHeat, 40);
    EXPECT_EQ(gear.previousBarStep, 0);
}

TEST_F(RoundStart, ScriptModeFightsEachFourthAndFifthRoundOnAnotherStage)
{
    arena.match.scriptMode = true;
    std::vector<u8> stages;
    for (s32 round = 1; round <= 10; ++round) {
        startSkirrowRound(arena);
        stages.push_back(arena.bout.stageVariant);
    }
    // The stages repeat every five rounds: 4 and 9 give 1, 5 and 10 give 2, the rest 0.
    EXPECT_EQ(stages, (std::vector<u8>{0, 0, 0, 1, 2, 0, 0, 0, 1, 2}));
}

} // namespace
} // namespace corvath
