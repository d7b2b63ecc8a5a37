/*
 * Checks the world map camera's fixed-point maths, in which 4096 stands both for one whole and for
 * a full turn. The tests go from spline points, through placing eye, target and up on an orbit, to
 * reading an orbit or angles back out of a posed camera. A helper poses a camera as its own orbit,
 * the state from which a view pose can be applied. Each test builds its own cameras, so their
 * order does not matter.
 */
#include "Formats/ArctangentMaker.h"
#include "kernel/geometry/Trigonometry.h"
#include "worldmap/camera/WorldMapCamera.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

TEST(CameraMaths, TheSplineStartsHalfwayAndKeepsAFixedPoint)
{
    const ShortVector p0{0, 100, -40}, p1{200, 300, 40}, p2{-1000, 0, 0};
    // Results carry 16 fraction bits: x is (0 + 200) / 2 = 100, shifted up by 16.
    EXPECT_EQ(quadraticSplinePoint(0, p0, p1, p2), (LongVector{100 << 16, 200 << 16, 0}));
    // Near the end it comes to the middle of p1 and p2: (-400, 150, 20).
    const LongVector end = quadraticSplinePoint(4095, p0, p1, p2);
    // 4095 is one step short of the full 4096 and the shift drops the fraction, hence the
    // tolerance of 1.
    EXPECT_NEAR(end.x >> 16, -400, 1);
    EXPECT_NEAR(end.y >> 16, 150, 1);
    EXPECT_NEAR(end.z >> 16, 20, 1);
    const ShortVector p{7, -9, 300};
    for (const s32 t : {0, 1024, 2048, 3072})
        EXPECT_EQ(quadraticSplinePoint(t, p, p, p), (LongVector{7 << 16, -9 << 16, 300 << 16})) << t;
}

TEST(CameraMaths, AnOrbitWithNoAnglesLooksAlongZ)
{
    WorldMapCamera camera;
    camera.focusHeight = 40 << 12;
    orbitWorldMapCamera(camera, 1200 << 12, {0, 0, 0});
    EXPECT_EQ(camera.eye, (ShortVector{0, 40, -1200}));
    EXPECT_EQ(camera.target, (ShortVector{0, 40, 0}));
    EXPECT_EQ(camera.up, (LongVector{0, -4096, 0}));
    // The orbit does not store the distance it is given, so a caller that needs it in the camera
    // must set it.
    EXPECT_EQ(camera.distance, 0);
    EXPECT_EQ(orbitEyeOffset(40, 1200 << 12, 0, 0), camera.eye);
}

/// A camera posed as its own orbit, which a neutral pose reproduces.
WorldMapCamera orbitingCamera(s16 pitch, s16 yaw)
{
    WorldMapCamera camera;
    camera.focusHeight = 30 << 12;
    camera.distance = 1000 << 12;
    camera.pitch = pitch;
    camera.yaw = yaw;
    orbitWorldMapCamera(camera, camera.distance, {pitch, yaw, 0});
    poseWorldMapCamera(camera);
    return camera;
}

TEST(CameraMaths, OnlyAnUntouchedOrbitCameraTakesTheViewPose)
{
    const WorldMapCamera camera = orbitingCamera(-400, 700);
    const std::optional<CameraOrbit> orbit = orbitOfCamera(camera, false);
    ASSERT_TRUE(orbit);
    EXPECT_EQ(orbit->targetHeight, 30);
    EXPECT_FALSE(orbitOfCamera(camera, true));
    WorldMapCamera aimed = camera;
    aimed.aimMode = 1;
    EXPECT_FALSE(orbitOfCamera(aimed, false));
    WorldMapCamera moved = camera;
    // The yaw changes without a new orbit or pose, so it disagrees with the eye and view made for
    // 700; one unit is enough to be refused.
    moved.yaw = 701;
    EXPECT_FALSE(orbitOfCamera(moved, false));

    const ViewedCamera neutral = applyViewPose(*orbit, {});
    EXPECT_EQ(neutral.view, camera.view);
    EXPECT_EQ(neutral.addedDistance, 0);
    EXPECT_FLOAT_EQ(neutral.zoomRatio, 1.0f);
}

TEST(CameraMaths, ThePoseZoomsTurnsAndTiltsNoFurtherThan85DegreesDown)
{
    const CameraOrbit orbit{30, 1000 << 12, -900, 100, 0};
    const ViewedCamera zoomed = applyViewPose(orbit, {1.5f, 0.0f, 90.0f});
    // 1.5 x 1,000 is 500 whole units more than the orbit's own distance.
    EXPECT_EQ(zoomed.addedDistance, 500);
    EXPECT_FLOAT_EQ(zoomed.zoomRatio, 1.5f);
    EXPECT_EQ(zoomed.yaw, 100 + 1024);
    EXPECT_FLOAT_EQ(zoomed.turnApplied, 90.0f);

    // 85 degrees is 85 x 4096 / 360 = 967 units; 20 degrees from -900 would reach about -1,128.
    EXPECT_EQ(applyViewPose(orbit, {1.0f, 20.0f, 0.0f}).pitch, -967);
    // 5 degrees is 56.9 units, rounded to 57.
    EXPECT_EQ(applyViewPose(orbit, {1.0f, 5.0f, 0.0f}).pitch, -900 - 57);
    EXPECT_EQ(applyViewPose(orbit, {1.0f, -10.0f, 0.0f}).pitch, -900 + 114);
    // An orbit that already looks further down keeps its own pitch as the limit.
    EXPECT_EQ(applyViewPose({30, 1000 << 12, -1000, 0, 0}, {1.0f, 10.0f, 0.0f}).pitch, -1000);
    // Below one unit the zoom ratio stays 1.
    EXPECT_FLOAT_EQ(applyViewPose({0, 100, 0, 0, 0}, {2.0f, 0.0f, 0.0f}).zoomRatio, 1.0f);
}

TEST(CameraMaths, AnglesComeBackOutOfAPosedView)
{
    const ArctangentTable table = sample::makeArctangentTable();
    // Distinct non-zero angles show that a view with no heading leaves all three as they were.
    CameraAngles kept{11, 22, 33};
    Matrix straightDown;
    straightDown.m = {{{4096, 0, 0}, {0, 0, 4096}, {0, -4096, 0}}};
    anglesOfMatrix(straightDown, table, kept);
    EXPECT_EQ(kept.pitch, 11);
    EXPECT_EQ(kept.yaw, 22);
    EXPECT_EQ(kept.roll, 33);

    CameraAngles turned{};
    // The view turns the world against the camera, so a rotation by -600 reads back as yaw 600.
    anglesOfMatrix(makeRotationY(-600), table, turned);
    // The remainder accepts a yaw one whole turn away, such as -3,496.
    EXPECT_NEAR(std::abs(turned.yaw - 600) % 4096, 0, 2);
    EXPECT_NEAR(turned.pitch, 0, 2);
    EXPECT_NEAR(turned.roll, 0, 2);
}

TEST(CameraMaths, AnAimedCameraLooksAtItsTarget)
{
    WorldMapCamera camera;
    camera.eye = {0, 0, -500};
    camera.target = {0, 0, 0};
    camera.up = {0, -4096, 0};
    aimWorldMapCamera(camera);
    EXPECT_NEAR(camera.view.m[2][2], 4096, 8);
    EXPECT_NEAR(camera.view.t.z, 500, 2);
    EXPECT_NEAR(std::abs(camera.view.m[0][0]), 4096, 8);
}

} // namespace
} // namespace corvath
