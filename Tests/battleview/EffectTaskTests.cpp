// The battle's effect tasks and motion helpers, stepped as the sprite engine steps them.
#include "SlotRig.h"

#include "kernel/geometry/SquareRoot.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

// The object stays 100 units from its target for 20 runs. Neither the lack of movement nor the
// time passed ends the watch; only coming within the minimum of 10 does.
TEST(EffectTasks, AnApproachWatchKeepsWatchingAnObjectThatStandsStill)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    object.variables.setTargetPoint({100, 0, 0});
    object.variables.setDelay(50);
    watchApproach(rig.slots, object, 10, 1234);
    for (int frame = 0; frame < 20; ++frame)
        rig.slots.approachTasks[0]->run();
    EXPECT_TRUE(rig.slots.approachTasks[0]->inUse);

    // At 95 the distance is 5, below the minimum.
    object.x = 95 << 16; // inside the minimum: the script jumps
    rig.slots.approachTasks[0]->run();
    EXPECT_FALSE(rig.slots.approachTasks[0]->inUse);
    EXPECT_EQ(object.pc, 1234u);
    // The jump also cuts the script's wait from 50 to 1.
    EXPECT_EQ(object.variables.delay(), 1);
}

TEST(EffectTasks, APoolThatRunsFullGrowsByOne)
{
    SlotRig rig;
    ASSERT_EQ(rig.slots.approachTasks.size(), 32u);
    SpriteObject& object = rig.object();
    // The pool starts with 32 tasks and no watch ends here, so the 33rd finds none free and adds
    // one. Starting a battle brings the pool back to its first size.
    for (int i = 0; i < 33; ++i)
        watchApproach(rig.slots, object, 0, 0);
    EXPECT_EQ(rig.slots.approachTasks.size(), 33u);
    rig.slots.beginBattle();
    EXPECT_EQ(rig.slots.approachTasks.size(), 32u);
}

TEST(EffectTasks, AnAttachedTargetWithoutAnchorsStandsOnTheObjectsAnchor)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    SpriteObject& target = rig.object();
    object.type = SpriteType::Parts;
    object.scale = 4096;
    object.setWholePosition({40, -10, 5});
    BattleObjectExtras& extras = rig.slots.extrasOf(object);
    extras.anchorTable = 1;
    // Anchors are bytes read as signed: -6 is stored as 250 and must come back as -6.
    extras.anchors[2] = {static_cast<u8>(-6), 12};
    object.target = &target;
    target.setWholePosition({0, 0, 77});
    startAttach(rig.slots, object, 2, 0);
    // At a scale of 4096, which is one, the anchor is added as it stands: 40 - 6 = 34 and -10 + 12
    // = 2. The target keeps its own z of 77.
    EXPECT_EQ(target.wholePosition(), (ShortVector{34, 2, 77}));

    object.target = nullptr;
    // The task looks up the target again on each run, so a target that has gone since the start is
    // reported as a fault.
    rig.slots.attachTasks[0]->run();
    EXPECT_EQ(rig.fault(), "sprite script: instruction 49923 is not supported");
}

TEST(EffectTasks, ATrailOfCountZeroCountsFour)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    // Operand 0 names the first byte above the empty stack: the delay's low byte, which is 0.
    startTrail(rig.slots, object, 0);
    ASSERT_TRUE(rig.slots.trailTasks[0]->inUse);
    // The count read is 0, and 4 takes its place.
    EXPECT_EQ(rig.slots.trailTasks[0]->count, 4);
    endTrail(rig.slots, object);
    EXPECT_FALSE(rig.slots.trailTasks[0]->inUse);
}

TEST(EffectTasks, JumpsAndLeapsSetTheirSpeedsByTheConsolesDivision)
{
    SlotRig rig;
    SpriteObject& jumper = rig.object();
    jumper.gravity = 0;
    jumper.fallSpeed = 0;
    jumper.variables.setTargetPoint({30, 0, 40});
    jumpToGoal(rig.slots, jumper);
    // The root of 2500 is 50, and the speed carries 16 fraction bits: 50 x 65536 = 3,276,800.
    EXPECT_EQ(jumper.moveSpeed, squareRoot(30 * 30 + 40 * 40) * 65536);

    SpriteObject& leaper = rig.object();
    leaper.moveSpeed = 2047;
    leaper.gravity = 0;
    leaper.variables.setTargetPoint({0, 0, 0});
    leapToGoal(rig.slots, leaper);
    // l = div(a, 0) = -1 for a = 0, and the rest divides by a distance of 0: -1 again
    EXPECT_EQ(leaper.fallSpeed, -2);
}

TEST(EffectTasks, AnOrbitCirclesItsGoalAtItsRadius)
{
    SlotRig rig;
    SpriteObject& object = rig.object();
    object.variables.setTargetPoint({10, 20, 30});
    // The radius is held in stepX with 13 fraction bits. At the start of the circle all 50 units
    // lie along x, so 10 + 50 = 60 while y and z are the goal's.
    object.stepX = 50 << 13;
    object.variables.setDelay(5);
    stepOrbit(rig.slots, object);
    EXPECT_EQ(object.wholePosition(), (ShortVector{60, 20, 30}));
}

} // namespace
} // namespace corvath::test
