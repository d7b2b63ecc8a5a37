/*
 * Drives the world map's task slots, its routine table, the trail and mark rings, the trigger
 * lists and the party's gears through WorldMapState. The slot tests write a slot's fields
 * directly, run a tick with runWorldMapTasks and read the fields back. A tick walks the slots
 * upwards and stores what each routine answers as its slot's next state, so a change made to a
 * higher slot takes effect in the same tick and one made to a lower slot in the next. An unusable
 * routine number or state leaves a fault on the state, which takeFault hands out.
 */
#include "base/Strings.h"
#include "kernel/state/GameState.h"
#include "worldmap/WorldMapState.h"
#include "worldmap/cutscenes/CutsceneScene.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/tasks/TaskRoutines.h"

#include <cstring>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Members are built in the order they are declared, so tables and scene must stay above the state
// constructed from them. GoogleTest makes a new fixture for each test, so slots, triggers and
// faults do not carry over.
struct WorldMapFixture : testing::Test {
    WorldMapProgramTables tables;
    WorldMapScene scene;
    GameState game;
    WorldMapState state{tables, scene};

    // The game is attached by pointer after construction; the gear test reads and changes it
    // through the state. The states that tests build for themselves leave it out, as their
    // routines do not use it.
    WorldMapFixture() { state.gameState = &game; }

    /// A slot that runs no routine of its own: the sleeper's number, woken by hand.
    void sleepIn(s32 slot, u16 taskStateNow)
    {
        state.tasks[slot].runRoutine = kFirstSleepRoutine;
        state.tasks[slot].state = taskStateNow;
    }
};

TEST_F(WorldMapFixture, AFreshStateHasItsStartingValues)
{
    EXPECT_FALSE(state.faulted());
    EXPECT_TRUE(state.takeFault().ok());
    // -1 marks "none" because 0 is a real record index.
    EXPECT_EQ(state.trigger.nameMessage, -1);
    EXPECT_EQ(state.trigger.windowMessage, -1);
    EXPECT_EQ(state.trigger.kind, -1);
    EXPECT_EQ(state.trigger.index, -1);
    EXPECT_EQ(state.fadeLevel, -1);
    EXPECT_EQ(state.fifthModelOffset, -1);
    EXPECT_EQ(state.encounters.rate, EncounterRate::Original);
    // 0x80 is the middle of a byte's range, a stick at rest.
    EXPECT_EQ(state.pad.stickX, 0x80);
    EXPECT_EQ(state.pad.stickY, 0x80);
    for (const WorldMapTask& task : state.tasks) {
        EXPECT_TRUE(task.isFree());
        EXPECT_EQ(task.spriteIndex, -1);
    }
}

TEST_F(WorldMapFixture, SpawnsFillTheLowestFreeSlotsAndAFullArrayLosesTheTask)
{
    // A run routine is enough to make slot 0 taken, while leftover work in slot 2 does not, so the
    // two spawns land in slots 1 and 2.
    state.tasks[0].runRoutine = 9;
    state.tasks[0].work[1] = 77;
    state.tasks[2].work[1] = 55;
    state.spawnWorldMapTask(1, 2);
    state.spawnWorldMapTask(3, 4);
    EXPECT_EQ(state.tasks[1].startRoutine, 1);
    EXPECT_EQ(state.tasks[2].runRoutine, 4);
    // Spawning leaves a slot's other work as the last task left it.
    EXPECT_EQ(state.tasks[2].work[1], 55);

    for (WorldMapTask& task : state.tasks)
        task.runRoutine = 30;
    // The whole array is compared as bytes, so a write to any field of any slot would show, not
    // only a changed routine number.
    const WorldMapTaskSlots before = state.tasks;
    state.spawnWorldMapTask(5, 6);
    EXPECT_EQ(std::memcmp(&before, &state.tasks, sizeof before), 0);
}

TEST_F(WorldMapFixture, TheDispatcherAnswersTheIdleStartAndTheSleepersItself)
{
    state.spawnWorldMapTask(kIdleStartRoutine, kFirstSleepRoutine);
    state.spawnWorldMapTask(kIdleStartRoutine, kSecondSleepRoutine);
    state.runWorldMapTasks();
    // The first tick carries out only the start routine, which answers Run. The sleeper's number
    // is reached on the second tick and answers Sleep.
    EXPECT_EQ(state.tasks[0].state, taskState(TaskState::Run));
    state.runWorldMapTasks();
    EXPECT_EQ(state.tasks[0].state, taskState(TaskState::Sleep));
    EXPECT_EQ(state.tasks[1].state, taskState(TaskState::Sleep));
    EXPECT_FALSE(state.faulted());
}

TEST_F(WorldMapFixture, ACountdownOfOneRunsAgainOnlyFromTheNextTick)
{
    sleepIn(0, taskState(TaskState::Countdown));
    state.tasks[0].countdown = 1;
    state.runWorldMapTasks();
    // The tick that takes the countdown from 1 to 0 stops at setting Run. Had it gone on to the
    // run routine, the sleeper's number would already have answered Sleep.
    EXPECT_EQ(state.tasks[0].countdown, 0);
    EXPECT_EQ(state.tasks[0].state, taskState(TaskState::Run));
    state.runWorldMapTasks();
    EXPECT_EQ(state.tasks[0].state, taskState(TaskState::Sleep));
}

TEST_F(WorldMapFixture, ASignalWakesASleeperOnceUntilItIsCleared)
{
    sleepIn(5, taskState(TaskState::Sleep));
    EXPECT_TRUE(state.signalWorldMapTask(5, 7));
    EXPECT_EQ(state.tasks[5].state, taskState(TaskState::Run));
    // The second signal is refused and 7 stays in place, so a poster learns only from the return
    // value whether its own value arrived.
    EXPECT_FALSE(state.signalWorldMapTask(5, 9));
    EXPECT_EQ(state.tasks[5].signal, 7);

    // The routine comes first and the slot second, the reverse of signalWorldMapTask. A restart
    // keeps the run routine, so the slot goes back to its old work once the new start routine has
    // answered Run.
    state.restartWorldMapTask(49, 5);
    EXPECT_EQ(state.tasks[5].state, taskState(TaskState::Start));
    EXPECT_EQ(state.tasks[5].startRoutine, 49);
    EXPECT_EQ(state.tasks[5].runRoutine, kFirstSleepRoutine);
}

/// Routine 1 posts a signal to slot 5 and sleeps; routine 2 counts its runs in its first work word and sleeps;
/// routine 3 spawns a task of routine 2 and sleeps.
u16 postToFive(WorldMapState& state, s32, s32)
{
    state.signalWorldMapTask(5, 1);
    return taskState(TaskState::Sleep);
}

u16 countRun(WorldMapState& state, s32 slot, s32 variant)
{
    // The step is the variant from the table entry, so a count of 1 also proves that the
    // dispatcher passed the variant on.
    state.tasks[slot].work[0] += variant;
    return taskState(TaskState::Sleep);
}

u16 spawnCounter(WorldMapState& state, s32, s32)
{
    // The idle start takes up the new task's first turn, so a spawned counter reaches Run before
    // it counts anything.
    state.spawnWorldMapTask(kIdleStartRoutine, 2);
    return taskState(TaskState::Sleep);
}

// The states keep only this table's address, so it has to outlive them; as a namespace constant it
// does. Numbers 1 to 3 get test bodies here, and the other entries stay value-initialised.
constexpr WorldMapRoutineTable kTestRoutines = [] {
    WorldMapRoutineTable table{};
    table[1] = {&postToFive, 0};
    table[2] = {&countRun, 1};
    table[3] = {&spawnCounter, 0};
    return table;
}();

TEST_F(WorldMapFixture, AWokenOrSpawnedTaskRunsThisTickOnlyAfterItsPoster)
{
    for (const s32 poster : {2, 7}) {
        WorldMapState fresh{tables, scene};
        fresh.routines = &kTestRoutines;
        fresh.tasks[poster] = {.state = taskState(TaskState::Run), .runRoutine = 1};
        fresh.tasks[5] = {.state = taskState(TaskState::Sleep), .runRoutine = 2};
        fresh.runWorldMapTasks();
        // Poster 2 runs before the walk reaches slot 5, which wakes and counts at once. Poster 7
        // runs after slot 5 was passed asleep, so the count is still 0 and becomes 1 on the next
        // tick. Both tasks then sleep, so it goes no higher.
        EXPECT_EQ(fresh.tasks[5].work[0], poster < 5 ? 1 : 0) << poster;
        fresh.runWorldMapTasks();
        EXPECT_EQ(fresh.tasks[5].work[0], 1) << poster;
    }

    // Slot 0 is taken; the spawner in slot 3 puts its task into slot 1, which waits for the next tick.
    WorldMapState fresh{tables, scene};
    fresh.routines = &kTestRoutines;
    fresh.tasks[0] = {.state = taskState(TaskState::Sleep), .runRoutine = 2};
    fresh.tasks[3] = {.state = taskState(TaskState::Run), .runRoutine = 3};
    fresh.runWorldMapTasks();
    EXPECT_EQ(fresh.tasks[1].runRoutine, 2);
    EXPECT_EQ(fresh.tasks[1].state, taskState(TaskState::Start));
    fresh.runWorldMapTasks();
    EXPECT_EQ(fresh.tasks[1].state, taskState(TaskState::Run));
    // With slots 0 to 2 taken, the next spawn goes above the spawner and starts in the same tick.
    fresh.tasks[2] = {.state = taskState(TaskState::Sleep), .runRoutine = 2};
    // The spawner put itself to sleep after its first run, so it must be set to Run by hand to
    // spawn again.
    fresh.tasks[3].state = taskState(TaskState::Run);
    fresh.runWorldMapTasks();
    EXPECT_EQ(fresh.tasks[4].runRoutine, 2);
    EXPECT_EQ(fresh.tasks[4].state, taskState(TaskState::Run));
    EXPECT_FALSE(fresh.faulted());
}

TEST_F(WorldMapFixture, AnUnbuiltRoutineFaultsAndTheSlotsAfterItWait)
{
    struct Case {
        u8 start;
        const char* sentence;
    };
    // Number 0 and the two high numbers are refused in the same way, with a sentence naming both
    // routine and slot.
    for (const Case& c : {Case{0, "the world map's task routine 0 (slot 3) is not built"},
                          Case{156, "the world map's task routine 156 (slot 3) is not built"},
                          Case{200, "the world map's task routine 200 (slot 3) is not built"}}) {
        WorldMapState fresh{tables, scene};
        fresh.tasks[3].runRoutine = 30;
        fresh.tasks[3].startRoutine = c.start;
        fresh.tasks[4].runRoutine = kFirstSleepRoutine;
        fresh.tasks[4].startRoutine = kIdleStartRoutine;
        fresh.runWorldMapTasks();
        EXPECT_EQ(fresh.takeFault().error(), c.sentence);
        EXPECT_EQ(fresh.tasks[3].state, taskState(TaskState::Start));
        // Slot 4's idle start would have answered Run, so finding it still in Start shows that the
        // walk ended at slot 3's fault.
        EXPECT_EQ(fresh.tasks[4].state, taskState(TaskState::Start));
    }
}

TEST_F(WorldMapFixture, TheRoutineTableHoldsEveryNumberFrom1To60AndTheCutscenesNumbersNotYetBuiltAreRefused)
{
    const WorldMapRoutineTable& table = worldMapRoutines();
    EXPECT_EQ(table[0].routine, nullptr);
    for (u8 n = 1; n <= kLastWorldMapRoutine; ++n) {
        // The dispatcher answers these three numbers itself, so their entries stay null. The
        // comparison below works both ways: a missing body fails, and so does a body under one of
        // these three.
        const bool ownAnswer = n == kIdleStartRoutine || n == kFirstSleepRoutine || n == kSecondSleepRoutine;
        EXPECT_EQ(table[n].routine == nullptr, ownAnswer) << "routine " << s32(n);
    }

    // Numbers that share one body, each with the variant it passes.
    struct Shared {
        std::vector<std::pair<u8, s32>> numbers;
    };
    const Shared shared[]{
        {{{5, 1}, {7, 2}}},            // followers on foot, start
        {{{8, 0}, {10, 1}, {12, 2}}},  // gears, start
        {{{29, 0}, {37, 0}}},          // one scene-object routine under two numbers
        {{{41, 2}, {45, 0}, {47, 1}}}, // scene-object start
        {{{42, 2}, {46, 0}, {48, 1}}}, // scene-object run
        {{{50, 1}, {51, 2}}},          // followers' set-up after a battle
        {{{52, 0}, {53, 1}, {54, 2}}}, // gears' set-up after a battle
    };
    for (const Shared& group : shared) {
        // The group's first number supplies the body that the others must match; the variant is
        // then what can set them apart.
        const TaskRoutine body = table[group.numbers.front().first].routine;
        for (const auto& [n, variant] : group.numbers) {
            EXPECT_EQ(table[n].routine, body) << "routine " << s32(n);
            EXPECT_EQ(table[n].variant, variant) << "routine " << s32(n);
        }
    }
    // The start and run routines of one task are two bodies.
    for (const auto& [start, run] : std::vector<std::pair<u8, u8>>{{1, 2},
                                                                   {3, 4},
                                                                   {5, 6},
                                                                   {8, 9},
                                                                   {10, 11},
                                                                   {13, 14},
                                                                   {15, 16},
                                                                   {17, 18},
                                                                   {19, 20},
                                                                   {21, 22},
                                                                   {23, 24},
                                                                   {25, 26},
                                                                   {41, 42}})
        EXPECT_NE(table[start].routine, table[run].routine) << s32(start) << ", " << s32(run);

    // A number without a routine must fault and hand back the state the slot already had. Slot 5
    // is put in Run so that an answer of Run shows it was not moved on. Numbers that have a
    // cutscene routine are passed over, since dispatching them would run it.
    for (s32 n = kLastWorldMapRoutine + 1; n <= kLastCutsceneRoutine; ++n) {
        if (hasCutsceneRoutine(static_cast<u8>(n)))
            continue;
        WorldMapState fresh{tables, scene};
        fresh.tasks[5].state = taskState(TaskState::Run);
        EXPECT_EQ(fresh.dispatchWorldMapTask(5, static_cast<u8>(n)), taskState(TaskState::Run));
        EXPECT_EQ(fresh.takeFault().error(), concat("the world map's task routine ", n, " (slot 5) is not built"));
    }
}

TEST_F(WorldMapFixture, AFreeRequestFaultsAndStatesPastItAreSkipped)
{
    // The walk has to get past state 7 in slot 1 without a fault to reach the request in slot 2,
    // whose message is the one expected.
    sleepIn(1, 7);
    sleepIn(2, taskState(TaskState::FreeRequest));
    state.runWorldMapTasks();
    EXPECT_EQ(state.takeFault().error(),
              "a world map task asked to free its sprite, which the program would free again every tick");
    EXPECT_EQ(state.tasks[2].state, taskState(TaskState::FreeRequest));
}

TEST_F(WorldMapFixture, TheTrailAndTheMarksAreRings)
{
    state.resetTrail({1, 2, 3, 4}, 100);
    WorldMapTask walker;
    for (s32 i = 0; i < 33; ++i) {
        walker.position = {i << 12, 0, (2 * i) << 12, 0};
        walker.facing = static_cast<s16>(i);
        state.pushTrail(walker);
    }
    // The index names the newest entry. Push i lands in entry (i + 1) mod 32, so push 31 goes to
    // entry 0 and push 32 to entry 1, over push 0.
    EXPECT_EQ(state.trailIndex, 1);
    EXPECT_EQ(state.trail[1].facing, 32);
    EXPECT_EQ(state.trail[0].facing, 31);

    for (s32 i = 0; i < 17; ++i)
        state.pushMark(static_cast<u16>(i), {(i + 10) << 12, 0, (i + 20) << 12, 0});
    // Here the index names the next entry to write, unlike the trail's. Push 16 wraps to entry 0
    // of 16 and leaves the index at 1; its position is kept in whole units, 16 + 10 and 16 + 20.
    EXPECT_EQ(state.markIndex, 1);
    EXPECT_EQ(state.marks[0].value, 16);
    EXPECT_EQ(state.marks[0].x, 26);
    EXPECT_EQ(state.marks[0].z, 36);
}

TEST_F(WorldMapFixture, TriggersFindTheFirstHoldingRecordAndFourLineRecordsAreNoPlace)
{
    scene.triggerLists[1] = std::vector<TriggerRecord>{
        {10, 10, 5, 5, 900, 1, 7, TriggerRecord::kFourLineMessage},
        {10, 10, 20, 20, 901, 2, 8, 0},
    };
    WorldMapTask walker;
    // The point (12, 15) lies in both records, with z on the first one's far edge, 10 + 5, which
    // still counts as inside. The earlier record wins, and its flag turns message 7 into a window
    // message.
    walker.position = {12 << 12, 0, 15 << 12, 0};
    state.checkTriggers(walker, 1);
    EXPECT_EQ(state.trigger.windowMessage, 7);
    EXPECT_EQ(state.trigger.nameMessage, -1);
    EXPECT_EQ(state.trigger.kind, -1);

    walker.position = {30 << 12, 0, 30 << 12, 0};
    state.checkTriggers(walker, 1);
    EXPECT_EQ(state.trigger.nameMessage, 8);
    EXPECT_EQ(state.trigger.place.placeMap, 901);
    EXPECT_EQ(state.trigger.kind, 1);
    EXPECT_EQ(state.trigger.index, 1);

    // x = 30 was the second record's far edge, so one unit more leaves both records and clears the
    // index found before.
    walker.position = {31 << 12, 0, 30 << 12, 0};
    state.checkTriggers(walker, 1);
    EXPECT_EQ(state.trigger.index, -1);
    state.checkTriggers(walker, 2);
    EXPECT_EQ(state.trigger.present, 0);
}

TEST_F(WorldMapFixture, TriggersTakeThePointInSixteenUnsignedBits)
{
    // The first record spans -10 to 10 and would hold -5 if the point were signed; the second
    // spans 90 to 110 and holds the wrapped 100.
    scene.triggerLists[0] = std::vector<TriggerRecord>{
        {-10, -10, 20, 20, 900, 1, 7, 0},
        {90, 90, 20, 20, 901, 2, 8, 0},
    };
    WorldMapTask walker;
    // 65,636 units is 100 in 16 bits; -5 is 65,531, which no record reaches.
    walker.position = {65636 << 12, 0, 100 << 12, 0};
    state.checkTriggers(walker, 0);
    EXPECT_EQ(state.trigger.index, 1);
    walker.position = {-5 * 4096, 0, -5 * 4096, 0};
    state.checkTriggers(walker, 0);
    EXPECT_EQ(state.trigger.index, -1);
    EXPECT_EQ(state.trigger.present, 0);
}

TEST_F(WorldMapFixture, BoardingAGearBringsItToTheMemberAndSetsTheTravelMode)
{
    game.setParty({0, 1, 255});
    game.setPartySlotInGear(1, 1);
    // Task 2 is the member in party slot 1 and task 5 is that member's gear. The fourth position
    // word is set to 9 to show that it is not copied: the gear ends with 0 there.
    state.tasks[2].position = {100, 200, 300, 9};
    state.tasks[2].moreWork[2] = 44;
    state.tasks[5].hidden = 1;
    state.syncPartyGear();
    EXPECT_EQ(state.tasks[5].hidden, 0);
    EXPECT_EQ(state.tasks[5].position[2], 300);
    EXPECT_EQ(state.tasks[5].position[3], 0);
    EXPECT_EQ(state.tasks[5].moreWork[2], 44);
    EXPECT_EQ(game.variable(21 + 3), 0x400);
    EXPECT_EQ(state.travelMode, static_cast<s32>(TravelMode::InGears));

    // Aboard the vehicle the travel mode stays.
    state.travelMode = 7;
    // The member is still in a gear, so without this bit the call would settle the travel mode
    // again as it did above.
    state.setGameWord(6196, 1u << 14);
    state.syncPartyGear();
    EXPECT_EQ(state.travelMode, 7);
}

} // namespace
} // namespace corvath
