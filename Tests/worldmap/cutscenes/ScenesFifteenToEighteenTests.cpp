// Scenes 15 to 18: the flight with its vehicle, rings and gliding camera, the lighting with its pillars and light,
// the ribbons with their twelve camera moves, and the ship that rises among its emitter groups.
#include "Formats/ArctangentMaker.h"
#include "SceneRoutinesFixture.h"
#include "Support/Results.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmap/cutscenes/CutsceneTaskFields.h"
#include "worldmap/scene/ParticleEmitters.h"

#include <cstring>

namespace corvath {
namespace {

constexpr s32 kUnit = 4096;

struct Scenes : test::SceneRoutines {
    Scenes() { state.emitters.emitters.resize(40 * kEmittersPerGroup); }

    bool groupRuns(s32 group) const
    {
        return (emitterFlags(state.emitters.emitters[static_cast<size_t>(group * kEmittersPerGroup)]) &
                emitter_flags::kRunning) != 0;
    }

    void placePoint(s32 x, s32 y, s32 z)
    {
        state.startPosition[0] = x * kUnit;
        state.startPosition[1] = y * kUnit;
        state.startPosition[2] = z * kUnit;
    }
};

TEST_F(Scenes, EachSceneRefusesTooFewModels)
{
    const std::array<std::tuple<u8, s32, s32, const char*>, 6> refusals{{
        {125, 3, 10, "scene 15 has 10 models where it moves 11"},
        {129, 9, 10, "scene 15 has 10 models where it moves 11"},
        {127, 9, 11, "scene 15's ring in slot 9 has no model"},
        {135, 3, 2, "scene 16 has 2 models where it lights three"},
        {137, 4, 2, "scene 16 has 2 models where it lights three"},
        {154, 3, 8, "scene 18 has 8 models where Halvenor is models 7 and 8"},
    }};
    for (const auto& [routine, slot, models, sentence] : refusals) {
        giveModels(models);
        state.fault.reset();
        EXPECT_EQ(run(slot, routine), 0) << sentence;
        EXPECT_EQ(state.takeFault().error(), sentence);
    }
    // The ship's run routine checks as its start does.
    giveModels(8);
    EXPECT_EQ(run(3, 155), 0);
    EXPECT_EQ(state.takeFault().error(), "scene 18 has 8 models where Halvenor is models 7 and 8");
}

TEST_F(Scenes, SceneFifteensVehicleStartsEastAndNorthOfThePointAndHoversWhereItLands)
{
    giveModels(11);
    placePoint(8400, -64, 22700);
    tables.cutscenes.entrances[0].goalX = 100;
    tables.cutscenes.entrances[0].goalZ = 200;
    run(3, 125);
    EXPECT_EQ(task(3).position[0], 8400 * kUnit + static_cast<s32>(7282.5625 * kUnit));
    EXPECT_EQ(task(3).position[2], 22700 * kUnit - static_cast<s32>(11901.4375 * kUnit));
    EXPECT_EQ(state.models[2].parent, 1);
    EXPECT_EQ(state.models[3].overridePage, 60);
    EXPECT_EQ(state.models[1].overrideColour[1], (std::array<u8, 3>{60, 60, 192}));

    task(3).signal = 4;
    s32 ticks = 0;
    while (task(3).step != 64 && ticks < 40) {
        run(3, 126);
        ++ticks;
    }
    // From (8867.6875, 21935.6875) by (-66.8125, 109.1875) a tick: past x 8094 on the twelfth move.
    EXPECT_EQ(ticks, 12);
    EXPECT_EQ(task(3).position[0], 8094 * kUnit);
    EXPECT_EQ(task(3).position[2], 22936 * kUnit);
    EXPECT_TRUE(groupRuns(32));
    EXPECT_EQ(state.models[1].x, 8094);
    stopEmitterGroup(state.emitters, 32);
    run(3, 126);
    EXPECT_FALSE(groupRuns(32));
    EXPECT_EQ(task(3).position[0], 8094 * kUnit);
    EXPECT_EQ(task(3).position[2], 22936 * kUnit);
}

TEST_F(Scenes, SceneFifteensVehicleTrailsOnItsCourseAndVanishesWhenItRisesPastTheGround)
{
    giveModels(11);
    run(3, 125);
    run(3, 126);
    EXPECT_TRUE(groupRuns(34));
    // The course's scale: half wide, one and a half long, tilted by the course rotation.
    EXPECT_NE(state.models[1].transform.m, kIdentityMatrix.m);

    // Rising by 128 a tick, it is put back where it was once it passes 256 units below height 0, and sleeps.
    task(3).step = 3;
    task(3).position[1] = 256 * kUnit - 200;
    task(3).work = {0, 1, 0, 0};
    EXPECT_EQ(run(3, 126), taskState(TaskState::Run));
    EXPECT_EQ(task(3).step, 3);
    EXPECT_EQ(task(3).position[1], 256 * kUnit - 72);
    EXPECT_EQ(run(3, 126), taskState(TaskState::Run));
    EXPECT_EQ(task(3).step, 65);
    EXPECT_EQ(task(3).position[1], 256 * kUnit - 72);
    EXPECT_EQ(state.models[2].hidden, 1);
    EXPECT_FALSE(groupRuns(34));
    EXPECT_EQ(run(3, 126), taskState(TaskState::Sleep));
}

TEST_F(Scenes, SceneFifteensRingsFollowShrinkAfterTheirCountAndSleepUntilRestored)
{
    giveModels(11);
    tables.cutscenes.ringSizes = {4096, 3072, 2048, 1024, 384};
    run(3, 125);
    for (s32 slot = 4; slot <= 8; ++slot)
        run(slot, 127);
    EXPECT_EQ(state.models[8].overridePage, 60);
    EXPECT_EQ(state.models[4].overridePage, 124);
    run(8, 128);
    EXPECT_EQ(task(8).position, task(3).position);
    EXPECT_TRUE(groupRuns(35));
    // Groups 35 and 36 stand 1,069 across and 1,747 back from the vehicle, turned about y onto the course by
    // atan2(2138, 3494), 358 of a turn's 4,096, which an emitter keeps negated.
    const ArctangentTable arctangents = sample::makeArctangentTable();
    state.arctangent = &arctangents;
    run(8, 128);
    for (const s32 group : {35, 36}) {
        const Emitter& emitter = state.emitters.emitters[static_cast<size_t>(group * kEmittersPerGroup)];
        EXPECT_EQ(emitter.rotation, (std::array<s16, 3>{0, -358, 0})) << group;
        EXPECT_EQ(emitter.place[0], static_cast<s16>((task(3).position[0] >> 12) + 1069)) << group;
        EXPECT_EQ(emitter.place[2], static_cast<s16>((task(3).position[2] >> 12) - 1747)) << group;
    }

    task(8).signal = 2;
    // Sixty ticks of counting, then 128 off the size a tick: 384 lasts three ticks more, and the fourth hides it.
    for (s32 tick = 0; tick < 60; ++tick)
        EXPECT_EQ(run(8, 128), taskState(TaskState::Run));
    EXPECT_EQ(task(8).moreWork[4], 384);
    for (s32 tick = 0; tick < 3; ++tick)
        EXPECT_EQ(run(8, 128), taskState(TaskState::Run));
    EXPECT_EQ(run(8, 128), taskState(TaskState::Sleep));
    EXPECT_EQ(task(8).moreWork[4], 0);
    EXPECT_EQ(state.models[8].hidden, 1);

    task(8).signal = 3;
    EXPECT_EQ(run(8, 128), taskState(TaskState::Run));
    EXPECT_EQ(task(8).moreWork[4], 384);
    EXPECT_EQ(state.models[8].hidden, 0);
    EXPECT_EQ(task(8).tickCounter, 60);
}

TEST_F(Scenes, SceneFifteensGlideCapsThePitchWhileItsSpeedGrows)
{
    run(2, 123);
    run(2, 124); // view 1
    EXPECT_EQ(state.camera.distance, 1280 * kUnit);
    EXPECT_EQ(state.camera.pitch, 336);
    EXPECT_EQ(state.camera.yaw, 3920);
    task(2).signal = 5;
    state.camera.focusX = 20000 * kUnit;
    state.camera.pitch = 0;
    for (s32 tick = 0; tick < 150; ++tick)
        run(2, 124);
    EXPECT_EQ(task(2).step, 1);
    EXPECT_EQ(state.camera.pitch, 128);
    EXPECT_EQ(task(2).moreWork[4], -8 * kUnit + 150 * 768);
    EXPECT_EQ(state.camera.distance, 1280 * kUnit + 150 * 8 * kUnit);
    EXPECT_EQ(state.camera.yaw, 3920 - 150 * 8);

    // At its stop the focus lands and the shake sinks from 65536 by 128 a tick to still.
    state.camera.focusX = 8000 * kUnit;
    state.camera.focusZ = 23000 * kUnit;
    run(2, 124);
    EXPECT_EQ(task(2).step, 2);
    EXPECT_EQ(state.camera.focusX, 8094 * kUnit);
    for (s32 tick = 0; tick < 600; ++tick)
        run(2, 124);
    EXPECT_EQ(camera_task::shakeAmplitude(task(2)), kStillShake);
}

// The third glide lands at its own stop and turns the camera on: 16 a tick at first, the speed falling by 512 (of
// 4096) a tick, so 976 in all over 128 ticks after the landing tick's own 8, and then it rests.
TEST_F(Scenes, SceneFifteensLastGlideTurnsTheCameraWithASpeedThatRunsDown)
{
    run(2, 123);
    run(2, 124);
    task(2).signal = 24;
    state.camera.focusX = 8000 * kUnit;
    state.camera.focusZ = 23100 * kUnit;
    const s32 yaw = state.camera.yaw;
    run(2, 124);
    EXPECT_EQ(state.camera.focusX, 8530 * kUnit);
    EXPECT_EQ(state.camera.focusZ, 23203 * kUnit);
    EXPECT_EQ(state.camera.yaw, yaw - 8);
    run(2, 124);
    EXPECT_EQ(state.camera.yaw, yaw - 8 - 16);
    for (s32 tick = 1; tick < 200; ++tick)
        run(2, 124);
    EXPECT_EQ(state.camera.yaw, static_cast<s16>(yaw - 8 - 976));
}

TEST_F(Scenes, SceneFifteensDirectorCuesItsEventsAndEndsOnStepSixtyFour)
{
    giveModels(11);
    tables.cutscenes.entrances[1].director = {{2, 61, 64}, {0, 0, 0}};
    tables.cutscenes.entrances[1].effects = {5, 6, 7};
    state.entranceWord = 1;
    run(1, 121);
    EXPECT_EQ(director_task::value(task(1)), 2);
    run(1, 122);
    EXPECT_EQ(task(2).signal, 2);
    EXPECT_EQ(task(3).signal, 2);
    EXPECT_EQ(task(6).signal, 3);
    EXPECT_EQ(director_task::value(task(1)), kDirectorWaits);
    state.entranceWord = 3;
    EXPECT_EQ(run(1, 122), taskState(TaskState::Run));
    EXPECT_EQ(state.takeFault().error(), "the world map's scene 15 was entered by entrance 3, past its three");
}

// Entry 0 is read at the start and fires on the first tick; each later entry fires its duration + 2 ticks after the
// one before it.
TEST_F(Scenes, SceneSixteensDirectorSteersTheWaverLightsThePillarsAndFadesOnItsClosingScript)
{
    tables.cutscenes.closingDirector = {{2, 3, 4, 5, 6, 7, 8, 16, 17, 63, 64}, {0, 1, 2, 0, 0, 0, 0, 5, 0, 0, 0}};
    state.playerControl = 1;
    state.exitCode = 5;
    EXPECT_EQ(run(1, 131), taskState(TaskState::Run));
    const std::vector<std::string> expected{
        "tick 1: slot 6 gets 1",      "tick 3: slot 6 gets 0",
        "tick 6: slot 6 gets 2",      "tick 10: slot 6 gets 3",
        "tick 12: slot 6 gets 4",     "tick 14: slot 6 gets 5",
        "tick 16: effect 46",         "tick 16: effect 47",
        "tick 16: effect 48",         "tick 18: slot 3 gets 1",
        "tick 18: slot 4 gets 1",     "tick 25: slot 3 gets 2",
        "tick 27: slot 0 gets 13",    "tick 27: song volume 0 over 240",
        "tick 29: the cutscene ends",
    };
    EXPECT_EQ(directTicks(1, 132, {0, 3, 4, 6}, 100), expected);
    EXPECT_EQ(state.fade.mode, 2);
    EXPECT_EQ(state.fade.step, 4);
    EXPECT_EQ(state.exitCode, 0);
    EXPECT_OK(state.takeFault());
}

TEST_F(Scenes, SceneSixteensLightAndPillarsBrightenToTheirFigures)
{
    giveModels(3);
    placePoint(1000, -64, 2000);
    for (WorldMapModel& model : state.models) {
        model.overrideClut = 0x1234;
        model.overrideClutUsed = 0x5601;
    }
    // The starts stand both tasks still and black, whatever their work held.
    for (const s32 slot : {3, 4}) {
        task(slot).step = 1;
        task(slot).moreWork = {9, 9, 9};
    }
    run(3, 135);
    run(4, 137);
    EXPECT_EQ(state.models[2].y, -64 - 256);
    // The light's own palette words, and the low bytes of the pillars' override palette words, are cleared.
    EXPECT_EQ(state.models[2].overrideClut, 0);
    EXPECT_EQ(state.models[2].overrideClutUsed, 0);
    EXPECT_EQ(state.models[1].overrideClut, 0x1200);
    EXPECT_EQ(state.models[1].overrideClutUsed, 0x5600);
    // Seven times as tall, and as wide and deep as built.
    for (const s32 pillar : {0, 1}) {
        EXPECT_EQ(state.models[static_cast<size_t>(pillar)].transform.m,
                  (std::array<MatrixRow, 3>{{{4096, 0, 0}, {0, 28672, 0}, {0, 0, 4096}}}))
            << pillar;
        EXPECT_EQ(state.models[static_cast<size_t>(pillar)].overridePage, 102) << pillar;
    }
    run(3, 136);
    run(4, 138);
    EXPECT_EQ(task(3).moreWork[0], 0) << "the light brightens before its signal";
    EXPECT_EQ(task(4).moreWork[0], 0) << "the pillars brighten before their signal";
    task(3).signal = 1;
    task(4).signal = 1;
    for (s32 tick = 1; tick <= 255; ++tick) {
        run(3, 136);
        run(4, 138);
        if (tick == 1) {
            EXPECT_EQ(task(3).signal, 0);
            EXPECT_EQ(task(4).signal, 0);
        }
        if (tick == 254) {
            EXPECT_EQ(task(3).moreWork[0], 254);
        }
        if (tick == 63) {
            EXPECT_EQ(task(4).step, 0);
            EXPECT_EQ(task(4).moreWork[0], 252);
            EXPECT_EQ(task(4).moreWork[1], 126);
            EXPECT_EQ(task(4).moreWork[2], 63);
        }
    }
    EXPECT_EQ(task(3).step, 0);
    EXPECT_EQ(state.models[2].overrideColour[0], (std::array<u8, 3>{255, 255, 255}));
    EXPECT_EQ(state.models[1].overrideColour[0], (std::array<u8, 3>{252, 126, 63}));
    // Each tick writes the colour of its own frame's parity.
    EXPECT_EQ(state.models[2].overrideColour[1], (std::array<u8, 3>{0, 0, 0}));
    state.frameParity = 1;
    run(3, 136);
    EXPECT_EQ(state.models[2].overrideColour[1], (std::array<u8, 3>{255, 255, 255}));
}

// Signal 2 stops the light where it stands and, while its override holds, picks the other blend for this frame's
// parity; the signal is used up, so the next tick leaves the pick of the other parity alone.
TEST_F(Scenes, SceneSixteensLightStopsOnSignalTwoAndPicksTheBlendOnlyUnderItsOverride)
{
    giveModels(3);
    run(3, 135);
    WorldMapModel& light = state.models[2];
    EXPECT_EQ(light.override, 1);
    EXPECT_EQ(light.overridePage, 38);
    EXPECT_EQ(light.blink, 1);
    task(3).signal = 1;
    for (s32 tick = 0; tick < 10; ++tick)
        run(3, 136);
    state.frameParity = 1;
    task(3).signal = 2;
    run(3, 136);
    EXPECT_EQ(task(3).signal, 0);
    EXPECT_EQ(task(3).step, 0);
    EXPECT_EQ(light.blinkPick, (std::array<u8, 2>{0, 1}));
    state.frameParity = 0;
    run(3, 136);
    EXPECT_EQ(light.blinkPick, (std::array<u8, 2>{0, 1}));
    EXPECT_EQ(task(3).moreWork[0], 10) << "the light brightens on after it stopped";

    light.override = 2;
    light.blinkPick = {0, 0};
    task(3).signal = 2;
    run(3, 136);
    EXPECT_EQ(light.blinkPick, (std::array<u8, 2>{0, 0}));
}

// The first tick sets the camera at 2,432 units, pitch -128 and yaw -512, orbits it so and then eases it: the distance
// by a 32nd of its goal's 16 units, the pitch by a 16th of one and the yaw by a 32nd of 16, each taken down to whole
// steps.
// From below, the pitch and the yaw stop short of their limits by less than their last step.
TEST_F(Scenes, SceneSixteensCameraPullsBackToItsLimits)
{
    run(2, 133);
    run(2, 134);
    const WorldMapCamera& camera = state.camera;
    EXPECT_EQ(task(2).step, 1);
    EXPECT_EQ(camera_task::goalDistance(task(2)), 2416 * kUnit);
    EXPECT_EQ(camera.distance, 2432 * kUnit - 2048);
    EXPECT_EQ(camera.pitch, -128);
    EXPECT_EQ(camera.yaw, -512);
    // Orbited as set, before the easing.
    WorldMapCamera orbited = camera;
    orbitWorldMapCamera(orbited, 2432 * kUnit, {-128, -512, 0});
    EXPECT_EQ(camera.eye, orbited.eye);

    for (s32 tick = 0; tick < 1000; ++tick)
        run(2, 134);
    EXPECT_EQ(camera_task::goalDistance(task(2)), 1584 * kUnit);
    EXPECT_EQ(camera_task::goalPitch(task(2)), 16 * kUnit);
    EXPECT_EQ(camera_task::goalYaw(task(2)), 1200 * kUnit);
    EXPECT_EQ(camera.distance, 1584 * kUnit);
    EXPECT_EQ(camera.pitch, 15);
    EXPECT_EQ(camera.yaw, 1199);

    // An aimed camera is left where its aim put it.
    state.camera.aimMode = 1;
    state.camera.eye = {1, 2, 3};
    run(2, 134);
    EXPECT_EQ(camera.eye, (ShortVector{1, 2, 3}));
    EXPECT_OK(state.takeFault());
}

TEST_F(Scenes, SceneSeventeensRibbonsAreModels81To85)
{
    giveModels(85);
    for (s32 slot = 3; slot <= 6; ++slot)
        EXPECT_EQ(run(slot, 147), taskState(TaskState::Run));
    EXPECT_EQ(state.models[84].overridePage, 123);
    EXPECT_EQ(run(7, 147), 0);
    EXPECT_EQ(state.takeFault().error(), "scene 17 has 85 models where its ribbons are models 81 to 85");
}

TEST_F(Scenes, SceneSeventeensRibbonTurnsItsRedAtTheTop)
{
    giveModels(86);
    RibbonStop stop{{100, -20, 300}, 250, 130, 77, 10, -5, 0, 1024, 0, 4096, 16, 0};
    std::memcpy(tables.cutscenes.scripts.ribbonStops.data() + 140 + 28 * 2, &stop, sizeof stop);
    run(5, 147);
    task(5).signal = 2;
    run(5, 148);
    EXPECT_EQ(state.models[83].x, 100);
    EXPECT_EQ(state.models[83].z, 300);
    EXPECT_EQ(task(5).moreWork[0], 255);
    EXPECT_EQ(task(5).moreWork[3], -10);
    // Green falls below 128 and turns too.
    EXPECT_EQ(task(5).moreWork[1], 128);
    EXPECT_EQ(task(5).moreWork[4], 5);
    EXPECT_EQ(task(5).moreWork[7], 8);
    EXPECT_EQ(task(5).moreWork[8], 4096 + 16);
    EXPECT_EQ(state.models[83].overrideColour[0], (std::array<u8, 3>{255, 128, 77}));
    run(5, 148);
    EXPECT_EQ(task(5).moreWork[0], 245);
    task(5).signal = 3;
    run(5, 148);
    run(5, 148);
    EXPECT_EQ(task(5).moreWork[0], 245);
}

TEST_F(Scenes, SceneSeventeensCameraMovesAndShakeRamp)
{
    run(2, 145);
    EXPECT_EQ(camera_task::goalDistance(task(2)), 1280 * kUnit);
    task(2).signal = 6;
    run(2, 146);
    EXPECT_EQ(task(2).step, 5);
    EXPECT_EQ(state.focusGoal, (std::array<s32, 3>{4985 * kUnit, -288 * kUnit, 19242 * kUnit}));
    EXPECT_EQ(task(2).position[0], 4985 * kUnit);
    // The camera looks at the new focus from that tick on, though the task has no way to ease to it.
    EXPECT_EQ((std::array{state.camera.focusX, state.camera.focusHeight, state.camera.focusZ}),
              (std::array<s32, 3>{4985 * kUnit, -288 * kUnit, 19242 * kUnit}));
    task(2).signal = 4;
    run(2, 146);
    EXPECT_EQ(state.focusGoal, (std::array<s32, 3>{29849 * kUnit, -396 * kUnit, 16522 * kUnit}));

    task(2).signal = 5;
    camera_task::shakeAmplitude(task(2)) = kStillShake;
    // 4096 + 512 k reaches 32257 at k = 56; the tick after sets 32768 and returns to step 0.
    for (s32 tick = 0; tick < 56; ++tick)
        run(2, 146);
    EXPECT_EQ(task(2).step, 4);
    EXPECT_EQ(camera_task::shakeAmplitude(task(2)), 4096 + 56 * 512);
    run(2, 146);
    EXPECT_EQ(task(2).step, 0);
    EXPECT_EQ(camera_task::shakeAmplitude(task(2)), 32768);
}

TEST_F(Scenes, SceneSeventeensClockTaskRestartsTheFrameClock)
{
    state.frameClock = 640;
    run(8, 149);
    task(8).signal = 1;
    run(8, 150);
    EXPECT_EQ(state.frameClock, 0);
    EXPECT_EQ(state.blockRecentre, 1);
}

TEST_F(Scenes, SceneEighteensShipRisesAmongItsGroupsAndStopsTheListBeforeTheSignalledStep)
{
    giveModels(9);
    run(3, 154);
    EXPECT_EQ(state.models[7].hidden, 1);
    EXPECT_EQ(state.models[8].x, 6144);
    task(3).signal = 1;
    run(3, 155);
    EXPECT_EQ(state.models[7].hidden, 0);
    for (const s32 group : {3, 5, 6, 7, 10})
        EXPECT_TRUE(groupRuns(group)) << group;
    EXPECT_EQ(task(3).position[1], 128 * kUnit - 1024);

    // Signal 3 without 2 stops step 2's list, so step 1's group 3 keeps running.
    task(3).signal = 3;
    run(3, 155);
    EXPECT_TRUE(groupRuns(3));
    EXPECT_TRUE(groupRuns(12));
    task(3).signal = 4;
    run(3, 155);
    EXPECT_FALSE(groupRuns(12));
    EXPECT_TRUE(groupRuns(13));
    EXPECT_TRUE(groupRuns(14));
    EXPECT_EQ(state.emitters.emitters[14 * kEmittersPerGroup].place[1], 0);

    // A quarter unit a tick from 128 up to 384: 2048 ticks.
    for (s32 tick = 3; tick < 2047; ++tick)
        run(3, 155);
    EXPECT_EQ(task(3).position[1], -384 * kUnit + 1024);
    run(3, 155);
    EXPECT_EQ(task(3).position[1], -384 * kUnit);
    run(3, 155);
    EXPECT_EQ(task(3).position[1], -384 * kUnit);
    EXPECT_EQ(state.models[7].y, -384);
}

TEST_F(Scenes, SceneEighteensCameraTakesItsSetUpsAxisByAxis)
{
    placePoint(6144, -256, 6656);
    run(2, 152);
    task(2).signal = 4;
    run(2, 153);
    EXPECT_EQ(task(2).step, 4);
    EXPECT_EQ(state.focusGoal, (std::array<s32, 3>{6144 * kUnit, -128 * kUnit, 6400 * kUnit}));
    task(2).signal = 2;
    run(2, 153);
    EXPECT_EQ(state.focusGoal, (std::array<s32, 3>{6144 * kUnit, -160 * kUnit, 6400 * kUnit}));
    EXPECT_EQ(task(2).position[1], -160 * kUnit);

    task(2).signal = 1;
    run(2, 153);
    for (s32 tick = 0; tick < 400; ++tick)
        run(2, 153);
    EXPECT_EQ(camera_task::goalPitch(task(2)), -1024 * kUnit);
    EXPECT_EQ(camera_task::goalYaw(task(2)), 0);
    EXPECT_EQ(camera_task::goalDistance(task(2)), 896 * kUnit);

    // Each set-up's orbit and focus, in whole units; 1 stands for an axis that the set-up leaves alone. In the same
    // tick step 1 turns the goals toward (-1024, 0) by 8 and brings the distance in by 13, and step 5 lifts the
    // pitch's goal by 2.
    struct SetUp {
        s32 distance, pitch, yaw;
        std::array<s32, 3> focus;
        s32 pitchMove = 0, yawMove = 0, distanceMove = 0;
    };
    const SetUp setUps[]{
        {2400, -32, 1024, {1, 1, 1}, -32768, -32768, -53248},
        {384, 64, 416, {1, -160, 1}},
        {288, -672, 1696, {5888, 1, 1}},
        {384, -16, 2640, {6144, -128, 6400}},
        {608, -256, 1648, {1, -272, 6784}, 8192},
        {1568, -128, 2672, {1, -288, 6528}},
    };
    for (u16 signal = 1; signal <= 6; ++signal) {
        SCOPED_TRACE(signal);
        const SetUp& setUp = setUps[signal - 1u];
        state.focusGoal = {kUnit, kUnit, kUnit};
        task(2).signal = signal;
        run(2, 153);
        EXPECT_EQ(task(2).step, signal);
        EXPECT_EQ(state.focusGoal,
                  (std::array<s32, 3>{setUp.focus[0] * kUnit, setUp.focus[1] * kUnit, setUp.focus[2] * kUnit}));
        EXPECT_EQ(camera_task::goalDistance(task(2)), setUp.distance * kUnit + setUp.distanceMove);
        EXPECT_EQ(camera_task::goalPitch(task(2)), setUp.pitch * kUnit + setUp.pitchMove);
        EXPECT_EQ(camera_task::goalYaw(task(2)), setUp.yaw * kUnit + setUp.yawMove);
    }
}

} // namespace
} // namespace corvath
