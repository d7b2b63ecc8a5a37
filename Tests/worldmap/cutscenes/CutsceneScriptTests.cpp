/*
 * Runs small cutscene scripts, written as lists of 16-bit words, through the world map's task
 * dispatcher and checks their effects, their waits and the faults that stop them. A script is
 * placed in the program tables and a task started on it; each tick then carries out instructions
 * until a wait, the script's end or a fault yields. The position in the script is kept in the task
 * between ticks, while the emitters, the fade, the sound and the fault live in the shared state.
 * Since that state outlives a script, tests that load several in a row depend on what the previous
 * one left, or reset it themselves.
 */
#include "CutsceneFixture.h"
#include "RecordedSound.h"
#include "Support/Results.h"
#include "worldmap/cutscenes/CutsceneScene.h"
#include "worldmap/cutscenes/CutsceneScript.h"
#include "worldmap/scene/ParticleEmitters.h"

#include <random>

namespace corvath {
namespace {

constexpr s32 kScriptSlot = 1;

// Player control and the exit code start out nonzero so that the end operation, which clears them
// both, has a visible effect.
struct CutsceneScript : test::CutsceneFixture {
    CutsceneScript()
    {
        state.playerControl = 1;
        state.exitCode = 5;
    }

    /// The script task of scene 17 (or 18's, with the second script) in slot 1, started.
    void load(std::vector<u16> words, u8 start = kFirstScriptStart)
    {
        (start == kSecondScriptStart ? tables.cutscenes.scripts.second : tables.cutscenes.scripts.first) = words;
        // A fresh task puts the script position back to 0, so a second load in the same test does
        // not continue where the first script stopped.
        state.tasks[kScriptSlot] = {};
        state.tasks[kScriptSlot].startRoutine = start;
        state.tasks[kScriptSlot].runRoutine = kScriptRoutine;
        // The start routine has to be dispatched before the first tick, and it must answer Run
        // even for an empty script: running out of instructions is reported by the tick.
        EXPECT_EQ(state.dispatchWorldMapTask(kScriptSlot, start), taskState(TaskState::Run));
    }

    // Dispatches the run routine directly, without the other slots. The answer is the task's next
    // state, and 0 means that the script was stopped.
    u16 tick() { return state.dispatchWorldMapTask(kScriptSlot, kScriptRoutine); }

    // The position counts bytes, two for each word, and not instructions.
    s32 position() const { return state.tasks[kScriptSlot].moreWork[0]; }

    /// Eight emitters of group 0, not running.
    void giveEmitterGroup() { state.emitters.emitters.assign(8, Emitter{}); }
};

TEST_F(CutsceneScript, EachOperationDoesWhatItsTableSays)
{
    giveEmitterGroup();
    // Every operation once, ending on an endless wait so that the tick stops.
    load({3,   10,  static_cast<u16>(-2),
          30, // the cutscene point in whole units
          4,   100, 20,
          300,    // names a place
          5,   0, // starts group 0 there
          2,   7,   9,
          0, // signals slot 7 with 9
          2,   7,   11,
          0, // slot 7 has a signal pending: this one is lost
          8,   64,  10,
          0,      // song volume, no sound object
          9,   5, // an effect, no sound object
          10,  5,   6,
          7, // an effect's fade, no sound object
          11,  3,   12,
          0,        // the fade's mode and step
          1,   0}); // waits for ever
    EXPECT_EQ(tick(), taskState(TaskState::Run));
    EXPECT_OK(state.takeFault());
    EXPECT_EQ(state.startPosition[0], 10 * 4096);
    EXPECT_EQ(state.startPosition[1], -2 * 4096);
    EXPECT_EQ(state.startPosition[2], 30 * 4096);
    for (const Emitter& emitter : state.emitters.emitters) {
        EXPECT_TRUE(emitterFlags(emitter) & emitter_flags::kRunning);
        EXPECT_EQ(emitter.place[0], 100);
        EXPECT_EQ(emitter.place[2], 300);
    }
    // The first signal, 9, is still there: a pending signal is not overwritten, so the 11 is
    // dropped without a fault.
    EXPECT_EQ(state.tasks[7].signal, 9);
    EXPECT_EQ(state.fade.mode, 3);
    EXPECT_EQ(state.fade.step, 12);
    // The nine instructions before the wait take 32 words, so the position is 64. The endless wait
    // does not move past itself.
    EXPECT_EQ(position(), 2 * (4 + 4 + 2 + 4 + 4 + 4 + 2 + 4 + 4));

    // The emitters are still running from the first script, which gives operation 6 something to
    // stop. Operations 6 and 7 take two words each, so the end stands at byte 8.
    load({6, 0, 7, 0, 0, 0});
    EXPECT_EQ(tick(), taskState(TaskState::Run));
    for (const Emitter& emitter : state.emitters.emitters)
        EXPECT_FALSE(emitterFlags(emitter) & emitter_flags::kRunning);
    // The end clears player control and the exit code and stays on its instruction.
    EXPECT_EQ(state.playerControl, 0);
    EXPECT_EQ(state.exitCode, 0);
    EXPECT_EQ(position(), 8);
    // Set again to show that the end is carried out anew on each tick, as the position never
    // leaves it.
    state.playerControl = 1;
    EXPECT_EQ(tick(), taskState(TaskState::Run));
    EXPECT_EQ(state.playerControl, 0);
    EXPECT_EQ(position(), 8);
}

TEST_F(CutsceneScript, TheSoundOperationsPassTheirOperandsToTheSound)
{
    // Each script ends on an endless wait, so a single tick plays its sounds, in the last case
    // three of them in order. Operands are read as signed: the word 65535 reaches the sound as -1.
    test::RecordedSound sound;
    state.sound = &sound;
    const struct {
        std::vector<u16> words;
        std::vector<std::string> calls;
    } cases[]{
        {{8, 64, 10, 0, 1, 0}, {"song volume 64 over 10"}},
        {{8, static_cast<u16>(-1), 0, 0, 1, 0}, {"song volume -1 over 0"}},
        {{9, 5, 1, 0}, {"effect 5"}},
        {{10, 5, 6, 7, 1, 0}, {"effect 5 to 6 over 7"}},
        {{10, 3, 127, static_cast<u16>(-4), 1, 0}, {"effect 3 to 127 over -4"}},
        {{9, 2, 8, 0, 30, 0, 10, 2, 0, 0, 1, 0}, {"effect 2", "song volume 0 over 30", "effect 2 to 0 over 0"}},
    };
    for (const auto& [words, calls] : cases) {
        load(words);
        EXPECT_EQ(tick(), taskState(TaskState::Run));
        EXPECT_OK(state.takeFault());
        // Taking the calls also has to empty the record, or the next case would see the sounds of
        // this one.
        EXPECT_EQ(sound.take(), calls) << calls.front();
    }
}

TEST_F(CutsceneScript, OperationSevenClearsTheLiveParticlesOfItsGroupAndLeavesTheRest)
{
    state.emitters.emitters.assign(3 * kEmittersPerGroup, Emitter{});
    startEmitterGroup(state.emitters, 1, EmitterPlace{}, std::nullopt);
    // Particles of groups 0, 1 and 2 in turn, all alive, and one free slot named for group 1.
    for (s32 i = 0; i < 9; ++i) {
        Particle& particle = state.emitters.particles[i];
        // The remainder of i picks the group and the quotient the emitter within it: particle 4
        // belongs to group 1, emitter kEmittersPerGroup + 1.
        particle.emitter = static_cast<s16>((i % 3) * kEmittersPerGroup + i / 3);
        particle.life = 40;
        particle.shape = 1;
    }
    // This slot has life left and an emitter of group 1, but no shape. It is the shape that tells
    // a live particle from a free slot, so operation 7 has to leave it alone.
    state.emitters.particles[9].emitter = kEmittersPerGroup;
    state.emitters.particles[9].life = 40;

    load({7, 1, 1, 0});
    EXPECT_EQ(tick(), taskState(TaskState::Run));
    EXPECT_OK(state.takeFault());
    for (s32 i = 0; i < 9; ++i)
        EXPECT_EQ(state.emitters.particles[i].life, i % 3 == 1 ? 0 : 40) << "particle " << i;
    EXPECT_EQ(state.emitters.particles[9].life, 40) << "a free slot is not a live particle";
    // The group's emitters keep running: only what they have thrown is gone.
    for (s32 i = 0; i < 3 * kEmittersPerGroup; ++i)
        EXPECT_EQ(bool(emitterFlags(state.emitters.emitters[i]) & emitter_flags::kRunning), i / kEmittersPerGroup == 1)
            << "emitter " << i;
    // Operation 7 takes two words, so the script now stands on the wait at byte 4.
    EXPECT_EQ(position(), 4);
}

TEST_F(CutsceneScript, AWaitOfThreeYieldsThreeTicksAndZeroWaitsForEverAndANegativeWaitOnce)
{
    // The fade instruction after the wait shows when the script moves on: ticks 1 to 3 yield at
    // the wait, and the fourth reaches the fade and sets mode 1.
    load({1, 3, 11, 1, 4, 0, 0, 0});
    for (s32 t = 1; t <= 3; ++t) {
        tick();
        EXPECT_EQ(state.fade.mode, 0) << "tick " << t;
    }
    tick();
    EXPECT_EQ(state.fade.mode, 1);

    load({1, 0, 11, 1, 4, 0, 0, 0});
    // Loading resets the task but not the fade, and the script before this one left mode 1.
    state.fade.mode = 0;
    for (s32 t = 0; t < 50; ++t)
        tick();
    EXPECT_EQ(state.fade.mode, 0);
    EXPECT_EQ(position(), 0);

    // A count below zero still yields once, so the fade comes on the second tick whatever the size
    // of the number.
    load({1, static_cast<u16>(-2), 11, 1, 4, 0, 0, 0});
    tick();
    EXPECT_EQ(state.fade.mode, 0);
    tick();
    EXPECT_EQ(state.fade.mode, 1);
}

TEST_F(CutsceneScript, FaultsStopTheTaskWithTheirSentences)
{
    giveEmitterGroup();
    // Operation 11 takes four words, so three of them end inside an instruction, whereas {9, 1} is
    // a complete instruction with nothing after it. Signals accept slots 0 to 63, so 64 and -1 are
    // the nearest values on either side.
    const struct {
        std::vector<u16> words;
        std::string sentence;
    } cases[]{
        {{5, 3, 0, 0}, "a world map cutscene's script starts effect 3 at a place it has not named"},
        // The place is forgotten when the tick ends at the wait.
        {{4, 1, 2, 3, 1, 1, 5, 0, 0, 0}, "a world map cutscene's script starts effect 0 at a place it has not named"},
        {{11, 1, 2}, "a world map cutscene's script ends inside an instruction"},
        {{12, 0, 0, 0}, "a world map cutscene's script has operation 12, which the program lacks"},
        {{9, 1}, "a world map cutscene's script ran out of its instructions"},
        {{}, "a world map cutscene's script ran out of its instructions"},
        // The game posts past its 64 slots; the script is stopped instead.
        {{2, 64, 1, 0, 0, 0}, "a world map cutscene's script signals task slot 64, which is none of the 64"},
        {{2, static_cast<u16>(-1), 1, 0, 0, 0},
         "a world map cutscene's script signals task slot -1, which is none of the 64"},
    };
    for (const auto& [words, sentence] : cases) {
        load(words);
        u16 answer = 1;
        // The case that forgets its place needs a second tick, since its first one ends at the
        // wait. The answer starts nonzero so that the loop is entered.
        for (s32 t = 0; t < 3 && answer != 0; ++t)
            answer = tick();
        EXPECT_EQ(answer, 0) << sentence;
        EXPECT_EQ(state.takeFault().error(), sentence);
        state.fault.reset();
    }

    load({0, 0});
    // Byte 3 lies within the four bytes of this script but not at the start of a word. It is
    // treated like a position past the end.
    state.tasks[kScriptSlot].moreWork[0] = 3;
    EXPECT_EQ(tick(), 0);
    EXPECT_EQ(state.takeFault().error(), "a world map cutscene's script ran out of its instructions");
}

TEST_F(CutsceneScript, TheSecondScriptsStartRunsTheSecondScriptAndEveryOtherTheFirst)
{
    tables.cutscenes.scripts.first = {11, 1, 0, 0, 1, 0};
    tables.cutscenes.scripts.second = {11, 2, 0, 0, 1, 0};
    // The second script is spawned first, into slot 0, so slot order and script order differ. Both
    // tasks share the same run routine, which leaves the start number to decide the script.
    state.spawnWorldMapTask(kSecondScriptStart, kScriptRoutine);
    state.spawnWorldMapTask(kFirstScriptStart, kScriptRoutine);
    // This pass is spent on the start routines. Each script sets its fade once and then waits for
    // ever, so putting one task to sleep at a time shows which script the other one plays.
    state.runWorldMapTasks();
    state.tasks[1].state = taskState(TaskState::Sleep);
    state.runWorldMapTasks();
    EXPECT_EQ(state.fade.mode, 2);
    state.tasks[0].state = taskState(TaskState::Sleep);
    state.tasks[1].state = taskState(TaskState::Run);
    state.runWorldMapTasks();
    EXPECT_EQ(state.fade.mode, 1);
}

TEST_F(CutsceneScript, SeededRandomScriptsStopWithASentenceOrPlayOn)
{
    giveEmitterGroup();
    // The fixed seed and the plain remainders give the same scripts on every run, so a failure can
    // be repeated.
    std::mt19937 random(44);
    s32 stopped = 0;
    for (s32 n = 0; n < 400; ++n) {
        std::vector<u16> words(random() % 40);
        // About a third of the words are drawn from 0 to 13, which favours operation numbers and
        // includes some that do not exist. The others range from -10 to 69 and so reach past both
        // ends of the 64 task slots.
        for (u16& word : words)
            word = random() % 3 == 0 ? static_cast<u16>(random() % 14) : static_cast<u16>(random() % 80 - 10);
        load(words, n % 2 ? kFirstScriptStart : kSecondScriptStart);
        // A fault left by the previous script would end the loop below before its first tick.
        state.fault.reset();
        for (s32 t = 0; t < 30 && !state.faulted(); ++t)
            state.runWorldMapTasks();
        if (state.faulted()) {
            ++stopped;
            EXPECT_FALSE(state.fault->empty());
        }
        // Clears every slot, so that signals posted by one script cannot be pending when the next
        // one runs.
        state.tasks = {};
    }
    // Guards the test itself: if every script stopped, or none did, the random words would cover
    // just one of the two outcomes.
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 400);
}

} // namespace
} // namespace corvath
