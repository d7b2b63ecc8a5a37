/*
 * Plays a whole field frame by frame, first with the pad held towards a wall and then through its
 * screen dissolves. A field has to be started before it is stepped; between steps the tests read
 * the actors, the camera and the runner's state, and set the departures that the next step acts
 * on.
 */
#include "field/support/RunningField.h"

namespace corvath::test {
namespace {

TEST(PlayedField, ThePadWalksTheLeaderToAWallWithAFollowerAndTheCameraBehind)
{
    RunningField field(TestMap{.script = R"(
actor 1 script 0:
    SetPartyCharacter #0
    End
actor 1 script 1:
    PlayerControl
actor 2 script 0:
    SetPartyCharacter #1
    End
actor 2 script 1:
    PlayerControl
)",
                               .floor = {sample::floorRectangle(-400, -400, 400, 400)}});
    ASSERT_OK(field.start());
    // The test figure's own script gives it no speed.
    field.leader().flags.set(ActorFlag::StepsByField);
    field.state().camera.region = {-400, 400, 800, -800};
    ASSERT_OK(field.step(30, PadButton::Up));
    EXPECT_NEAR(field.leader().z(), 240, 8);
    // The leader makes 8 units a frame, 30 * 8 = 240, and the follower is nine steps behind him,
    // at about 168.
    EXPECT_NEAR(field.actor(2).z(), field.leader().z() - 9 * 8, 1);
    ASSERT_OK(field.step(60, PadButton::Up));
    // Sixty more steps would reach 720, but the floor ends at 400 and he stops just short of it.
    EXPECT_NEAR(field.leader().z(), 392, 4);
    EXPECT_NEAR(field.state().camera.target.z >> 16, field.leader().z(), 8);
}

TEST(Dissolves, FadeTheHeldPictureOverTheirFramesOrEndAtOnce)
{
    for (const auto& [kind, captures] : {std::pair{DissolveKind::Dissolve1, 1u}, {DissolveKind::Dissolve2, 0u}}) {
        RunningField field;
        ASSERT_OK(field.start());
        FieldDepartures& departures = field.state().departures;
        const PictureHold& hold = field.state().vramRequests.pictureHold;
        const u32 serial = hold.captureSerial;
        departures.dissolveKind = kind;
        departures.dissolveValue = 4;
        ASSERT_OK(field.step());
        EXPECT_EQ(hold.captureSerial - serial, captures);
        // A value of 4 spreads the fall from 128 over four frames, 128 / 4 = 32 less in each. The
        // level belongs to the parity opposite to the clock's after the step.
        for (const u8 level : {128, 96, 64, 32}) {
            EXPECT_EQ(field.runner->frameState, FrameState::TransitionFall);
            ASSERT_OK(field.step());
            EXPECT_TRUE(hold.active);
            EXPECT_EQ(hold.alpha[field.state().clock.frameParity ^ 1], level);
        }
        EXPECT_EQ(field.runner->frameState, FrameState::Running);

        departures.dissolveKind = kind;
        departures.dissolveValue = 0;
        ASSERT_OK(field.step());
        EXPECT_EQ(field.runner->frameState, FrameState::Running);
        EXPECT_EQ(departures.dissolveKind, DissolveKind::None);
        EXPECT_FALSE(field.state().vramRequests.areaKept);
    }
}

} // namespace
} // namespace corvath::test
