/*
 * Drives attack input, by button and automatic, on a small kernel and checks the records that land
 * in the action queue. A hit looks up the next attack from the row of the last one and the button,
 * keeps it in `input.attackKind` and queues a record against the first target. The automatic tests
 * start one member's action and step the input until it ends, calling `prepareShowRoutine`
 * themselves where the show would play the queue.
 */
#include "battle/support/CommandFixture.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::CommandFixture;

struct HitFixture : CommandFixture {
    HitFixture()
    {
        kernel.input.firstTargets[0] = kEnemy;
        // After no attack, square, triangle and circle give attacks 1, 2 and 3; after attack 1, 4, 5 and 6.
        tables.nextAttacks[0] = {1, 2, 3};
        tables.nextAttacks[1] = {4, 5, 6};
        tables.nextAttacks[7] = {1, 2, 3};
    }
};

TEST(QueueHit, EachHitTakesTheNextAttackAndItsRecord)
{
    HitFixture f;
    queueHit(f.kernel, 0, 1, false);
    EXPECT_EQ(f.kernel.input.attackKind, 1);
    queueHit(f.kernel, 0, 3, false);
    // Button 3 now reads the row of attack 1, {4, 5, 6}, and gives 6; from the empty start it
    // would give 3.
    EXPECT_EQ(f.kernel.input.attackKind, 6);
    EXPECT_FALSE(f.kernel.failed());
    ASSERT_EQ(f.kernel.queueCount, 2u);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(f.kernel.queue[i].actor, 0);
        EXPECT_EQ(f.kernel.queue[i].targetMask, 1u << CommandFixture::kEnemy);
    }
}

TEST(QueueHit, AHiddenEnemyIsRevealedFirstAndAFullQueueIsAFault)
{
    HitFixture f;
    f.kernel.combatants[CommandFixture::kEnemy].guardFlags = 0x0800;
    queueHit(f.kernel, 0, 1, false);
    // The reveal takes a queue place of its own ahead of the hit, so this one call fills two.
    ASSERT_EQ(f.kernel.queueCount, 2u);
    EXPECT_EQ(f.kernel.queue[0].performance, 243);
    EXPECT_EQ(f.kernel.queue[0].parameter, 1u << CommandFixture::kEnemy);

    HitFixture g;
    g.kernel.queueCount = kActionQueueSize;
    queueHit(g.kernel, 0, 1, false);
    EXPECT_EQ(g.kernel.fault, RulesFault::ActionQueueFull);
}

TEST(QueueHit, AnUnlearnedDaravuvadIsAnOrdinaryAttack)
{
    for (const bool learned : {true, false}) {
        HitFixture f;
        f.kernel.input.attackKind = 9; // Daravuvad 1.
        f.game.sideRecord(CommandFixture::kCharacter).learnedMasks[0] = learned ? 0x4000 : 0;
        queueHit(f.kernel, 0, 2, false);
        // When it is not learned, kind 9 is dropped and button 2 gives 2, as it does after no
        // attack.
        EXPECT_EQ(f.kernel.input.attackKind, learned ? 9 : 2) << learned;
    }
}

TEST(AutoAction, AMemberActingByHimselfHitsHisTarget)
{
    HitFixture f;
    f.seed = 1; // Rolls 38 and 58: an attack with the first button, then the target draws.
    startAutoAction(f.kernel, 0);
    // The limit of ten frames keeps an input that does not finish from hanging the test; the task
    // count below then exposes it.
    for (int frame = 0; frame < 10 && stepCommandInput(f.kernel, MenuInput::None); ++frame) {
        if (f.kernel.input.taskCount == 1 && f.kernel.input.tasks[0].state == 5)
            f.kernel.prepareShowRoutine(); // The show plays what was queued.
    }
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.input.taskCount, 0);
    EXPECT_EQ(f.kernel.input.autoActionFlag, 0);
    ASSERT_GE(f.kernel.queueCount, 1u);
    EXPECT_EQ(f.kernel.queue[0].actor, 0);
    EXPECT_EQ(f.kernel.queue[0].targetMask, 1u << CommandFixture::kEnemy);
    // The closing record sits at index `queueCount`, one past the counted records.
    EXPECT_EQ(f.kernel.queue[f.kernel.queueCount].performance, 254) << "the input's closing record";
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

TEST(AutoAction, AMemberActingByHimselfCastsHisVidizOnHisTarget)
{
    testing::CommandFixture f;
    f.seed = 3; // Rolls 47 and 7, then the draw 10365: character 1's Vidiz 1.
    f.game.sideRecord(testing::CommandFixture::kCharacter).learnedMasks[1] = 0x4000;
    f.kernel.combatants[0].ep = 30;
    // Attack kind 24 takes its cost from record 23, so 30 ep less 12 leaves the 18 expected below.
    f.kernel.attacks[attackRecordIndex(0, false, 23)].cost = 12;
    startAutoAction(f.kernel, 0);
    for (int frame = 0; frame < 10 && stepCommandInput(f.kernel, MenuInput::None); ++frame)
        if (f.kernel.input.tasks[f.kernel.input.taskCount - 1].state == 2)
            f.kernel.prepareShowRoutine(); // The show plays the cast.
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.input.taskCount, 0);
    EXPECT_EQ(f.kernel.combatants[0].ep, 18);
    EXPECT_EQ(f.kernel.input.attackKind, 24) << "Vidiz 1 on foot";
    ASSERT_EQ(f.kernel.queueCount, 1u);
    EXPECT_EQ(f.kernel.queue[0].targetMask, 1u << testing::CommandFixture::kEnemy);
    EXPECT_EQ(f.kernel.queue[1].performance, 254);
}

} // namespace
} // namespace corvath
