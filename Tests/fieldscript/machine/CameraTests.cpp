/*
 * Runs camera scripts on the test stage and checks orbits, paths, shakes, turns and tilts. The
 * first test reads results back through script variables; the others look at the camera's own
 * fields, where goals and steps are in 16.16 fixed point, hence the shifts by 16. A movement is
 * set up by one instruction and carried out over later frames, so several tests check frames and
 * step right after the setup, before the camera has moved.
 */
#include "Stage.h"

namespace corvath::test {

TEST(CameraInstructions, PlaceAndMeasureOrbits)
{
    // An orbit distance counts twice: from an eye at 100, distance 8 along x gives 100 + 2 * 8 =
    // 116, and 100 above a height of 20 gives 220. In the GetCameraParams case var[402] is named
    // twice, and the later value, 20, is the one that remains.
    expectResults({
        {"OrbitPoint #10 #20 #30 #0 #0 #100 var[400] var[402] var[404]", {10, 220, 30}},
        {"CamEyeFrom #100 #200 #-5\nCopyCameraSlot 2 0\nCopyCameraSlot 1 7\nOrbitCameraSlot 0 #1024 #0 #8 var[400] "
         "var[402] var[404]",
         {116, 200, -5}},
        {"CamTargetToActor party2\nGetCameraSlot 1 var[400] var[402] var[404]", {50, 50, 0}},
        {"CamTargetTo #0 #0 #0\nCameraSetEyeEnd #0 #256 #0\nGetCameraOrbit var[400] var[402] var[404]", {0, 1, 128}},
        {"CameraSet #3 #20 #640\nCameraScriptMode\nCameraYawReg 0x400 0\nGetCameraParams var[402] var[402] var[404]",
         {3584, 20, 640}},
        {"CameraRotate #2 #4\nWait #8\nGetCameraDirection var[400]\nCameraTurnStep #2\nWait #8\nGetCameraDirection "
         "var[402]",
         {2, 3}},
        // The distance tween takes a step more than its frames, so it passes 768 by one step of 64.
        {"CameraScreenDistance #768 #4\nWaitCameraFlags 0x10\nGetCameraZoom var[400]", {832}},
        {"CameraScriptMode\nCameraFollowMode #0\nIncVar var[400]\nIncVar var[402]", {0, 1}},
    });
}

TEST(CameraInstructions, APathRunsByFramesOrAtASpeed)
{
    Stage stage;
    stage.load("CameraScriptMode\nCamEyeFrom #0 #0 #0\nCameraSetEyeEnd #128 #0 #0\nCameraPathMove 0x83 #4\n"
               "CamTargetFromCurrent\nCamTargetTo #64 #0 #0\nCameraPathMove 0 #0\nWaitCameraPath #2");
    const FieldCamera& camera = stage.state().camera;
    ASSERT_OK(stage.run());
    // Here #4 acts as a speed: 128 units at 4 in a frame make 32 frames. The eye is still at zero
    // because only the path has been set up.
    EXPECT_EQ(camera.eyePath.frames, 32);
    EXPECT_EQ(camera.eyePath.step, (LongVector{4 << 16, 0, 0}));
    EXPECT_EQ(camera.eye, LongVector{});
    EXPECT_EQ(camera.targetSpeed, 1);

    // play must go on where run stopped, at the wait, so the thread's saved pc is set to the
    // current one first.
    stage.player().threads[0].savedPc = stage.player().pc;
    EXPECT_EQ(stage.play(), 34);
    EXPECT_EQ(camera.eyeGoal.x, 128 << 16);
    EXPECT_EQ(camera.targetGoal.x, 64 << 16);
}

TEST(CameraInstructions, TheTwoFixesChangeTheShakeAndTheFirstTurn)
{
    for (const bool fixed : {true, false}) {
        Stage stage;
        // Both settings change together, so one loop covers all fixed and all unfixed results.
        // They are set before load.
        stage.settings.fix.field.shakeDepthFromItsOwn = stage.settings.fix.field.initTurnTurnsWhole = fixed;
        stage.load("CameraShake #0 #0 #0 #10\nCameraRotate #1 #0");
        FieldCamera& camera = stage.state().camera;
        // A shake toward zero over 10 frames divides what is there now, so the amplitudes must be
        // set before the run. 10, 20 and 30 give -1, -2 and -3; without the fix the third step
        // repeats the second.
        camera.shake.amplitudes = {10, 20, 30};
        // Puts the stage back in its initial phase, where the first turn is treated differently.
        // heading is the same either way, and only headingTotal shows the setting.
        stage.state().run.initDone = false;
        ASSERT_OK(stage.run());
        EXPECT_EQ(camera.shake.steps, (LongVector{-1, -2, fixed ? -3 : -2}));
        EXPECT_EQ(camera.shake.shakeFrames, 12);
        EXPECT_EQ(camera.heading, 2560);
        EXPECT_EQ(camera.headingTotal >> 16, fixed ? 2560 : 2048);
    }
}

TEST(CameraInstructions, ATiltTakesItsFramesFromTheFlagsAndBoundsTakeTheirSigns)
{
    Stage stage;
    stage.load("CameraPitch #-10\nSetCameraBounds 10 -20 30 40\nCameraPitch #40 flags=0x05");
    const FieldCamera& camera = stage.state().camera;
    // Taken before the first run, as both steps below are worked out from this starting tilt.
    const s32 tilt = camera.tilt;
    ASSERT_OK(stage.run(1));
    // With no flags the whole way is one frame's step. flags=0x05 further down spreads it over 5.
    EXPECT_EQ(camera.tiltTween.frames, 1);
    EXPECT_EQ(camera.tiltTween.step, (-10 - tilt) << 16);
    EXPECT_EQ(camera.snapFrames, 2);
    ASSERT_OK(stage.run(1));
    // Width and depth take the signs of the corner: z is -20, so 40 becomes -40, while x is
    // positive and 30 stays.
    EXPECT_EQ(std::tuple(camera.region.x0, camera.region.z0, camera.region.width, camera.region.depth),
              std::tuple(10, -20, 30, -40));
    ASSERT_OK(stage.run(1));
    EXPECT_EQ(camera.tiltTween.frames, 5);
    EXPECT_EQ(camera.tiltTween.step, ((40 - tilt) << 16) / 5);
}

} // namespace corvath::test
