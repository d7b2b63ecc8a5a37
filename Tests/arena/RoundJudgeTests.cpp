/*
 * Checks how a round is judged, with each call of judgeSkirrowRound standing for one frame. The
 * first two tests ask skirrowRoundResult directly how a win or a loss is graded. The others share
 * a fixture with two unhurt gears on flat ground, change only what their case needs, and read the
 * outcome from the bout book, the gears and the arena.
 */
#include "Formats/ArctangentMaker.h"
#include "arena/bout/SkirrowRoundJudge.h"
#include "arena/data/SkirrowData.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

SkirrowGear gearWith(s16 hitPoints, s16 most = 255)
{
    SkirrowGear gear;
    gear.hitPoints = hitPoints;
    gear.maximumHitPoints = most;
    return gear;
}

// With a most of 255 each threshold is its own figure: above 224 healthy, above 16 hurt.
TEST(SkirrowRoundResult, AWinnerIsJudgedByTheHitPointsLeft)
{
    const SkirrowGear loser = gearWith(0);
    EXPECT_EQ(skirrowRoundResult(gearWith(225), loser, true), SkirrowRoundResult::WonHealthy);
    EXPECT_EQ(skirrowRoundResult(gearWith(224), loser, true), SkirrowRoundResult::WonHurt);
    EXPECT_EQ(skirrowRoundResult(gearWith(17), loser, true), SkirrowRoundResult::WonHurt);
    EXPECT_EQ(skirrowRoundResult(gearWith(16), loser, true), SkirrowRoundResult::WonBarely);
    // 300 x 224 / 255 is 263.5, taken as 263.
    EXPECT_EQ(skirrowRoundResult(gearWith(264, 300), loser, true), SkirrowRoundResult::WonHealthy);
    EXPECT_EQ(skirrowRoundResult(gearWith(263, 300), loser, true), SkirrowRoundResult::WonHurt);
}

// The rows follow the order in which the grades take precedence. Heat of 999 does not count for a
// gear that never attacked, or that made no third attack. Then 177 by specials decides alone, 161
// by boosting decides although 176 + 161 would pass as a sum too, and 100 + 77 = 177 decides as a
// sum. At 100 + 76 = 176 no heat grade applies, and the winner's hit points decide: 225 healthy,
// 17 hurt, 16 barely.
TEST(SkirrowRoundResult, ALoserIsJudgedByItsAttacksItsHeatAndTheWinner)
{
    struct Case {
        s32 attacks, thirds, specialsHeat, boostHeat;
        s16 winnerHitPoints;
        SkirrowRoundResult result;
    };
    using enum SkirrowRoundResult;
    const Case cases[] = {
        {0, 0, 999, 999, 255, LostWithoutAttacking}, {3, 0, 999, 999, 255, LostWithoutThirdAttack},
        {0, 1, 177, 0, 255, LostBySpecialHeat},      {0, 1, 176, 161, 255, LostByBoostHeat},
        {0, 1, 100, 77, 255, LostByDoubleHeat},      {0, 1, 100, 76, 225, LostOpponentHealthy},
        {0, 1, 0, 0, 17, LostOpponentHurt},          {0, 1, 0, 0, 16, LostOpponentBarely},
    };
    for (const Case& c : cases) {
        SkirrowGear loser = gearWith(0);
        loser.attackPresses = c.attacks;
        loser.thirdAttackPresses = c.thirds;
        loser.heatDamageBySpecials = c.specialsHeat;
        loser.heatDamageByBoosting = c.boostHeat;
        EXPECT_EQ(skirrowRoundResult(loser, gearWith(c.winnerHitPoints), false), c.result) << int(c.result);
    }
}

struct RoundJudge : testing::Test {
    RoundJudge()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        arena = std::make_unique<SkirrowArena>(data, seed);
        for (SkirrowGear& gear : arena->gears) {
            gear.hitPoints = gear.maximumHitPoints = 300;
            gear.position = {0, 0, 16000};
        }
        arena->gears[0].position.x = kSkirrowStartX0;
        arena->gears[1].position.x = kSkirrowStartX1;
        arena->bout.countdown = kSkirrowStartCountdown;
    }

    // Sets the flag alone: both gears keep their 300 hit points, which is why a winner here comes
    // out healthy.
    void knockOut(u32 side) { arena->gears[side].status.set(SkirrowGearStatus::KnockedOut); }

    // The data and the seed stand above the arena built from them, so that the arena is destroyed
    // first.
    SkirrowData data;
    u32 seed = 1;
    std::unique_ptr<SkirrowArena> arena;
};

// The countdown loses 1 a call from 90: 60 calls leave 30, the 61st leaves 29, and the 62nd, which
// finds 29, lets the fight begin. The 40 calls after it bring the bout's frames to 102, while the
// countdown reaches 0 at the 90th and stays there.
TEST_F(RoundJudge, TheFightStartsAtCountdown29AndTheCountdownStopsAt0)
{
    SkirrowBoutBook& bout = arena->bout;
    for (s32 frame = 0; frame < 60; ++frame)
        judgeSkirrowRound(*arena);
    EXPECT_EQ(bout.countdown, 30);
    EXPECT_FALSE(bout.fightOn);
    judgeSkirrowRound(*arena);
    EXPECT_FALSE(bout.fightOn);
    judgeSkirrowRound(*arena);
    EXPECT_TRUE(bout.fightOn);
    for (s32 frame = 0; frame < 40; ++frame)
        judgeSkirrowRound(*arena);
    EXPECT_EQ(bout.countdown, 0);
    EXPECT_EQ(bout.boutFrames, 102);
}

TEST_F(RoundJudge, TheGearsAreMeasuredOnTheGroundAndIn3D)
{
    judgeSkirrowRound(*arena);
    EXPECT_EQ(arena->bout.groundDistance, 512);
    arena->gears[1].position.y = -384;
    judgeSkirrowRound(*arena);
    // 512 and 384 make 640; the console's root may come out a little low.
    EXPECT_NEAR(arena->bout.distance, 640, 6);
    // Gear 0 lies 512 toward smaller x from gear 1: a quarter turn the negative way.
    EXPECT_EQ(arena->bout.bearing, -1024);
}

TEST_F(RoundJudge, AKnockOutOfSide1WinsTheRoundAndMarksTheComputerBeaten)
{
    arena->gears[1].gearNumber = 7;
    arena->gears[1].status.set(SkirrowGearStatus::ComputerControlled);
    knockOut(1);
    judgeSkirrowRound(*arena);
    const SkirrowBoutBook& bout = arena->bout;
    EXPECT_TRUE(bout.roundOver);
    EXPECT_EQ(bout.roundOverKind, SkirrowRoundEnd::Side1Down);
    EXPECT_EQ(arena->gears[0].roundWins, 1);
    EXPECT_EQ(bout.result, u8(SkirrowRoundResult::WonHealthy));
    EXPECT_EQ(bout.opponentsBeaten, u64{1} << 7);
    EXPECT_FALSE(bout.allBeaten);
    // Judged once: the next frames only count the end caption's frames.
    judgeSkirrowRound(*arena);
    EXPECT_EQ(arena->gears[0].roundWins, 1);
    EXPECT_EQ(bout.roundOverFrames, 1);
}

TEST_F(RoundJudge, BeatingEveryGearButTheGateOffersTheGateOnce)
{
    // Gears 0 to 48 fill 49 bits. With 22, the gate, and 48 cleared, knocking out gear 48
    // completes every gear but the gate.
    arena->bout.opponentsBeaten = ((u64{1} << 49) - 1) & ~(u64{1} << 22) & ~(u64{1} << 48);
    arena->gears[1].gearNumber = 48;
    arena->gears[1].status.set(SkirrowGearStatus::ComputerControlled);
    knockOut(1);
    judgeSkirrowRound(*arena);
    EXPECT_TRUE(arena->bout.allBeaten);
    EXPECT_EQ(arena->offeredGears, std::vector<u8>{22});

    // Side 1 is still knocked out, so clearing this flag has the round judged again; the list must
    // not gain a second 22.
    arena->bout.roundOver = false;
    judgeSkirrowRound(*arena);
    EXPECT_EQ(arena->offeredGears, std::vector<u8>{22});
}

TEST_F(RoundJudge, ADrawKeepsTheResultAndWinsNoRound)
{
    // A result set beforehand shows that the draw leaves it alone.
    arena->bout.result = u8(SkirrowRoundResult::WonHurt);
    knockOut(0);
    knockOut(1);
    judgeSkirrowRound(*arena);
    EXPECT_EQ(arena->bout.roundOverKind, SkirrowRoundEnd::Draw);
    EXPECT_EQ(arena->bout.drawCount, 1);
    EXPECT_EQ(arena->bout.result, u8(SkirrowRoundResult::WonHurt));
    EXPECT_EQ(arena->gears[0].roundWins + arena->gears[1].roundWins, 0);
}

TEST_F(RoundJudge, ALoss0HandsThePauseToAPlayerOnSide1)
{
    knockOut(0);
    judgeSkirrowRound(*arena);
    EXPECT_EQ(arena->bout.roundOverKind, SkirrowRoundEnd::Side0Down);
    EXPECT_EQ(arena->bout.pauseOwner, 1);
    EXPECT_EQ(arena->gears[1].roundWins, 1);
    EXPECT_EQ(arena->bout.result, u8(SkirrowRoundResult::LostWithoutAttacking));
}

TEST_F(RoundJudge, UnderTheEdgeRuleLowHitPointsMakeTheEdgeMotionRepeat)
{
    arena->match.edgeRule = true;
    // 28,800 / 255 is 112.9, taken as 112 of the 300.
    arena->gears[1].hitPoints = 300 * 96 / 255;
    judgeSkirrowRound(*arena);
    EXPECT_EQ(arena->motionPairs[10].end, SkirrowMotionEnd::Chain);
    // A pair whose next is its own number repeats; startSkirrowRound sets it back to playing once.
    EXPECT_EQ(arena->motionPairs[10].next, 10);
}

TEST_F(RoundJudge, AGearOffTheFieldStopsTheJudging)
{
    arena->match.edgeRule = true;
    arena->gears[0].hitPoints = 1;
    arena->gears[0].position = {1000, 0, -300};
    judgeSkirrowRound(*arena);
    EXPECT_EQ(arena->fault, SkirrowFault::OffTheField);
    // An ordinary call takes 1 from the countdown, so this one stopped before that step.
    EXPECT_EQ(arena->bout.countdown, kSkirrowStartCountdown);
}

} // namespace
} // namespace corvath
