#include "battleview/objects/ModelCamera.h"

#include "SequenceFixture.h"
#include "battleview/objects/RulesReads.h"
#include "kernel/geometry/SquareRoot.h"

namespace corvath::test {
namespace {

constexpr u8 kLinearToPoint = 2;
constexpr u8 kChaseToPoint = 3;
constexpr u8 kLinearFollowing = 0;
constexpr u32 kTarget = static_cast<u32>(CameraTrack::Target);
constexpr u32 kEye = static_cast<u32>(CameraTrack::Eye);

struct ModelCamera : SequenceFixture {
    s16 parameter(CameraTrack track) { return machine.objects.cameraTracks.parameter(track); }
    bool running(u32 track) { return machine.objects.cameraTracks.channels[track] != kNoChannel; }
};

TEST_F(ModelCamera, AChaseCoversAShareOfWhatIsLeftAndAParameterTrackEndsWhenItStopsMoving)
{
    machine.objects.watchedCameraTag = 7;
    const u32 track = static_cast<u32>(CameraTrack::TargetOffsetDistance);
    startCameraTrack(machine, track, kChaseToPoint, 7, {.end = {10, 0, 0}}, 4);
    // A quarter of what is left each step, truncated: 2, 2, 1, 1, 1, and then a step of 0.
    for (const s16 expected : {2, 4, 5, 6, 7}) {
        stepModelCamera(machine, 1, 0);
        EXPECT_EQ(parameter(CameraTrack::TargetOffsetDistance), expected);
        EXPECT_EQ(machine.objects.cameraStatus, 1);
    }
    stepModelCamera(machine, 1, 0);
    EXPECT_EQ(parameter(CameraTrack::TargetOffsetDistance), 7);
    EXPECT_EQ(machine.objects.cameraStatus, 2);
    EXPECT_FALSE(running(track));
    EXPECT_EQ(fault(), "");
}

TEST_F(ModelCamera, ALinearAimReachesItsGoalAndHoldsThere)
{
    machine.camera.target = {0, 0, 0};
    startCameraTrack(machine, kTarget, kLinearToPoint, 0, {.start = {0, 0, 0}, .end = {100, -40, 30}}, 4);
    for (const s16 x : {25, 50, 75, 100, 100}) {
        stepModelCamera(machine, 1, 0);
        EXPECT_EQ(machine.camera.target.x, x);
    }
    EXPECT_EQ(machine.camera.target, (ShortVector{100, -40, 30}));
    EXPECT_TRUE(running(kTarget));

    // Cut, a new aim starts at its goal.
    machine.objects.cameraCut = 1;
    startCameraTrack(machine, kTarget, kLinearToPoint, 0, {.start = {100, -40, 30}, .end = {-60, 0, 0}}, 10);
    stepModelCamera(machine, 1, 0);
    EXPECT_EQ(machine.camera.target, (ShortVector{-60, 0, 0}));
    EXPECT_EQ(machine.objects.cameraCut, 0);

    // Held, the camera starts nothing.
    machine.camera.held = true;
    startCameraTrack(machine, kEye, kLinearToPoint, 0, {.end = {1, 1, 1}}, 1);
    EXPECT_FALSE(running(kEye));
}

TEST_F(ModelCamera, AnAimAtTwoObjectsGoesToTheirMidpointTruncatedTowardZero)
{
    make({}, 3).root().translation = {-10, 0, -30};
    make({}, 4).root().translation = {-21, 0, 50};
    startCameraTrack(machine, kTarget, kLinearFollowing, 0, {.end = {3, 0, 4}}, 1);
    stepModelCamera(machine, 1, 0);
    EXPECT_EQ(machine.camera.target, (ShortVector{-15, 0, 10}));
}

TEST_F(ModelCamera, TheEyeOrbitsTheGoalAndIsPushedOutOfAnObjectItStandsIn)
{
    machine.objects.cameraTracks.parameter(CameraTrack::EyeDistance) = 1000;
    machine.objects.cameraTracks.parameter(CameraTrack::EyeHeight) = 50;
    startCameraTrack(machine, kEye, kLinearToPoint, 0, {}, 1);
    stepModelCamera(machine, 1, 0);
    EXPECT_EQ(machine.camera.eye, (ShortVector{0, -50, -1000}));

    // A quarter turn round, the eye stands inside an object of radius 20, whose middle is taken a sixth of 512 (85)
    // toward the target; the eye leaves it 148 from that middle.
    make({}, 3).root().translation = {-960, 0, 0};
    machine.objects.cameraTracks.parameter(CameraTrack::EyeYaw) = 1024;
    machine.camera.target = {};
    startCameraTrack(machine, kEye, kLinearToPoint, 0, {}, 1);
    stepModelCamera(machine, 1, 0);
    // Its middle is taken 1045 out, and the eye 45 from it by the table's square root.
    const s32 from = squareRoot(45 * 45) + 1;
    EXPECT_EQ(machine.camera.eye, (ShortVector{static_cast<s16>(-1045 + 45 * 148 / from), -50, 0}));
}

TEST_F(ModelCamera, SequencesResetTheCameraAndAimItAtAnObject)
{
    machine.camera.eye = {0, 0, 0};
    machine.camera.target = {0, 0, 100};
    sample::BattleSequence aim;
    // Reset; aim the target at the object itself, its whole height above its root (4096ths of it); then an eye
    // distance of 500 at once.
    aim.add(104)
        .add(101, kLinearFollowing, {sample::BattleSequence::pair(5, 249), sample::BattleSequence::pair(0, 1), 4096})
        .add(103, 0, {sample::BattleSequence::pair(6, 3), sample::BattleSequence::pair(0, 1), 0, 500})
        .add(0);
    ObjectSlot& object = make({aim});
    object.root().translation = {40, 0, -20};
    startSequence(machine, 3, 3, 1);
    EXPECT_EQ(machine.objects.modelCamera, 1);
    // The reset faces the eye's yaw down the line from the eye to the target.
    EXPECT_EQ(parameter(CameraTrack::EyeYaw), machine.objects.arctangent(0, 100) & 4095);
    stepModelCamera(machine, 1, 0);
    EXPECT_EQ(machine.camera.target, (ShortVector{40, static_cast<s16>(-objectHeight(machine, 3)), -20}));
    EXPECT_EQ(parameter(CameraTrack::EyeDistance), 500);
    EXPECT_EQ(fault(), "");
}

TEST_F(ModelCamera, TracksAndSlotsPastTheirEndsFault)
{
    startCameraTrack(machine, 9, kLinearToPoint, 0, {}, 1);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "the model camera starts track 9, past its nine");
}

TEST_F(ModelCamera, AFollowedSlotPastTheObjectsFaultsAndEndsTheStep)
{
    machine.objects.cameraCut = 1;
    startCameraTrack(machine, kTarget, kLinearFollowing, 0, {.end = {40, 0, -1}}, 1);
    stepModelCamera(machine, 1, 0);
    EXPECT_EQ(fault(), std::string(kObjectsPrefix) + "the model camera follows slot 40, past the objects' slots");
    EXPECT_EQ(machine.objects.cameraCut, 1);
}

TEST_F(ModelCamera, NoStepsClearTheStatusAndTheCutAndMoveNothing)
{
    machine.objects.cameraStatus = 3;
    machine.objects.cameraCut = 1;
    startCameraTrack(machine, kTarget, kLinearToPoint, 0, {.end = {5, 5, 5}}, 1);
    stepModelCamera(machine, 0, 0);
    EXPECT_EQ(machine.objects.cameraStatus, 0);
    EXPECT_EQ(machine.objects.cameraCut, 0);
    EXPECT_EQ(machine.camera.target, ShortVector{});
    releaseCameraTracks(machine);
    EXPECT_FALSE(running(kTarget));
}

} // namespace
} // namespace corvath::test
