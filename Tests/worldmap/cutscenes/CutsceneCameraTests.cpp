/*
 * Calls the cutscenes' camera, director and ring routines directly on a world map state and checks
 * the numbers they leave behind. Each fixture test picks a task slot, writes the task's work
 * fields through the accessors, runs one or more ticks by hand, then reads the shared camera, the
 * models or the fault. Positions, distances and goals in the tasks carry 12 fractional bits, so
 * 4096 is one unit, while the eye, target, pitch and yaw are compared in whole units. Where one
 * test provokes several faults, it resets the fault in between, so that each sentence belongs to
 * the call just made.
 */
#include "CutsceneFixture.h"
#include "Support/Results.h"
#include "worldmap/cutscenes/CutsceneCamera.h"
#include "worldmap/cutscenes/CutsceneDirector.h"
#include "worldmap/cutscenes/CutsceneOperations.h"
#include "worldmap/cutscenes/CutsceneRings.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"

namespace corvath {
namespace {

using CutsceneCamera = test::CutsceneFixture;

TEST(CutsceneOperations, ApproachValueStepsTowardsItsTargetAndStopsOnIt)
{
    // A full step would give 15, past the target, so the result is held at 12.
    EXPECT_EQ(approachValue(10, 12, 5), 12);
    EXPECT_EQ(approachValue(10, 20, 5), 15);
    EXPECT_EQ(approachValue(10, 10, 5), 10);
    // The ship's rise: a quarter unit a tick, up to 384 units.
    s32 y = 128 * 4096;
    // The step's sign has to match the direction, and the loop ends only if the value lands
    // exactly on its target. The way is 128 + 384 = 512 units at a quarter unit a tick, hence 2048
    // ticks.
    s32 ticks = 0;
    for (; y != -384 * 4096; ++ticks)
        y = approachValue(y, -384 * 4096, -1024);
    EXPECT_EQ(ticks, 2048);
}

TEST_F(CutsceneCamera, AShakeOfOneUnitShakesByNothingAndLessFaults)
{
    WorldMapTask& camera = task(2);
    // With one unit the draw is taken modulo 1, which is 0, and half of one unit rounds to 0 as
    // well, so twenty ticks leave both heights where they were.
    camera_task::shakeAmplitude(camera) = kStillShake;
    state.camera.eye.y = 40;
    state.camera.target.y = 7;
    for (s32 t = 0; t < 20; ++t)
        shakeCutsceneCamera(state, camera);
    EXPECT_EQ(state.camera.eye.y, 40);
    EXPECT_EQ(state.camera.target.y, 7);
    EXPECT_OK(state.takeFault());

    // Eight units: the offset is (draw mod 8) - 4.
    camera_task::shakeAmplitude(camera) = 8 * 4096;
    // The seed is copied before the shake because the shake advances the real one; the copy then
    // yields the same draw. The offset runs from -4 to 3.
    u32 reference = seed;
    shakeCutsceneCamera(state, camera);
    EXPECT_EQ(state.camera.eye.y, 40 + test::referenceDraw(reference) % 8 - 4);

    // One fraction short of a unit leaves 0 whole units, and a remainder by 0 has no result. The
    // shake and the ease each report this with a sentence of their own.
    camera_task::shakeAmplitude(camera) = 4095;
    shakeCutsceneCamera(state, camera);
    EXPECT_EQ(state.takeFault().error(),
              "a world map cutscene's camera shakes within nothing: the original stops on a division by zero");
    state.fault.reset();
    easeCutsceneCamera(state, camera);
    EXPECT_EQ(state.takeFault().error(), "a world map cutscene's camera shakes within no range");
}

// The path position holds the segment above its low 12 bits and the fraction within them: 0x0800
// is halfway through segment 0, 0x1000 the start of segment 1. A segment draws on three
// consecutive points, so segment 1 needs points 1 to 3.
TEST_F(CutsceneCamera, APathCameraStandsOnTheCurveFaultsPastItsPointsAndStopsAtTheEndPoint)
{
    // Three equal points: the curve is the point itself, whatever the fraction.
    const std::vector<PathPoint> path{{100, -20, 300, 0}, {100, -20, 300, 0}, {100, -20, 300, 0}, {0, 0, 0, kPathEnd}};
    WorldMapTask& camera = task(2);
    state.camera.focusHeight = -64 * 4096;
    camera_task::pathPosition(camera) = 0x0800;
    // Whatever it looked at before, it looks along the focus column with its head up.
    state.camera.target = {7, 8, 9};
    state.camera.up = {10, 11, 12};
    cameraOnPath(state, camera, path, PathCamera::Scene9);
    EXPECT_EQ(state.camera.eye.x, 100);
    EXPECT_EQ(state.camera.eye.y, -20);
    // The path's z changes sign on its way to the eye: 300 becomes -300.
    EXPECT_EQ(state.camera.eye.z, -300);
    EXPECT_EQ(state.camera.target, (ShortVector{0, -64, 0}));
    EXPECT_EQ(state.camera.up, (LongVector{0, -4096, 0}));
    EXPECT_EQ(camera_task::pathSegment(camera), 0);

    // Segment 1 would end on the path's end point: the camera stays.
    state.camera.eye = {1, 2, 3};
    camera_task::pathPosition(camera) = 0x1000;
    cameraOnPath(state, camera, path, PathCamera::Scene9);
    EXPECT_EQ(state.camera.eye.x, 1);
    EXPECT_OK(state.takeFault());

    // A fixed path has no end point: its second-to-last segment reads past it.
    const std::vector<PathPoint> fixed(3, PathPoint{});
    // Segment 1 needs the point at index 3, but this path ends at index 2 and has no end mark
    // there to halt the camera first, so it faults.
    camera_task::pathPosition(camera) = 0x1000;
    cameraOnPath(state, camera, fixed, PathCamera::Scene12);
    EXPECT_EQ(state.takeFault().error(), "scene 12's camera reads past its path, at segment 1");
    state.fault.reset();
    // Shifting -1 right by 12 bits still gives -1, so a position before the path's start is
    // reported as segment -1.
    camera_task::pathPosition(camera) = -1;
    cameraOnPath(state, camera, path, PathCamera::Scene9);
    EXPECT_EQ(state.takeFault().error(), "scene 9's camera reads past its path, at segment -1");
}

TEST_F(CutsceneCamera, OrbitsPlaceTheFocusAtTheCutscenePointAndEasesApproachTheirGoals)
{
    // The cutscene's point becomes both the focus and the focus goal, so an orbit begins with no
    // distance left for the focus to travel.
    state.startPosition = {1000 * 4096, -50 * 4096, 2000 * 4096, 0};
    WorldMapTask& camera = task(2);
    // A signal left over from earlier has to be gone once the orbit starts, hence the nonzero
    // value here.
    camera.signal = 5;
    startCameraOrbit(state, camera, 1280 * 4096, -544, 0);
    EXPECT_EQ(state.camera.focusX, 1000 * 4096);
    EXPECT_EQ(state.focusGoal, (std::array<s32, 3>{1000 * 4096, -50 * 4096, 2000 * 4096}));
    EXPECT_EQ(camera.position[2], 2000 * 4096);
    EXPECT_EQ(camera.signal, 0);
    EXPECT_EQ(state.camera.distance, 1280 * 4096);
    EXPECT_EQ(state.camera.pitch, -544);
    EXPECT_EQ(camera_task::goalPitch(camera), -544 * 4096);
    EXPECT_EQ(state.camera.screenCentreY, 120);

    // A goal far off: an eighth of the way each tick; near: all of it.
    camera_task::goalYaw(camera) = 800 * 4096;
    camera_task::goalDistance(camera) = 1280 * 4096 + 400;
    state.focusGoal[0] += 4000;
    easeCutsceneCamera(state, camera);
    EXPECT_EQ(camera_task::currentYaw(camera), 100 * 4096);
    EXPECT_EQ(state.camera.yaw, 100);
    EXPECT_EQ(state.camera.distance, 1280 * 4096 + 400);
    EXPECT_EQ(state.camera.focusX, 1000 * 4096 + 4000);
    EXPECT_OK(state.takeFault());

    // Placing drops the 4000 fractions the ease had added and puts the focus back on the start
    // position, raises the task's signal and sets the amplitude that shakes by nothing.
    placeCutsceneCamera(state, camera);
    EXPECT_EQ(camera.signal, 1);
    EXPECT_EQ(state.camera.focusX, 1000 * 4096);
    EXPECT_EQ(camera_task::shakeAmplitude(camera), kStillShake);
}

TEST_F(CutsceneCamera, EasingByRatesHoldsEachGoalAtItsLimit)
{
    WorldMapTask& camera = task(2);
    setCameraEase(state, camera, 2048 * 4096, 16, 2272);
    // Each pair is a change per tick and the limit it stops at, in the order distance, pitch, yaw.
    // The goals need (2048 - 768) / 16 = 80, (16 + 256) / 4 = 68 and (2272 - 736) / 16 = 96 ticks,
    // so 400 ticks reach every limit and leave time for the camera to catch up.
    const EaseRates rates{{{-16 * 4096, 768 * 4096}, {-4 * 4096, -256 * 4096}, {-16 * 4096, 736 * 4096}}};
    for (s32 t = 0; t < 400; ++t)
        easeCameraByRates(state, camera, rates);
    EXPECT_EQ(camera_task::goalDistance(camera), 768 * 4096);
    EXPECT_EQ(camera_task::goalPitch(camera), -256 * 4096);
    EXPECT_EQ(camera_task::goalYaw(camera), 736 * 4096);
    // The camera's own pitch follows the goal by easing, so it may end one unit away.
    EXPECT_NEAR(state.camera.pitch, -256, 1);
}

TEST_F(CutsceneCamera, ADirectorFiresEachEntryOnceAndWaitsItsDurationAndOne)
{
    const DirectorScript script{{2, 3, 64}, {0, 2, 0}};
    WorldMapTask& director = task(1);
    // The first entry is read by hand and the index moved on, since a step reads the entry the
    // index already points to.
    readDirectorEntry(state, director, script);
    ++director_task::entryIndex(director);
    std::vector<u16> fired;
    for (s32 t = 0; t < 8; ++t) {
        // The loop plays the part of a scene's task: it takes the value and writes kDirectorWaits
        // back, and the director is stepped only while that mark stands. A duration of 2 thus
        // costs three stepped ticks between two values.
        u16& value = director_task::value(director);
        if (value == kDirectorWaits) {
            stepDirector(state, director, script);
            fired.push_back(0);
        } else {
            fired.push_back(value);
            value = kDirectorWaits;
        }
    }
    // Duration 0: the next event two ticks later; duration 2: four.
    EXPECT_EQ(fired, (std::vector<u16>{2, 0, 3, 0, 0, 0, 64, 0}));
    EXPECT_EQ(state.takeFault().error(), "a world map cutscene's director reads entry 3 of a script of 3");
    // The index moves on even when the read past the script faults, from 3 to 4.
    EXPECT_EQ(director_task::entryIndex(director), 4);

    state.fault.reset();
    // Entry 1 has a step but no duration, so the shorter list sets the bound. Unlike the scripted
    // director, this one leaves its index and countdown unchanged on the fault.
    const std::array<u16, 2> steps{5, 64};
    const std::array<u16, 1> durations{0};
    director_task::entryIndex(director) = 1;
    director_task::setCountdown(director, 0);
    director_task::value(director) = 1;
    stepFixedDirector(state, director, steps, durations);
    EXPECT_EQ(state.takeFault().error(), "a world map cutscene's director reads past its steps, at 1");
    EXPECT_EQ(director_task::entryIndex(director), 1);
    EXPECT_EQ(director_task::countdown(director), 0);
}

TEST_F(CutsceneCamera, RingsWidenToTheirWidestFadeOutAndSleep)
{
    giveModels(3);
    WorldMapTask& rings = task(4);
    rings.position = {10 * 4096, -128 * 4096, 20 * 4096, 0};
    // The number given is the first ring's model, and the second ring uses the one after it. Model
    // 0 must therefore stay without an override.
    EXPECT_EQ(startRings(state, rings, 1), taskState(TaskState::Sleep));
    EXPECT_EQ(state.models[2].overridePage, 253);
    EXPECT_EQ(state.models[2].overrideClut, 32720);
    EXPECT_EQ(state.models[0].override, 0);

    state.frameParity = 1;
    EXPECT_EQ(stepRings(state, rings, 1, 4), taskState(TaskState::Run));
    EXPECT_EQ(state.models[1].x, 10);
    EXPECT_EQ(state.models[1].y, -128);
    EXPECT_EQ(state.models[1].overrideColour[1], (std::array<u8, 3>{128, 128, 128}));
    // Scale 0 first, -2048 for the second.
    EXPECT_EQ(state.models[1].transform.m[0][0], 0);
    EXPECT_EQ(state.models[2].transform.m[1][1], 4096);
    // Counting starts at one because the step above was already the first running tick.
    s32 ticks = 1;
    while (stepRings(state, rings, 1, 4) == taskState(TaskState::Run))
        ++ticks;
    // 128 by 4: 32 ticks reach 0, the 33rd would go below.
    EXPECT_EQ(ticks, 32);
    EXPECT_EQ(ring_task::brightness(rings), 0);
    // A fade of 0 keeps the brightness at 0 while the rings go on widening. Both scales must stop
    // at 32767, the largest signed 16-bit value, rather than wrap to negative.
    for (s32 t = 0; t < 100; ++t)
        stepRings(state, rings, 1, 0);
    EXPECT_EQ(ring_task::firstScale(rings), 32767);
    EXPECT_EQ(ring_task::secondScale(rings), 32767);
    EXPECT_OK(state.takeFault());

    // Starting from model 2, the second ring would need model 3, but three models end at index 2.
    stepRings(state, rings, 2, 0);
    EXPECT_EQ(state.takeFault().error(), "the world map uses model 3, which its scene lacks");
}

} // namespace
} // namespace corvath
