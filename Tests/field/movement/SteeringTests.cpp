/*
 * Feeds pad readings to the leader and checks what they turn into: a direction, a gait, a jump off
 * a steep floor or a battle. The fixture reads the pad before it steers, as steering works on the
 * input that the reading left in `state`. Options, floor words and the encounter schedule are set
 * straight in that state, and they last from one call to the next within a test. The last test
 * works on schedules alone, without a field.
 */
#include "WalkingRig.h"
#include "field/control/Encounters.h"

namespace corvath::test {
namespace {

using enum GameButton;

struct Steering : testing::Test, WalkingRig {
    FieldActor& leader = add(0, 0);

    u16 steer(const PadReading& pad)
    {
        readFieldPad(state, pad);
        EXPECT_TRUE(steerControlledActor(state, 0));
        return leader.requestedDirection;
    }
};

TEST_F(Steering, DirectionsGoByThePadAndTheCamera)
{
    // A full turn is 4096: right is 0, down 1024, left 2048 and up 3072, and opposite buttons
    // cancel each other. Reversed controls add half a turn, 3072 + 2048 - 4096 = 1024, and the
    // camera's yaw is taken off, 1024 - 1536 + 4096 = 3584.
    EXPECT_EQ(steer({.held = Up}), 3072);
    EXPECT_EQ(steer({.held = {Right, Down}}), 512);
    EXPECT_EQ(steer({.held = {Up, Down}}), kStandStill);
    EXPECT_EQ(steer({.held = {Up, Down, Left}}), 2048);
    state.input.reverseControls = true;
    EXPECT_EQ(steer({.held = Up}), 1024);
    state.camera.cameraYaw = 1536;
    EXPECT_EQ(steer({.held = Up}), 3584);
    // The mask names the buttons that get through, so up is dropped.
    state.input.scriptPadMask = Left;
    EXPECT_EQ(steer({.held = Up}), kStandStill);
    state.control.exitArea = FieldControl::kControlOff;
    EXPECT_EQ(steer({.held = Left}), kStandStill);
}

TEST_F(Steering, AlwaysRunInvertsTheRunButtonUnlessTheStickIsHalfTilted)
{
    state.options.alwaysRun = state.options.analogMovement = true;
    const auto gait = [&](const PadReading& pad) { return steer(pad), tick(), leader.currentAnimation; };
    EXPECT_EQ(gait({.held = Right}), kRunAnimation);
    EXPECT_TRUE(scriptButtons(state).has(kRunButton));
    EXPECT_EQ(gait({.held = {Right, kRunButton}}), kWalkAnimation);

    // Just past the dead zone, which gives the slowest pace: a third.
    EXPECT_EQ(gait({.held = Right, .stick = Right, .stickX = 128 + 30}), kWalkAnimation);
    EXPECT_FALSE(scriptButtons(state).has(kRunButton));
    // The value grows as the animation slows: a third of the speed is 3 * 256 = 768.
    EXPECT_EQ(sprites.objects[0].pace, 768);
    restoreAnimationRates(state);
    EXPECT_EQ(sprites.objects[0].pace, 256);
}

TEST_F(Steering, ALeaderStuckOnASteepFloorMayJumpOutAfter32Frames)
{
    leader.floorWord = FloorFlag::Steep;
    for (int frame = 0; frame < 32; ++frame)
        steer({.held = kActionButton, .pressed = kActionButton});
    EXPECT_FALSE(leader.flags.has(ActorFlag::Action));
    // The button need not be newly pressed; holding it is enough once 32 frames have been counted.
    steer({.held = kActionButton});
    EXPECT_TRUE(leader.flags.has(ActorFlag::Action));
    EXPECT_EQ(state.control.stuckFrames, 32);
}

TEST_F(Steering, EachMarkOfAWindowDrawsAGroupByWeight)
{
    state.departures.mapSettled = true;
    EncounterSchedule& schedule = state.encounter;
    schedule.period = 100;
    schedule.count = 4;
    schedule.groupWeights[0] = 50;
    schedule.groupWeights[9] = 150;
    ASSERT_TRUE(reshuffle(schedule, seed, EncounterRate::Original));
    std::array<int, 16> drawn{};
    for (int frame = 0; frame < 20000; ++frame) {
        steer({.held = Up});
        // Taking the pending battle back at once counts it in one frame only.
        drawn[schedule.drawnGroup] += std::exchange(state.departures.battlePending, false);
    }
    // 20000 frames at a period of 100 with 4 marks give somewhat under 800 draws, shared 50 to
    // 150, or one to three.
    EXPECT_NEAR(drawn[0], 195, 40);
    EXPECT_NEAR(drawn[9], 585, 40);

    const s32 countdown = schedule.countdown;
    // The countdown runs neither while the leader stands nor while encounters are turned off.
    steer({});
    state.options.encounterBalance = EncounterRate::None;
    steer({.held = Up});
    EXPECT_EQ(schedule.countdown, countdown);
}

TEST(EncounterWindows, FollowTheBalanceAndLeaveRoomForTheirMarks)
{
    using enum EncounterRate;
    const struct {
        s32 period, count;
        EncounterRate rate;
        s32 window;
    } cases[] = {{100, 1, Quarter, 400}, {40000, 1, Half, 65533}, {3, 1, Double, 1}, {10, 9, Double, 8}};
    u32 seed = 1;
    // A quarter of the encounters makes 100 into 400; half makes 40000 into 80000, which is capped
    // at 65533. Double halves 3 to 1, and 10 to 5, which is raised to 8 for nine marks.
    for (const auto& [period, count, rate, window] : cases) {
        EncounterSchedule schedule{.period = period, .count = count};
        EXPECT_TRUE(reshuffle(schedule, seed, rate));
        EXPECT_EQ(schedule.countdown, window);
    }
    EncounterSchedule crowded{.period = 2, .count = 4};
    EXPECT_FALSE(reshuffle(crowded, seed, Original));
    // A schedule without marks is no failure: it is switched off by a period of 0.
    EncounterSchedule off{.period = 2};
    EXPECT_TRUE(reshuffle(off, seed, Original));
    EXPECT_EQ(off.period, 0);
}

} // namespace
} // namespace corvath::test
