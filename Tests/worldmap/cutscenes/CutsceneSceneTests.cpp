/*
 * Compares the table of cutscene records with figures written out by hand, then starts, dispatches
 * and leaves the scenes to see what each step does to the shared world map and game state. A
 * record is found by its scene number; starting it clears the task slots, sets the fade and the
 * start position and spawns its tasks, and leaving it writes the map, the entrance and the facing
 * into the game state. Scene 15 takes its point and its leaving entrance from the entrance table
 * instead, so it has a test of its own.
 */
#include "CutsceneFixture.h"
#include "Support/Results.h"
#include "worldmap/cutscenes/CutsceneScene.h"
#include "worldmap/cutscenes/CutsceneScript.h"
#include "worldmap/scene/ParticleEmitters.h"

#include <algorithm>

namespace corvath {
namespace {

// The expected contents of one record, kept apart from the program's table so that a changed
// number there shows up as a difference. Each pair in tasks is a start routine and a run routine,
// in spawning order.
struct RecordFigures {
    std::vector<s32> scenes;
    s32 fadeMode, fadeStep;
    std::array<s32, 3> point;
    std::vector<u8> routines; ///< the numbers the record's scene owns
    u16 map, entrance;
    std::vector<std::pair<u8, u8>> tasks;
    bool resetsEncounters;
};

// Both ends are included: range(69, 80, {77}) gives eleven numbers. The counter is wider than u8
// so that a last of 255 would still end the loop.
std::vector<u8> range(u8 first, u8 last, std::initializer_list<u8> skipped = {})
{
    std::vector<u8> numbers;
    for (s32 n = first; n <= last; ++n)
        if (std::ranges::find(skipped, n) == skipped.end())
            numbers.push_back(static_cast<u8>(n));
    return numbers;
}

// Repeats one task pair for scenes that spawn the same task several times in a row.
std::vector<std::pair<u8, u8>> times(s32 count, std::pair<u8, u8> pair)
{
    return std::vector<std::pair<u8, u8>>(static_cast<size_t>(count), pair);
}

// Keeps the order of the parts, which matters because a task's place in the list is also the slot
// it is spawned into.
std::vector<std::pair<u8, u8>> join(std::initializer_list<std::vector<std::pair<u8, u8>>> parts)
{
    std::vector<std::pair<u8, u8>> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// The ten records as the cutscenes' table gives them, in lookup order.
const std::vector<RecordFigures>& recordFigures()
{
    // The order has to match cutsceneScenes(), as the two lists are compared index by index.
    // Numbers skipped in a range, 77 and 144, appear in task pairs but must not be in that
    // record's own table: 77 is answered as a shared routine, and 144 is the run routine in scenes
    // 17 and 18 alike.
    static const std::vector<RecordFigures> figures{
        {{8, 11}, 2, 4, {30466, -768, 10176}, {61, 62}, 17, 7, {{1, 2}, {61, 62}, {29, 30}, {27, 28}}, true},
        {{9}, 1, 4, {8192, -512, 8192}, range(63, 66), 270, 0, {{1, 2}, {63, 64}, {65, 66}, {67, 68}}, false},
        {{10},
         2,
         16,
         {8192, -768, 8192},
         range(69, 80, {77}),
         272,
         0,
         {{1, 2}, {69, 70}, {71, 72}, {73, 74}, {75, 76}, {77, 78}, {79, 80}, {67, 68}},
         true},
        {{12},
         2,
         16,
         {3328, -160, 1024},
         range(81, 98),
         273,
         2,
         {{1, 2}, {81, 82}, {83, 84}, {85, 86}, {87, 88}, {89, 90}, {91, 92}, {93, 94}, {95, 96}, {97, 98}, {67, 68}},
         true},
        {{13},
         2,
         16,
         {16640, -128, 5056},
         range(99, 106),
         132,
         2,
         {{1, 2}, {99, 100}, {101, 102}, {103, 104}, {105, 106}, {107, 108}},
         true},
        {{14},
         2,
         16,
         {23533, -160, 25256},
         range(109, 120),
         282,
         0,
         {{1, 2}, {109, 110}, {111, 112}, {113, 114}, {115, 116}, {117, 118}, {119, 120}, {67, 68}},
         true},
        {{15},
         2,
         16,
         {0, 0, 0},
         range(121, 130),
         417,
         0,
         join({{{1, 2}, {121, 122}, {123, 124}, {125, 126}}, times(5, {127, 128}), {{129, 130}, {67, 68}}}),
         true},
        {{16},
         2,
         16,
         {16384, -192, 16384},
         range(131, 142),
         506,
         0,
         {{1, 2}, {131, 132}, {133, 134}, {135, 136}, {137, 138}, {139, 140}, {141, 142}, {67, 68}},
         true},
        {{17},
         2,
         16,
         {28841, -328, 17066},
         range(143, 150, {144}),
         617,
         2,
         join({{{1, 2}, {143, 144}, {145, 146}}, times(5, {147, 148}), {{149, 150}, {107, 108}}}),
         true},
        {{18},
         2,
         16,
         {6144, -256, 6656},
         range(151, 155),
         617,
         4,
         {{1, 2}, {151, 144}, {152, 153}, {154, 155}, {67, 68}},
         true},
    };
    return figures;
}

using CutsceneScenes = test::CutsceneFixture;

TEST_F(CutsceneScenes, TheTenRecordsHoldTheirScenesFadesPointsTasksAndPlaces)
{
    const std::span<const CutsceneScene> records = cutsceneScenes();
    // Stops here on a mismatch, because the loop below indexes the figures by the record's
    // position.
    ASSERT_EQ(records.size(), recordFigures().size());
    for (size_t i = 0; i < records.size(); ++i) {
        const CutsceneScene& record = records[i];
        const RecordFigures& figures = recordFigures()[i];
        SCOPED_TRACE(figures.scenes.front());
        EXPECT_EQ(record.firstScene, figures.scenes.front());
        // A record for a single scene repeats its number: front and back are then the same
        // element, so scene 9's record has to hold 9 twice. The lookup must return this very
        // record, not an equal copy.
        EXPECT_EQ(record.secondScene, figures.scenes.back());
        for (const s32 number : figures.scenes)
            EXPECT_EQ(cutsceneSceneOf(number), &record);
        EXPECT_EQ(record.fadeMode, figures.fadeMode);
        EXPECT_EQ(record.fadeStep, figures.fadeStep);
        EXPECT_EQ(record.point, figures.point);
        EXPECT_EQ(record.place.map, figures.map);
        EXPECT_EQ(record.place.entrance, figures.entrance);
        EXPECT_EQ(record.resetsEncounters, figures.resetsEncounters);
        // The pairs are indexed together below, so a difference in length has to end the test
        // first.
        ASSERT_EQ(record.tasks.size(), figures.tasks.size());
        for (size_t k = 0; k < record.tasks.size(); ++k) {
            EXPECT_EQ(record.tasks[k].start, figures.tasks[k].first);
            EXPECT_EQ(record.tasks[k].run, figures.tasks[k].second);
        }
        // What a scene's table holds, it owns: no number outside its own.
        for (const CutsceneRoutine& routine : record.routines())
            EXPECT_NE(std::ranges::find(figures.routines, routine.number), figures.routines.end())
                << s32(routine.number);
    }
    // 7 and 19 lie just outside the scenes 8 to 18, and the lookup answers them with null.
    EXPECT_EQ(cutsceneSceneOf(7), nullptr);
    EXPECT_EQ(cutsceneSceneOf(19), nullptr);
}

// Numbers 67, 107 and 77 get a fixed answer without any scene having been started, and 68 and 108
// step the scene. The test reads the answers through the same dispatch call for every kind of
// routine.
TEST_F(CutsceneScenes, TheSharedRoutinesAnswerBeforeTheTablesAndOtherNumbersAreNotFound)
{
    for (const auto& [routine, answer] :
         std::vector<std::pair<u8, TaskState>>{{67, TaskState::Run}, {107, TaskState::Run}, {77, TaskState::Sleep}}) {
        const DispatchedRoutine dispatched = dispatchCutsceneRoutine(state, 3, routine);
        EXPECT_TRUE(dispatched.found);
        EXPECT_EQ(dispatched.state, taskState(answer)) << s32(routine);
    }
    // The scene steppers step the scene: the clock moves on.
    const s32 clock = state.frameClock;
    EXPECT_EQ(dispatchCutsceneRoutine(state, 3, 68).state, taskState(TaskState::Run));
    EXPECT_EQ(state.treesHidden, 1);
    EXPECT_EQ(dispatchCutsceneRoutine(state, 3, 108).state, taskState(TaskState::Run));
    EXPECT_EQ(state.treesHidden, 2);
    EXPECT_GT(state.frameClock, clock);
    // 156 follows the last number in the records, 155, and 60 precedes the first, 61. Both must
    // come back as not found.
    EXPECT_FALSE(dispatchCutsceneRoutine(state, 3, 156).found);
    EXPECT_FALSE(dispatchCutsceneRoutine(state, 3, 60).found);
}

TEST_F(CutsceneScenes, StartingClearsTheTravelTasksSetsTheFadeAndSpawnsTheScenesTasksInOrder)
{
    // Every slot is made to look busy, with a run routine and a nonzero work word, so that a slot
    // the start failed to clear would show below.
    for (WorldMapTask& task : state.tasks) {
        task.runRoutine = 30;
        task.work[2] = 9;
    }
    giveModels(3);
    // These are given nonzero values for the same reason: the start has to reset them, and a zero
    // that was there already would prove nothing.
    state.camera.aimMode = 1;
    state.menuRequest = 1;
    state.trigger.nameMessage = 4;
    const CutsceneScene& record = *cutsceneSceneOf(18);
    startWorldMapCutscene(state, record);
    EXPECT_EQ(state.inCutscene, 1);
    EXPECT_EQ(state.camera.projectionDistance, 256);
    EXPECT_EQ(state.fade.mode, 2);
    EXPECT_EQ(state.fade.step, 16);
    EXPECT_EQ(state.menuRequest, 0);
    EXPECT_EQ(state.camera.aimMode, 0);
    EXPECT_EQ(state.trigger.nameMessage, 0);
    EXPECT_EQ(state.trigger.windowMessage, 0);
    // The record's point is in whole units, and the start position carries 12 fractional bits.
    EXPECT_EQ(state.startPosition[0], 6144 * 4096);
    EXPECT_EQ(state.startPosition[1], -256 * 4096);
    EXPECT_EQ(state.startPosition[2], 6656 * 4096);
    // Record entry and slot share an index. Scene 18 has five tasks, so slots 0 to 4 are filled
    // and the rest have to be free, with their work words cleared too.
    for (s32 slot = 0; slot < kWorldMapTaskSlots; ++slot) {
        const WorldMapTask& task = state.tasks[slot];
        if (slot < std::ssize(record.tasks)) {
            EXPECT_EQ(task.startRoutine, record.tasks[slot].start);
            EXPECT_EQ(task.runRoutine, record.tasks[slot].run);
        } else {
            EXPECT_TRUE(task.isFree()) << slot;
        }
        EXPECT_EQ(task.work[2], 0) << slot;
        EXPECT_EQ(task.spriteIndex, -1);
    }
    EXPECT_OK(state.takeFault());
}

TEST_F(CutsceneScenes, SceneEighteenStopsTheRunningEmittersOnlyWithItsFix)
{
    // With the switch off, the group started here is still running after the scene starts; with it
    // on, the group is stopped. The emitters are built afresh in each pass, so the second does not
    // inherit the first one's state.
    for (const bool fix : {false, true}) {
        state.fixes[static_cast<size_t>(WorldMapFix::Scene18EffectsWait)] = fix;
        state.emitters.emitters.assign(8, Emitter{});
        startEmitterGroup(state.emitters, 0, EmitterPlace{}, std::nullopt);
        startWorldMapCutscene(state, *cutsceneSceneOf(18));
        EXPECT_EQ((emitterFlags(state.emitters.emitters[3]) & emitter_flags::kRunning) != 0, !fix);
    }
}

TEST_F(CutsceneScenes, SceneFifteenTakesItsPointFromItsEntranceAndPastTheThirdDoesNothingElse)
{
    // Entrance word 1 selects this record, whose point replaces the zero point held in scene 15's
    // own record.
    EntranceRecord& entrance = tables.cutscenes.entrances[1];
    entrance.point = {100, -10, 200};
    entrance.leaveEntrance = 6;
    state.entranceWord = 1;
    startWorldMapCutscene(state, *cutsceneSceneOf(15));
    EXPECT_EQ(state.startPosition[0], 100 * 4096);
    EXPECT_EQ(state.startPosition[2], 200 * 4096);
    // Four single tasks come first, in slots 0 to 3, then five of routine 127 in slots 4 to 8.
    // Slot 8 is therefore the last of the five and slot 9 holds routine 129.
    EXPECT_EQ(state.tasks[8].startRoutine, 127);
    EXPECT_EQ(state.tasks[9].startRoutine, 129);
    EXPECT_OK(state.takeFault());
    // The map comes from the scene's record, the entrance from leaveEntrance in the entrance
    // table.
    cutsceneSceneOf(15)->leave(state);
    EXPECT_EQ(game.placeMap(), 417);
    EXPECT_EQ(game.placeWord8992(), 6);

    // Past the three: the fault, no tasks, and the model list left as it was.
    giveModels(2);
    state.models[1].x = 55;
    // Valid entrance words are 0 to 2. The tasks of the earlier start are cleared before the
    // fault, so slot 0 is free, while the models are not touched.
    state.entranceWord = 3;
    startWorldMapCutscene(state, *cutsceneSceneOf(15));
    EXPECT_EQ(state.takeFault().error(), "the world map's scene 15 was entered by entrance 3, past its three");
    EXPECT_TRUE(state.tasks[0].isFree());
    ASSERT_EQ(state.models.size(), 2u);
    EXPECT_EQ(state.models[1].x, 55);
    // With no entrance record to read, leaving writes the entrance from the scene's own record,
    // which is 0.
    cutsceneSceneOf(15)->leave(state);
    EXPECT_EQ(game.placeWord8992(), 0);
}

TEST_F(CutsceneScenes, EachLeaveWritesItsPlaceAndTheCamerasYawAsTheFacing)
{
    for (const RecordFigures& figures : recordFigures()) {
        // Scene 15's entrance depends on the entrance word, so the fixed figure does not apply to
        // it.
        if (figures.scenes.front() == 15)
            continue;
        // The yaw varies with the map, so a facing left over from another map's scene is noticed:
        // map 17 gives 117, map 617 gives 717. Scenes 17 and 18 share map 617 and differ here in
        // the entrance, 2 against 4.
        state.camera.yaw = static_cast<s16>(100 + figures.map);
        cutsceneSceneOf(figures.scenes.front())->leave(state);
        EXPECT_EQ(game.placeMap(), figures.map);
        EXPECT_EQ(game.placeWord8992(), figures.entrance);
        EXPECT_EQ(game.placeFacing(), 100 + figures.map);
    }
}

// The script tests start and step their task by dispatching these three numbers, so each one has
// to be known to the cutscene tables.
TEST_F(CutsceneScenes, TheScriptsStartIsInBothScriptedScenesTablesAndItsRunIsShared)
{
    EXPECT_TRUE(hasCutsceneRoutine(kFirstScriptStart));
    EXPECT_TRUE(hasCutsceneRoutine(kSecondScriptStart));
    EXPECT_TRUE(hasCutsceneRoutine(kScriptRoutine));
}

} // namespace
} // namespace corvath
