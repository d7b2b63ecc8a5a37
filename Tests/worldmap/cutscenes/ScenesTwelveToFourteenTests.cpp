/*
 * Runs the numbered cutscene routines of scenes 12 to 14 by hand and checks what they leave in the
 * shared world map state. In these tests an odd-numbered routine sets a task slot up and the even
 * number after it runs that slot for one tick. Tasks affect one another through signals: the
 * director in slot 1 raises them on other slots, and where the director is not run the test raises
 * them itself. Paths and director entries are replaced through the tables before the routines that
 * read them run. Bad input shows up as a fault sentence in the state.
 */
#include "SceneRoutinesFixture.h"
#include "Support/Results.h"
#include "worldmap/camera/WorldMapCamera.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/scene/WorldMapEmitters.h"

#include <cmath>

namespace corvath {
namespace {

// One whole unit in fixed point with 12 fraction bits. Start positions are given in it, while
// model positions come out whole: 16640 * kUnit goes in and 16640 is read back.
constexpr s32 kUnit = 4096;

using SceneRoutines = test::SceneRoutines;

// Points lie (10, 0, 30) apart at a constant y of -40, so every segment has the same length and
// heading. Point 2, for example, is (70, -40, 60).
std::vector<PathPoint> straightPath(s32 points)
{
    std::vector<PathPoint> path;
    for (s32 k = 0; k < points; ++k)
        path.push_back({static_cast<s16>(50 + 10 * k), -40, static_cast<s16>(30 * k), 0});
    return path;
}

TEST_F(SceneRoutines, TheScenesRefuseTooFewModels)
{
    // Each count is one short of what its scene needs, so the check is tried right at its edge.
    const std::array<std::tuple<u8, s32, const char*>, 3> refusals{{
        {81, 16, "scene 12 has 16 models where it moves 17"},
        {105, 1, "scene 13 has 1 models where its ring is two"},
        {109, 11, "scene 14 has 11 models where it moves 12"},
    }};
    for (const auto& [routine, models, sentence] : refusals) {
        giveModels(models);
        // Clears the previous refusal, so that the sentence read below can only come from this
        // routine.
        state.fault.reset();
        EXPECT_EQ(run(1, routine), 0);
        EXPECT_EQ(state.takeFault().error(), sentence);
    }
}

TEST_F(SceneRoutines, SceneTwelvesDirectorStartsOnItsFirstEventAndSignalsTheCamera)
{
    giveModels(17);
    run(1, 81);
    // The start leaves event 2 pending rather than a wait, which is why a single tick is enough to
    // signal the camera.
    EXPECT_EQ(director_task::value(task(1)), 2);
    run(1, 82);
    EXPECT_EQ(task(2).signal, 1);
    EXPECT_EQ(director_task::value(task(1)), kDirectorWaits);
    // The first entry waits 600 ticks, then step 16 is read.
    for (s32 tick = 0; tick < 601; ++tick)
        run(1, 82);
    EXPECT_EQ(director_task::value(task(1)), 16);
}

TEST_F(SceneRoutines, SceneTwelvesCameraTravelsPathAUntilPastItsLimitThenSlowsToRest)
{
    tables.cutscenes.pathA = straightPath(14);
    tables.cutscenes.pathB = straightPath(8);
    run(2, 83);
    EXPECT_EQ(state.camera.aimMode, 1);
    EXPECT_EQ(camera_task::shakeAmplitude(task(2)), kStillShake);
    task(2).signal = 1;
    s32 ticks = 0;
    // The limit is tested after the move and 33280 itself still counts as inside. From 0, 520
    // ticks of 64 reach exactly 33280 and one more leaves 33344, hence the + 1 below.
    while (camera_task::pathPosition(task(2)) <= 33280) {
        const s32 before = camera_task::pathPosition(task(2));
        run(2, 84);
        ASSERT_EQ(camera_task::pathPosition(task(2)) - before, 64);
        ++ticks;
    }
    EXPECT_EQ(ticks, 33280 / 64 + 1);
    EXPECT_EQ(task(2).step, 2);
    // The speed drops by one a tick down to 0, which adds 63 + 62 + ... + 0 = 2016 and brings the
    // camera to rest at 35360.
    for (s32 speed = 63; speed >= 0; --speed) {
        const s32 before = camera_task::pathPosition(task(2));
        run(2, 84);
        EXPECT_EQ(camera_task::pathPosition(task(2)) - before, speed);
    }
    const s32 rest = camera_task::pathPosition(task(2));
    // One more tick shows that the speed stays at 0 and does not turn negative and pull the camera
    // back.
    run(2, 84);
    EXPECT_EQ(camera_task::pathPosition(task(2)), rest);
    EXPECT_OK(state.takeFault());

    // One below a whole unit: 4095 >> 12 is 0, which leaves no range to shake within.
    camera_task::shakeAmplitude(task(2)) = 4095;
    run(2, 84);
    EXPECT_EQ(state.takeFault().error(), "scene 12's camera shakes by nothing");
}

TEST_F(SceneRoutines, SceneThirteensFirstEntryFiresTwiceAndItsRingsWiden)
{
    tables.cutscenes.firstDirector = {{2, 64}, {3, 0}};
    state.playerControl = 1;
    run(1, 99);
    s32 bursts = 0;
    // Twenty ticks is only a ceiling. The loop ends once the director takes control from the
    // player.
    for (s32 tick = 0; tick < 20 && state.playerControl == 1; ++tick) {
        run(1, 100);
        if (task(3).signal == 1) {
            ++bursts;
            // Slot 3's own routine is not run here, so the signal has to be cleared by hand or the
            // next tick would count the same burst again.
            task(3).signal = 0;
        }
    }
    EXPECT_EQ(bursts, 2);
    EXPECT_EQ(state.playerControl, 0);
    EXPECT_OK(state.takeFault());

    giveModels(2);
    state.startPosition = {16640 * kUnit, -128 * kUnit, 5056 * kUnit, 0};
    EXPECT_EQ(run(4, 105), taskState(TaskState::Sleep));
    EXPECT_EQ(state.models[1].overridePage, 253);
    task(4).signal = 1;
    run(4, 106);
    EXPECT_EQ(state.models[0].x, 16640);
    EXPECT_EQ(state.models[0].y, -128);
    // The override colour is kept once for each frame parity, so the check must pick the copy for
    // the current one.
    EXPECT_EQ(state.models[0].overrideColour[state.frameParity & 1][0], 128);
}

TEST_F(SceneRoutines, SceneThirteensEventsSignalItsTasksAndSetTheFade)
{
    struct Event {
        u16 value;
        s32 slot;
        u16 signal;
        ScreenFade fade;
    };
    // Events 2 to 7: the burst, the camera's pull-back, a fade to 13 at step 128, the fade's 12 with the rings and
    // step 128, the camera's big shake, and the fade to 13 in mode 2 at step 4.
    for (const Event& event : {Event{2, 3, 1, {}},
                               {3, 2, 2, {}},
                               {4, 0, 13, {128, 1}},
                               {5, 0, 12, {128, 1}},
                               {6, 2, 3, {}},
                               {7, 0, 13, {4, 2}}}) {
        // Signals and fade are wiped before each event, so that nothing left by the one before can
        // satisfy the checks.
        for (const s32 slot : {0, 2, 3, 4})
            task(slot).signal = 0;
        state.fade = {};
        director_task::value(task(1)) = event.value;
        run(1, 100);
        EXPECT_EQ(task(event.slot).signal, event.signal) << event.value;
        // Event 5 is the one that reaches two tasks, slot 0 through the table and slot 4 here.
        EXPECT_EQ(task(4).signal, event.value == 5 ? 1 : 0) << event.value;
        EXPECT_EQ(state.fade.step, event.fade.step) << event.value;
        EXPECT_EQ(state.fade.mode, event.fade.mode) << event.value;
        EXPECT_EQ(director_task::value(task(1)), 1) << event.value;
    }
    director_task::value(task(1)) = 8;
    run(1, 100);
    EXPECT_EQ(sound.take(), (std::vector<std::string>{"effect 22", "effect 23", "effect 24"}));
}

// The director starts waiting 30 ticks on entry 0 (step 1, 30 ticks); each later entry's event fires the tick after
// it is read, and the next entry is read its duration + 1 ticks after that.
TEST_F(SceneRoutines, SceneFourteensDirectorFiresItsTwelveEntriesAndPlaysTheSweepAsItsFixSays)
{
    // The expected log, in order even within a tick. Neighbouring entries fire their duration + 2
    // ticks apart, so 225 to 235 is what a duration of 8 gives. Only the sweep's line depends on
    // the fix.
    const auto eventsUpToTheSweep = [](const char* sweep) {
        return std::vector<std::string>{
            "tick 63: effect 1",
            "tick 225: slot 2 gets 2",
            "tick 225: effect 4",
            "tick 225: effect 5",
            "tick 225: effect 6",
            "tick 235: slot 2 gets 1",
            "tick 267: slot 2 gets 3",
            "tick 267: slot 3 gets 1",
            "tick 289: slot 2 gets 6",
            "tick 289: slot 4 gets 1",
            "tick 289: slot 5 gets 1",
            "tick 289: effect 7",
            "tick 289: effect 8",
            "tick 289: effect 9",
            "tick 351: slot 2 gets 4",
            "tick 351: effect 10",
            sweep,
            "tick 351: second-last 12",
            "tick 361: slot 2 gets 1",
            "tick 393: slot 2 gets 7",
            "tick 393: slot 6 gets 1",
            "tick 515: slot 2 gets 5",
            "tick 593: slot 0 gets 13",
            "tick 667: the cutscene ends",
        };
    };
    for (const bool heard : {true, false}) {
        SCOPED_TRACE(heard ? "sweep heard" : "sweep as released");
        state.fixes[static_cast<size_t>(WorldMapFix::Scene14SweepHeard)] = heard ? 1 : 0;
        giveModels(12);
        state.playerControl = 1;
        // Starts away from the 0 expected at the end, so the check proves that the director wrote
        // it. The fade step is cleared for the same reason, as the first pass leaves it at 4.
        state.exitCode = 5;
        state.fade.step = 0;
        EXPECT_EQ(run(1, 109), taskState(TaskState::Run));
        const std::vector<std::string> log = directTicks(1, 110, {0, 2, 3, 4, 5, 6}, 1000);
        EXPECT_EQ(log, eventsUpToTheSweep(heard ? "tick 351: effect 11" : "tick 351: second-last 11"));
        EXPECT_EQ(state.fade.step, 4);
        EXPECT_EQ(state.exitCode, 0);
        EXPECT_OK(state.takeFault());
    }
}

TEST_F(SceneRoutines, SceneFourteensRingPairGrowsItsSecondRingFromTheSixthTickAndBothStopAtTheirWidest)
{
    giveModels(12);
    EXPECT_EQ(run(3, 113), taskState(TaskState::Sleep));
    EXPECT_EQ(state.models[4].hidden, 1);
    EXPECT_EQ(state.models[5].drawFlags, 1);
    task(3).signal = 1;
    s32 secondFrom = 0;
    for (s32 tick = 1; tick <= 200; ++tick) {
        run(3, 114);
        // Ticks count from 1, so 0 can stand for "not seen yet" and only the first growing tick is
        // kept.
        if (!secondFrom && ring_task::secondScale(task(3)) != 0)
            secondFrom = tick;
    }
    EXPECT_EQ(secondFrom, 6);
    EXPECT_EQ(state.models[4].hidden, 0);
    EXPECT_EQ(state.models[4].y, -64);
    EXPECT_EQ(ring_task::firstScale(task(3)), 32512);
    EXPECT_EQ(ring_task::secondScale(task(3)), 32512);
    // The ring widens in x and z while its height stays at 4096, which is 1. 32512 is 7.9375 times
    // that, just under the s16 limit.
    EXPECT_EQ(state.models[5].transform.m[0][0], scaleMatrix(kIdentityMatrix, {32512, 4096, 32512}).m[0][0]);
}

TEST_F(SceneRoutines, SceneFourteensFlyerSlowsToItsFloorAndFaultsHeadingStraightDownOnlyLow)
{
    tables.cutscenes.flyerPath = straightPath(12);
    giveModels(12);
    EXPECT_EQ(run(6, 119), taskState(TaskState::Sleep));
    EXPECT_EQ(state.models[3].parent, 0);
    task(6).signal = 1;
    // References into the task's work: the loop sees each tick's new values, and writing p moves
    // the flyer along its path, at 4096 a segment.
    s32& p = task(6).moreWork[0];
    s32& speed = task(6).moreWork[2];
    while (p < 5 * 4096) {
        run(6, 120);
        ASSERT_OK(state.takeFault());
        // The upper bound is tested again because the tick just run may have carried p past
        // segment 4.
        if (p >= 3 * 4096 && p < 5 * 4096) {
            ASSERT_GE(speed, 128);
        }
    }
    EXPECT_EQ(speed, 128);

    // A path that climbs straight up: no heading for the spray, which only matters low down.
    std::vector<PathPoint> upright;
    for (s32 k = 0; k < 12; ++k)
        upright.push_back({0, static_cast<s16>(-1000 + 50 * k), 0, 0});
    tables.cutscenes.flyerPath = upright;
    p = 0;
    run(6, 120);
    EXPECT_OK(state.takeFault());
    // Moves the same vertical path from y -1000..-450 to 0..550. The heading is unchanged, so
    // height alone makes the difference between no fault and a fault.
    for (PathPoint& point : tables.cutscenes.flyerPath)
        point.y = static_cast<s16>(point.y + 1000);
    p = 0;
    run(6, 120);
    EXPECT_EQ(state.takeFault().error(), "scene 14's flyer heads straight up or down, where its spray has no heading");

    state.fault.reset();
    // Twelve points end at index 11, yet segment 10 already reads too far: a segment needs points
    // at least two beyond its own index.
    p = 10 * 4096;
    run(6, 120);
    EXPECT_EQ(state.takeFault().error(), "scene 14's flyer reads past its path, at segment 10");
}

TEST_F(SceneRoutines, SceneFourteensFlyerTurnsRightOfItsHeadingAndSpraysAgainstItsRoll)
{
    // A level path heading (10, 0, 30) a point, which the flyer takes as f = (1, 0, -3) / sqrt(10).
    tables.cutscenes.flyerPath = straightPath(12);
    giveModels(12);
    // Nineteen groups, so that the spray's group, index 18, exists.
    state.emitters.emitters.assign(19 * kEmittersPerGroup, Emitter{});
    run(6, 119);
    task(6).signal = 1;
    s32& roll = task(6).moreWork[1];
    roll = -4; // the first segment adds 4 before the turn: no roll at all
    run(6, 120);
    ASSERT_OK(state.takeFault());
    // Unrolled, up is (0, -1, 0): right = f x up = (fz, 0, -fx), and f x right = (0, 1, 0). The columns are right,
    // that up and f, within what the console's square roots leave.
    const double fx = 4096 / std::sqrt(10.0), fz = -3 * fx;
    const Matrix& m = state.models[0].transform;
    const std::array<std::array<double, 3>, 3> expected{{{fz, 0, fx}, {0, 4096, 0}, {-fx, 0, fz}}};
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            EXPECT_NEAR(m.m[row][column], expected[row][column], 16) << row << ", " << column;

    // Rolled, the spray takes the body's angles with the roll turned back; a group's rotation is kept negated.
    roll = 600;
    run(6, 120);
    ASSERT_OK(state.takeFault());
    CameraAngles a;
    anglesOfMatrix(state.models[0].transform, *state.arctangent, a);
    // A roll of 0 would match with either sign and make the last check below meaningless.
    ASSERT_NE(a.roll, 0);
    const Emitter& spray = state.emitters.emitters[18 * kEmittersPerGroup];
    EXPECT_EQ(spray.rotation[0], static_cast<s16>(-a.pitch));
    EXPECT_EQ(spray.rotation[1], static_cast<s16>(-a.yaw));
    // Turned back and then negated, the roll ends with its own sign: 100 becomes -100 and is
    // stored as 100. Pitch and yaw are negated only once.
    EXPECT_EQ(spray.rotation[2], static_cast<s16>(a.roll));
}

TEST_F(SceneRoutines, SceneFourteensCameraShakesInTwoAxesAndFaultsWithinNothing)
{
    state.startPosition = {23533 * kUnit, -160 * kUnit, 25256 * kUnit, 0};
    run(2, 111);
    EXPECT_EQ(state.camera.distance, 448 * kUnit);
    task(2).signal = 2;
    run(2, 112);
    // The shake starts at 64 units (262144) and loses an eighth of a unit in its first tick.
    EXPECT_EQ(task(2).moreWork[0], 262144 - 512);
    // Eight units: both offsets are (draw mod 8) - 4, across first.
    task(2).moreWork[0] = 8 * kUnit;
    task(2).step = 0;
    // A copy is orbited without shake, so what separates it from the real camera after the tick is
    // the shake alone.
    WorldMapCamera still = state.camera;
    orbitWorldMapCamera(still, still.distance, {still.pitch, still.yaw, still.roll});
    // Draws from a copy of the seed, so predicting the offsets does not use up the numbers the
    // routine is about to draw.
    u32 reference = seed;
    // The result lies from -4 to 3. This draw must come before the one for up, or the two axes
    // would be swapped.
    const s32 across = test::referenceDraw(reference) % 8 - 4;
    const s32 up = test::referenceDraw(reference) % 8 - 4;
    run(2, 112);
    EXPECT_EQ(state.camera.eye.x, still.eye.x + across);
    // Eye and target shift by the same amount, so the shake moves the view without turning it.
    EXPECT_EQ(state.camera.target.x, still.target.x + across);
    EXPECT_EQ(state.camera.eye.y, still.eye.y + up);
    EXPECT_EQ(state.camera.target.y, still.target.y + up);
    task(2).moreWork[0] = 4095;
    run(2, 112);
    EXPECT_EQ(state.takeFault().error(), "scene 14's camera shakes by nothing");
}

} // namespace
} // namespace corvath
