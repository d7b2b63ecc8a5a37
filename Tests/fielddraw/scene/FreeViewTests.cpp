#include "field/state/FieldState.h"
#include "fielddraw/FieldViewCamera.h"
#include "kernel/settings/PictureSettings.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// The game's camera looks along z at the origin from 1,000 units away, facing direction 4.
struct ViewStage {
    ViewStage()
    {
        state.camera.eye = {0, 0, -1000 << 16};
        state.camera.view.camera = kIdentityMatrix;
        camera.update(state, true, true);
    }

    const FieldView& frame(const FieldViewInput& input = {})
    {
        camera.addInput(input);
        return camera.update(state, true, false);
    }

    CameraSettings settings;
    FieldState state;
    FieldViewCamera camera{settings};
};

TEST(FreeView, ZoomAndTiltKeepToTheirRanges)
{
    struct Case {
        FieldViewInput input;
        float zoom, tilt;
    };
    const Case cases[]{
        {{.zoom = 1}, 0.625f, 0},  {{.zoom = 3}, 0.5f, 0},      {{.zoom = -2}, 2, 0},
        {{.tilt = 30}, 1.25f, 20}, {{.tilt = -30}, 1.25f, -10},
    };
    for (const Case& c : cases) {
        ViewStage stage;
        stage.frame(c.input);
        EXPECT_FLOAT_EQ(stage.settings.zoom, c.zoom);
        EXPECT_FLOAT_EQ(stage.settings.tilt, c.tilt);
    }
}

TEST(FreeView, TurningWrapsUnlessTheCameraForbidsIt)
{
    ViewStage free;
    free.settings.turn = 179;
    free.frame({.turn = 2});
    EXPECT_FLOAT_EQ(free.settings.turn, -179);

    ViewStage blocked;
    blocked.state.camera.sectorsBlocked = 1; // The direction it faces.
    blocked.frame();
    blocked.frame({.turn = 30});
    EXPECT_FLOAT_EQ(blocked.settings.turn, 0);
}

// Input turns within the limits that the frame before found, and the turn shown keeps to those of its own frame.
TEST(FreeView, InputTurnsWithinTheLimitsOfTheFrameBefore)
{
    ViewStage stage;
    stage.state.camera.sectorsBlocked = 1; // From now on the direction it faces.
    EXPECT_FLOAT_EQ(stage.frame({.turn = 30}).amounts.turn, 0);
    EXPECT_FLOAT_EQ(stage.settings.turn, 30);

    EXPECT_FLOAT_EQ(stage.frame({.turn = 10}).amounts.turn, 0);
    EXPECT_FLOAT_EQ(stage.settings.turn, 0);
}

// Each open direction gives 45 degrees of turn, and more than four open directions give half a turn.
TEST(FreeView, ABlockedDirectionLimitsTheTurnOnItsSide)
{
    struct Case {
        float input, turn;
    };
    for (const Case c : {Case{60, 45}, Case{-170, -170}, Case{-200, -180}}) {
        SCOPED_TRACE(c.input);
        ViewStage stage;
        stage.state.camera.heading = 0;
        stage.state.camera.sectorsBlocked = 1 << (2 ^ 4); // Two directions to the right of the one it faces.
        stage.frame();
        stage.frame({.turn = c.input});
        EXPECT_FLOAT_EQ(stage.settings.turn, c.turn);
    }
}

// The eye keeps its distance from the target and rises by the tilt, to a pitch of at most 85 degrees; a pitch already
// above that is not raised.
TEST(FreeView, TiltingRaisesTheEyeUpTo85Degrees)
{
    struct Case {
        s32 eyeY, eyeZ;
        float tilt;
        s32 shownY, shownZ;
    };
    const Case cases[]{
        {0, -1000, 20, -342, -940},   {-500, -500, 20, -641, -299},  {-1000, -176, 20, -1012, -89},
        {-1000, -50, 20, -1000, -50}, {-1000, -50, -10, -976, -223},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eyeY << " " << c.eyeZ << " " << c.tilt);
        ViewStage stage;
        stage.settings.zoom = 1;
        stage.state.camera.eye = {0, c.eyeY << 16, c.eyeZ << 16};
        const FieldView& view = stage.frame({.tilt = c.tilt});
        EXPECT_NEAR(view.eye.x, 0, 1);
        EXPECT_NEAR(view.eye.y, c.shownY, 1);
        EXPECT_NEAR(view.eye.z, c.shownZ, 1);
    }
}

TEST(FreeView, AResetKeepsTheTilt)
{
    ViewStage stage;
    stage.settings = {.zoom = 0.5f, .tilt = 12, .turn = 90};
    stage.frame({.zoom = 1, .reset = true});
    EXPECT_FLOAT_EQ(stage.settings.zoom, 1.25f);
    EXPECT_FLOAT_EQ(stage.settings.tilt, 12);
    EXPECT_FLOAT_EQ(stage.settings.turn, 0);
}

TEST(FreeView, TheGamesOwnViewIsShownUnchangedWithoutAFreeView)
{
    ViewStage stage;
    stage.settings.zoom = 1;
    const FieldView& view = stage.frame();
    EXPECT_TRUE(view.gameViewShown);
    EXPECT_EQ(view.depthBias, 0);
    EXPECT_EQ(view.geometry.camera, kIdentityMatrix);
}

// Twice as far away, the depth limit moves out by 0.1875 of the 1,000 units gained, rounded up from 187.5.
TEST(FreeView, ZoomingOutMovesTheDepthLimitOut)
{
    ViewStage stage;
    stage.settings.zoom = 2;
    const FieldView& view = stage.frame();
    EXPECT_FALSE(view.gameViewShown);
    EXPECT_EQ(view.eye.z, -2000);
    EXPECT_EQ(view.depthBias, 188);
}

// A scene that lasts more than 30 frames has the view back to the game's, and input meanwhile is lost.
TEST(FreeView, ItYieldsToAScriptedSceneOverSixteenFramesAndDropsInputMeanwhile)
{
    ViewStage stage;
    stage.settings.zoom = 2;
    stage.state.control.exitArea = 1;
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_FLOAT_EQ(stage.frame().amounts.zoom, 2) << frame;
    std::vector<float> zooms;
    for (int frame = 0; frame < 16; ++frame)
        zooms.push_back(stage.frame({.zoom = -1}).amounts.zoom);
    EXPECT_GT(zooms[0], zooms[1]);
    EXPECT_LT(zooms[14], 1.01f);
    EXPECT_FLOAT_EQ(zooms[15], 1);
    EXPECT_FLOAT_EQ(stage.settings.zoom, 2);

    stage.state.control.exitArea = 0;
    for (int frame = 0; frame < 15; ++frame)
        stage.frame();
    EXPECT_LT(stage.camera.view().amounts.zoom, 2);
    EXPECT_FLOAT_EQ(stage.frame().amounts.zoom, 2);

    // Unless the player asks for the free view to stay.
    ViewStage kept;
    kept.settings = {.zoom = 2, .yieldsToScenes = false};
    kept.state.control.exitArea = 1;
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_FLOAT_EQ(kept.frame().amounts.zoom, 2) << frame;
}

// Fully yielded, the view shows the game's camera averaged over its last four places; a place more than 256 units
// from the last one, in the eye or the target, is a cut that fills all four, as a snap does.
TEST(FreeView, AYieldedViewAveragesTheLastFourPlacesOfTheGamesCameraUnlessItCuts)
{
    ViewStage stage;
    stage.state.camera.mode = CameraMode::Scripted;
    stage.camera.update(stage.state, true, true);
    struct Step {
        s32 eyeX, targetX;
        bool mapLoaded;
        s32 shownEyeX, shownTargetX;
    };
    const Step steps[]{
        {40, 0, false, 10, 0},           {40, 0, false, 20, 0},           {1000, 0, false, 1000, 0},
        {1200, 0, false, 1050, 0},       {1400, 0, false, 1150, 0},       {1440, 0, true, 1440, 0},
        {1440, 2000, false, 1440, 2000}, {1440, 2040, false, 1440, 2010}, {1440, 2240, false, 1440, 2070},
        {1440, 2440, false, 1440, 2180},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.eyeX << ", " << step.targetX);
        stage.state.camera.eye.x = step.eyeX << 16;
        stage.state.camera.target.x = step.targetX << 16;
        const FieldView& view = stage.camera.update(stage.state, true, step.mapLoaded);
        EXPECT_EQ(view.eye.x, step.shownEyeX);
        EXPECT_EQ(view.target.x, step.shownTargetX);
    }
}

TEST(FreeView, ASteadyFollowLeadsTowardTheCamerasGoalOnlyWhenItIsOn)
{
    for (const bool steady : {true, false}) {
        SCOPED_TRACE(steady);
        ViewStage stage;
        stage.settings.steadyFollow = steady;
        stage.state.camera.targetGoal = {300 << 16, 0, 0};
        for (int frame = 0; frame < 20; ++frame)
            stage.frame();
        // The game's own camera has not moved; the steady follow has gone most of the way to its goal.
        if (steady)
            EXPECT_GT(stage.camera.view().target.x, 250);
        else
            EXPECT_EQ(stage.camera.view().target.x, 0);
    }
}

} // namespace
} // namespace corvath
