/*
 * Runs short scripts on a test stage and checks what they do to actors: flags, facings,
 * visibility, doors, glides and jumps. Tests that only read values hand pairs of script and
 * expected numbers to expectResults, which are compared with the variables from 0x400 up, two
 * bytes apart. The others load a script, advance it by a chosen number of runs or steps, and look
 * at the actor, its slot and its pc between them. The loaded lines begin at pc 1, so a pc still at
 * 1 means that the first instruction is waiting.
 */
#include "Stage.h"

namespace corvath::test {

TEST(ActorInstructions, ReadAndWriteFlagsFacingsAndPlaces)
{
    // Put before the two cases that read whole flag words, so that their expected numbers depend
    // on the case's own instructions.
    const std::string cleared = "SetStateFlags 4 0xFFFF\nSetStateFlags 5 0xFFFF\nSetStateFlags 6 0xFFFF\n";
    // A turn is 4096 units and a direction 512, with direction 0 at -1024. Turn #11 is 11 mod 8 =
    // 3, and 3 * 512 - 1024 = 512; two directions back is -512, read as 3584. Two actors facing
    // each other differ by half a turn: 3584 and 1536. Actor 3 at 300, 400 is 500 away, between
    // the limits 510 and 490.
    expectResults({
        {cleared + "SetCollisionFlags #0x41\nSetWalkmeshMask 0x5F\nGetFlags0Lo var[400]\nGetFlags0Hi "
                   "var[402]\nGetFlags1Lo var[404]",
         {0x80, 0x800, 0b101111}},
        {"DisableTalk\n" + asking("IfActorFlags0Hi 2 self"), {1}},
        {"GetActorPosition actor3 var[400] var[402] var[404]\nGetLeaderCharacterId var[406]", {300, 400, 0, 0}},
        {"Turn #11\nGetFacing var[400]\nGetFacingAngle var[402]\nTurnByNeg #2\nGetFacingAngle var[404]",
         {3, 512, 3584}},
        {"Turn #6\nTurnBy #1\nGetFacingAngle var[400]", {2560}},
        {cleared + "DisableTalk\nGetActorFlags0Hi var[402]", {0, 2}},
        {"SetFacingCode 4\nGetFacingAngle var[400]\nTurnActor actor3 #0\nGetActorFacing actor3 var[402]", {2560, 3072}},
        {"FacePartyMember 0\nGetFacingAngle var[400]\nTurnToActor party0 self\nGetActorFacing party0 var[402]",
         {3584, 1536}},
        {"GetActorDistance var[400] self party2\nGetActorDistance var[402] self party0", {0, 70}},
        {asking("IfActorWithinDistance actor3 #510"), {1}},
        {asking("IfActorWithinDistance actor3 #490"), {0}},
        {asking("IfActorInScreenMargin party0"), {1}},
    });
}

TEST(ActorInstructions, ARemovedActorStaysHidden)
{
    Stage stage;
    // ShowActor works on a hidden party member but not on an actor that was removed first. The
    // size of 5 comes back as a half depth of 10, and the half width reads 16 though a 0 was
    // given.
    stage.load("RemoveActor actor3\nShowActor actor3\nHideActor party0\nShowActor party0\nSetCollisionSize 0 5 0 "
               "0\nSetActorSound #0 #9");
    ASSERT_OK(stage.run());
    EXPECT_TRUE(stage.state().actorSlots[3].isHidden());
    EXPECT_FALSE(stage.state().actorSlots[1].isHidden());
    EXPECT_EQ(stage.player().collisionSizes.halfDepth, 10);
    EXPECT_EQ(stage.player().collisionSizes.halfWidth, 16);
    EXPECT_EQ(stage.player().actorSoundMode, kNoActorSound);
    EXPECT_TRUE(stage.actor(3).flags.has(ActorFlag::Paused));
    EXPECT_TRUE(stage.actor(3).flags.has(ActorFlag::Removed));
}

// A shown actor that is removed has its slot hidden.
TEST(ActorInstructions, RemovingAShownActorHidesItsSlot)
{
    Stage stage;
    stage.load("ShowActor actor3\nShowActor actor1\nRemoveActor actor3");
    ASSERT_OK(stage.run(2));
    // Without this check the test would also pass if actor 3 had been hidden from the start and
    // RemoveActor did nothing to the slot.
    ASSERT_FALSE(stage.state().actorSlots[3].isHidden());
    ASSERT_OK(stage.run(1));
    EXPECT_TRUE(stage.state().actorSlots[3].isHidden());
    EXPECT_FALSE(stage.state().actorSlots[1].isHidden());
}

TEST(ActorInstructions, RemovingAnActorWithNoSlotWaitsAndChangesNothing)
{
    Stage stage;
    stage.load("RemoveActor actor3");
    // Three slots have the indexes 0 to 2, so actor 3 exists without one.
    stage.state().actorSlots.resize(3);
    ASSERT_OK(stage.run(1));
    // The pc has not moved, so the instruction will be tried again, and the actor is not marked
    // Removed halfway.
    EXPECT_EQ(stage.player().pc, 1);
    EXPECT_FALSE(stage.actor(3).flags.has(ActorFlag::Removed));
}

TEST(DoorInstructions, ADoorSwingsBy960In32RunsAndSlidesAlongItsYaw)
{
    Stage stage;
    stage.load("DoorSwingOpen 0\nDoorSwingClose 0\nYield\nDoorSlideOpen #160 #5 #1024");
    const ActorSlot& slot = stage.state().actorSlots[2];
    // The yaw is already 960 after 31 runs, but the instruction still holds the script. The 32nd
    // run leaves the door alone and moves the pc over two bytes, from 1 to 3.
    ASSERT_OK(stage.run(31));
    // The unary plus turns both values into plain ints, so the pair has the same type as the
    // expected one.
    EXPECT_EQ(std::pair(+slot.rotation.y, +stage.player().pc), std::pair(960, 1));
    ASSERT_OK(stage.run(1));
    EXPECT_EQ(std::pair(+slot.rotation.y, +stage.player().pc), std::pair(960, 3));
    ASSERT_OK(stage.run());
    EXPECT_EQ(slot.rotation.y, 0);
    ASSERT_OK(stage.run());
    // A yaw of 1024 is a quarter turn, which puts the whole slide on the x axis; the other two
    // axes must stay exactly 0.
    EXPECT_EQ(slot.position(), (LongVector{40, 0, 0}));
    EXPECT_TRUE(stage.player().flags.has(ActorFlag::DoorOpen));
}

TEST(GlideInstructions, EndAtTheGoalOrWhenTheirFramesAreSpent)
{
    // At the normal speed a glide makes 4 units in a tick, and counts 9 as there.
    const std::pair<const char*, LongVector> cases[] = {
        {"GlideTo #-200 #0 #0", {-196, 0, 0}},
        {"GlideByTimed #0 #-200 #0 #10", {0, 0, -44}},
        {"GlideDirectionTimed #2048 #0 #50", {-28, 0, 0}},
    };
    Stage stage;
    // One stage serves all cases, and the goals are measured from the origin, so load must put the
    // player back there. The timed glide of 10 frames covers 11 ticks of 4 units, hence -44.
    for (const auto& [lines, place] : cases) {
        stage.load(lines);
        stage.play();
        // The tolerance of 5 allows for one tick of movement more or less.
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(stage.player().wholePosition()[axis], place[axis], 5) << lines;
    }
}

TEST(JumpInstructions, FlyAnArcAndLandExactly)
{
    Stage stage;
    stage.load("JumpTo 0x80 #-333 #-77 #0 #20\nJumpTo 3");
    ASSERT_OK(stage.step(11));
    // A jump of 20 frames is divided into 21 parts, and after 11 steps 10 of them are done: -3330
    // / 21 is about -158. Up is negative y.
    EXPECT_NEAR(stage.player().x(), -333 * 10 / 21, 1);
    EXPECT_LT(stage.player().y(), -20);
    EXPECT_EQ(stage.play(), 12);
    // The landing is compared exactly, so the rounding of the single steps must not add up in the
    // final place.
    EXPECT_EQ(stage.player().wholePosition(), (LongVector{-333, 0, -77}));

    stage.load("JumpTo 3");
    // EndsWith leaves the front of the message open and fixes only the reason.
    EXPECT_THAT(stage.run().error(), testing::EndsWith("it reads the bytecode at 0001, past its end"));
}

} // namespace corvath::test
