/*
 * Plays the routines of the world map scenes from 8 on by hand, one slot and one tick at a time. A
 * test runs a slot's start routine once, then its tick routine (61 then 62, 63 then 64, and so
 * on), and looks at the task's work words, the camera, the models and the fade. Tasks steer each
 * other by signals, which the tests set or read directly since no other slot runs by itself. A
 * scene is over when playerControl falls to 0.
 */
#include "SceneRoutinesFixture.h"
#include "Support/Results.h"
#include "worldmap/cutscenes/CutsceneScene.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"

#include <tuple>

namespace corvath {
namespace {

// Positions, distances and angle goals carry 12 fractional bits, so one unit is 4096 and a shift
// right by 12 gives whole units.
constexpr s32 kUnit = 4096;

using SceneRoutines = test::SceneRoutines;

TEST_F(SceneRoutines, ScenesEightToFourteenAreBuiltAndLeaveToTheirMaps)
{
    // Each pair is a scene and the map that its leave function must set; 8 and 11 share map 17.
    const std::array<std::pair<s32, u16>, 7> leaves{
        {{8, 17}, {9, 270}, {10, 272}, {11, 17}, {12, 273}, {13, 132}, {14, 282}}};
    for (const auto& [scene, map] : leaves) {
        const CutsceneScene* record = cutsceneSceneOf(scene);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->built()) << scene;
        record->leave(state);
        EXPECT_EQ(game.placeMap(), map) << scene;
    }
}

TEST_F(SceneRoutines, ScenesEightAndElevenTiltWithinTheirLimitsAndEndOnCross)
{
    state.startPosition = {30466 * kUnit, -768 * kUnit, 10176 * kUnit, 0};
    state.playerControl = 1;
    run(1, 61);
    EXPECT_EQ(state.camera.pitch, -128);
    EXPECT_EQ(state.camera.distance, 1024 * kUnit);
    EXPECT_EQ(state.camera.focusZ, 10176 * kUnit);
    state.pad.held = 0x1000; // up
    for (s32 tick = 0; tick < 60; ++tick) {
        // work[0] is the pitch's goal and work[2] the pitch that follows it. The goal is read
        // after the tick, so the check also fixes the order: the goal moves first, then the pitch
        // eases toward it. With fewer than 8 left the shift gives 0, so from below the pitch stops
        // just short.
        const s32 before = task(1).work[2];
        run(1, 62);
        // An eighth of what was left, each tick.
        EXPECT_EQ(task(1).work[2] - before, (task(1).work[0] - before) >> 3) << tick;
    }
    // Holding up for 60 ticks drives the goal into its upper limit of 24 units, where it stays.
    EXPECT_EQ(task(1).work[0], 24 * kUnit);
    EXPECT_EQ(state.camera.pitch, task(1).work[2] >> 12);
    EXPECT_EQ(state.playerControl, 1);

    // Left with R1 turns nowhere; the yaw is left turned half round.
    const s32 goalYaw = task(1).work[1];
    // Both buttons together cancel out, so the goal must not move. The camera's yaw is then 512 ^
    // 2048 = 2560, half of a 4,096 turn away.
    state.pad.held = 0x8000 | 0x0008;
    run(1, 62);
    EXPECT_EQ(task(1).work[1], goalYaw);
    EXPECT_EQ(state.camera.yaw, ((512 & 4095) ^ 2048));
    state.pad.held = 0x8000;
    run(1, 62);
    EXPECT_EQ(task(1).work[1], goalYaw - 16 * kUnit);

    // Ending goes by the pressed word, not the held one used for turning.
    state.pad.pressed = 0x0040;
    run(1, 62);
    EXPECT_EQ(state.playerControl, 0);
    EXPECT_EQ(state.exitCode, 0);
}

TEST_F(SceneRoutines, SceneNinesFlyerNeedsFourteenModelsAndTurnsItsPartsByThreeWrappingAngles)
{
    // One model too few: the start routine answers state 0 and leaves a fault instead of touching
    // a model that is not there.
    giveModels(13);
    EXPECT_EQ(run(2, 65), 0);
    EXPECT_EQ(state.takeFault().error(), "scene 9 has 13 models where it moves 14");

    state.fault.reset();
    giveModels(14);
    state.startPosition = {8192 * kUnit, -512 * kUnit, 8192 * kUnit, 0};
    EXPECT_EQ(run(2, 65), taskState(TaskState::Run));
    EXPECT_EQ(state.models[13].parent, 0);
    run(2, 66);
    // The flyer moves 4 units toward lower z each tick, and the camera's focus goes with it in the
    // same tick.
    EXPECT_EQ(state.models[0].z, 8192 - 4);
    EXPECT_EQ(state.camera.focusZ, (8192 - 4) * kUnit);
    EXPECT_OK(state.takeFault());

    // After 51 ticks the angles A, B and C, from 0, 512 and 768 by 64, 96 and 80, have wrapped past a turn:
    // A = 3264, B = 5408 - 4096 = 1312, C = 4848 - 4096 = 752.
    for (s32 tick = 1; tick < 51; ++tick)
        run(2, 66);
    // Builds the expected matrix from a turn about one axis alone, so a part turned by the right
    // angle about the wrong axis fails too.
    const auto turned = [](s16 angle, bool aboutZ) {
        return makeRotationMatrixYxz(aboutZ ? ShortVector{0, 0, angle} : ShortVector{0, angle, 0}).m;
    };
    for (const auto& [model, angle, aboutZ] : {std::tuple{1, s16{752}, true},
                                               {3, s16{752}, true},
                                               {4, s16{752}, false},
                                               {6, s16{3264}, false},
                                               {7, s16{1312}, false},
                                               {13, s16{1312}, false}})
        EXPECT_EQ(state.models[static_cast<size_t>(model)].transform.m, turned(angle, aboutZ)) << model;
}

TEST_F(SceneRoutines, SceneNinesCameraSpeedsUpSlowsTwiceAndEndsEightyTicksPastItsLastPoint)
{
    // Twelve points, none with an end marker, so the ending tested here comes from the position
    // along the path.
    for (s16 k = 0; k < 12; ++k)
        tables.cutscenes.cameraPath.push_back({static_cast<s16>(100 + 10 * k), -50, static_cast<s16>(20 * k), 0});
    state.playerControl = 1;
    run(1, 63);
    EXPECT_EQ(state.camera.aimMode, 1);
    EXPECT_EQ(state.camera.distance, 512 * kUnit);
    // 24 ticks of 5 more each, then the counter turns negative on the 25th and the speed is 128.
    for (s32 tick = 0; tick < 24; ++tick)
        run(1, 64);
    EXPECT_EQ(task(1).step, 0);
    EXPECT_EQ(task(1).moreWork[2], 24 * 5);
    run(1, 64);
    EXPECT_EQ(task(1).step, 1);
    EXPECT_EQ(task(1).moreWork[2], 128);
    s32 ticks = 0;
    // The cap of 5,000 makes a camera that never reaches step 6 fail the test instead of hanging
    // it.
    while (task(1).step != 6 && ticks < 5000) {
        run(1, 64);
        ASSERT_OK(state.takeFault());
        ++ticks;
    }
    EXPECT_GE(camera_task::pathPosition(task(1)), 0x8400);
    EXPECT_EQ(task(1).moreWork[2], 0);
    EXPECT_EQ(task(0).signal, 13);
    EXPECT_EQ(state.fade.mode, 2);
    EXPECT_EQ(state.fade.step, 4);
    // Covers ticks 1 to 79, which must keep the cutscene going; the 80th, after the loop, ends it.
    for (s32 tick = 1; tick < 80; ++tick) {
        run(1, 64);
        ASSERT_EQ(state.playerControl, 1) << tick;
    }
    run(1, 64);
    EXPECT_EQ(state.playerControl, 0);
}

TEST_F(SceneRoutines, SceneTenRefusesAFlyerOfFewerThanSeventeenModels)
{
    giveModels(16);
    EXPECT_EQ(run(2, 71), 0);
    EXPECT_EQ(state.takeFault().error(), "scene 10 has 16 models where it moves 17");
}

TEST_F(SceneRoutines, SceneTensSecondRingStartsTenTicksAfterTheFirstAndSleepsAtItsWidest)
{
    giveModels(17);
    EXPECT_EQ(run(3, 73), taskState(TaskState::Sleep));
    EXPECT_EQ(state.models[15].overridePage, 253);
    // The start left the task asleep, and this signal sets it to Run, without which the loop below
    // would not begin.
    state.signalWorldMapTask(3, 1);
    s32 firstGrowth = 0;
    s32 ticks = 0;
    for (; ticks < 400 && task(3).state == taskState(TaskState::Run); ++ticks) {
        run(3, 74);
        // Ticks count from 1 here: the second scale stays 0 for ten ticks and first grows on the
        // eleventh.
        if (!firstGrowth && ring_task::secondScale(task(3)) != 0)
            firstGrowth = ticks + 1;
    }
    EXPECT_EQ(firstGrowth, 11);
    // 24576 is 96 steps of 256.
    EXPECT_EQ(ticks, 10 + 96);
    EXPECT_EQ(task(3).signal, 0);
    EXPECT_EQ(ring_task::firstScale(task(3)), 0);
}

TEST_F(SceneRoutines, SceneTensCameraWaitsForItsSignalThenRunsItsStepsToTheEnd)
{
    state.playerControl = 1;
    run(1, 69);
    EXPECT_EQ(task(1).step, 16);
    for (s32 tick = 0; tick < 10; ++tick)
        run(1, 70);
    EXPECT_EQ(task(1).step, 16);
    task(1).signal = 1;
    // The signalled tick only enters step 17, tells slot 0 and starts the fade; the step's own 8
    // ticks are counted from the next run.
    run(1, 70);
    EXPECT_EQ(task(1).step, 17);
    EXPECT_EQ(task(0).signal, 13);
    EXPECT_EQ(state.fade.mode, 1);
    EXPECT_EQ(state.fade.step, 32);
    // Steps 17, 18 and 0 to 7 last 8, 16, 1, 32, 32, 48, 40, 120, 90 and 80 ticks.
    const std::array<std::pair<u16, s32>, 10> steps{
        {{17, 8}, {18, 16}, {0, 1}, {1, 32}, {2, 32}, {3, 48}, {4, 40}, {5, 120}, {6, 90}, {7, 80}}};
    for (const auto& [step, length] : steps) {
        // The step is checked before each run, so a length counts the ticks that begin in that
        // step, and one tick too many or too few fails at once. Control must also hold until the
        // last of the 467 ticks.
        for (s32 tick = 0; tick < length; ++tick) {
            ASSERT_EQ(task(1).step, step) << tick;
            ASSERT_EQ(state.playerControl, 1);
            run(1, 70);
        }
        if (step == 17) {
            EXPECT_EQ(state.camera.distance, 2400 * kUnit);
        }
        // Slots 2, 4, 5 and 6 are not run here, so a signal sent to them stays to be read after
        // the step.
        if (step == 0) {
            EXPECT_EQ(task(5).signal, 1);
        }
        if (step == 2) {
            EXPECT_EQ(task(4).signal, 1);
            EXPECT_EQ(task(2).signal, 1);
            EXPECT_EQ(task(6).signal, 1);
        }
    }
    EXPECT_EQ(state.playerControl, 0);
    EXPECT_EQ(state.fade.mode, 2);
}

} // namespace
} // namespace corvath
