/*
 * Runs short field scripts in a Scene and checks what they leave in the variables, the timer and
 * the actors' threads. Tests that plant values call begin() first, write into the state, then call
 * runScripts(); the others call run() instead and use step() for later frames. Scripts report
 * through var[400] and the words after it, which results() hands back in that order.
 */
#include "Scene.h"
#include "field/state/FieldTimer.h"

namespace corvath::test {

using testing::ElementsAre;

TEST(VariableInstructions, ComputeInSixteenBits)
{
    // Values wrap at 16 bits: 300 * -300 = -90000, which is 0xA070 in the low word. Signed
    // division rounds towards zero, so -7 / 2 gives -3 (0xFFFD), while the unsigned 65529 / 2
    // gives 0x7FFC. Bit numbers and shift counts are taken modulo 32, not 16: bit 33 is bit 1, but
    // bit 20 falls outside the word and changes nothing.
    const struct {
        const char* instruction;
        u16 before, after;
        bool isUnsigned = false;
    } cases[] = {
        {"AddVar $ #2", 0xFFFF, 1},
        {"SubVar $ #2", 1, 0xFFFF},
        {"MulVar $ #-300", 300, 0xA070},
        {"DivVar $ #2", 0xFFF9, 0xFFFD},
        {"DivVar $ #2", 0xFFF9, 0x7FFC, true},
        {"DivVar $ #0", 77, 77},
        {"DivVar $ #-1", 0x8000, 0x8000},
        {"AndVar $ #6", 3, 2},
        {"OrVar $ #6", 3, 7},
        {"XorVar $ #6", 3, 5},
        {"SetVarBit $ #20", 0, 0},
        {"SetVarBit $ #33", 0, 2},
        {"ClearVarBit $ #15", 0xFFFF, 0x7FFF},
        {"ShiftLeftVar $ #16", 1, 0},
        {"ShiftLeftVar $ #34", 1, 4},
        {"ShiftRightVar $ #1", 0xFFFC, 0xFFFE},
        {"ShiftRightVar $ #1", 0xFFFC, 0x7FFE, true},
        {"IncVar $", 0xFFFF, 0},
        {"DecVar $", 0, 0xFFFF},
        {"SetVarTrue $", 9, 1},
        {"SetVarFalse $", 9, 0},
        {"RandomUpTo $ #0", 9, 0},
    };
    for (const auto& [instruction, before, after, isUnsigned] : cases) {
        std::string line = instruction;
        // The replacement is made in `line` itself, so the failure message below shows the
        // instruction as it was run.
        Scene scene(line.replace(line.find('$'), 1, "var[400]"), isUnsigned ? "unsigned 400" : "");
        ASSERT_OK(scene.begin());
        scene.variable(0x400) = before;
        ASSERT_OK(scene.runScripts());
        EXPECT_EQ(scene.variable(0x400), after) << line;
    }
}

TEST(VariableInstructions, ReadTablesDrawNumbersAndShareFlags)
{
    // The byte at 1 + 0 is 0x16 and the word at 0 + 2 is 0x8000; the swap then puts the word in
    // var[404] and the byte in var[406]. The 7 in var[40A] shows that the jump to `clear` was not
    // taken, so flag 0x4081 reads as set through its other number.
    Scene scene(R"(
        Random var[400]
        RandomUpTo var[402] #99
        ReadScriptByte 1 var[404] #0
        ReadScriptWord 0 var[406] #2 0
        SwapVars var[404] var[406]
        SetFlag 0x4091      ; bit 1 of var[408], as flag 0x4081 is
        SetFlag 0x4082
        ClearFlag 0x4092
        IfFlag 0x4081 clear
        SetAcc #7
        StoreAcc var[40A]
        clear:)");
    ASSERT_OK(scene.begin());
    u32 seed = 1;
    scene.state().links.randomSeed = &seed;
    ASSERT_OK(scene.runScripts());
    // The classic generator gives 16838 and 5758 from a seed of 1; the bytecode opens with End, SetPartyCharacter #0.
    EXPECT_THAT(scene.results(6), ElementsAre(16838, 5758 * 100 / 32768, wrap16(0x8000), 0x16, 2, 7));
}

TEST(FieldTimer, MovesOnEvery31stStep)
{
    // The first operand goes to the clock's high byte and the second to its low byte. Counting up,
    // the low byte reaches 60 (0x3C) before it carries to 0x0100; counting down, 0x0100 is
    // followed by 59 (0x003B), and zero stays zero.
    const struct {
        const char* lines;
        std::array<u16, 3> clocks;
    } cases[] = {
        {"TimerSet #0 #58\nTimerStart 0", {0x003B, 0x003C, 0x0100}},
        {"TimerSet #1 #1\nTimerStart 4", {0x0100, 0x003B, 0x003A}},
        {"TimerSet #0 #1\nTimerStart 4", {0, 0, 0}},
        {"TimerSet #2 #3\nTimerStart 0\nTimerStop", {0x0203, 0x0203, 0x0203}},
    };
    for (const auto& [lines, clocks] : cases) {
        Scene scene(lines);
        ASSERT_OK(scene.run());
        // A reference, so that it shows the running clock; `before` below is a copy to compare it
        // with.
        const u16& clock = scene.state().variables[FieldVariable::Timer];
        for (const u16 expected : clocks) {
            const u16 before = clock;
            ASSERT_OK(scene.step(30));
            EXPECT_EQ(clock, before) << lines;
            stepFieldTimer(scene.state());
            EXPECT_EQ(clock, expected) << lines;
        }
    }
}

// Script 5 makes var[400] a progress mark: 0 before it starts, 1 during its wait, 2 once it is
// through.
const std::string kHelper = R"(
actor 3 script 0:
    SetModel #0
    End
actor 3 script 5:
    IncVar var[400]
    Wait #5
    IncVar var[400]
    End
)";

TEST(ThreadInstructions, WaitForAsMuchAsTheyAreToldTo)
{
    const std::pair<std::string, s16> cases[] = {
        {"StartScript", 0}, {"StartScriptWaitStart", 1}, {"StartScriptWaitEnd", 2}};
    for (const auto& [instruction, seen] : cases) {
        // The first start takes thread 0, which the helper counts as having run already.
        Scene scene("StartScript actor3 script6@6\n" + instruction + " actor3 script5@2\nSetVar var[402] var[400]",
                    kHelper + "actor 3 script 6:\nHang", {.places = {{3, {0, 0, 300}}}});
        ASSERT_OK(scene.run());
        EXPECT_TRUE(scene.ended());
        EXPECT_EQ(scene.results(2)[1], seen) << instruction;
        // Ten steps outlast the helper's Wait #5, so its thread is free again even where the
        // starter did not wait.
        ASSERT_OK(scene.step(10));
        EXPECT_TRUE(scene.actor(3).threads[1].isFree()) << instruction;
    }
}

TEST(ThreadInstructions, AWaitForTheEndOfAScriptThatBeginsAtOnceLastsUntilItsEnd)
{
    // The helper is idle, so its new thread runs in the frame it is started.
    Scene scene("StartScriptWaitEnd actor3 script5@2\nSetVar var[402] var[400]", kHelper,
                {.places = {{3, {0, 0, 300}}}});
    ASSERT_OK(scene.run());
    EXPECT_TRUE(scene.ended());
    EXPECT_EQ(scene.results(2)[1], 2);
}

TEST(ThreadInstructions, StartNothingTwiceAndWaitForAFreeThread)
{
    Scene scene("StartScript actor3 script5@2\nStartScriptWaitEnd actor3 script5@2\nStartScript party2 script5@2",
                kHelper);
    ASSERT_OK(scene.begin());
    // A paused actor does not run its threads, so script 5 stays in its slot once started. With
    // all slots taken, the first start has to wait. When slot 6 is freed, the caller gets to its
    // end in one frame, which shows that neither the repeated start nor the one for party2 holds
    // it up.
    scene.actor(3).flags.set(ActorFlag::Paused);
    for (ThreadSlot& thread : scene.actor(3).threads)
        thread.priority = 5;
    ASSERT_OK(scene.runScripts());
    EXPECT_FALSE(scene.ended());

    scene.actor(3).threads[6].end();
    ASSERT_OK(scene.runScripts(1));
    EXPECT_TRUE(scene.ended());
    EXPECT_EQ(scene.actor(3).threads[6].entry, 5);
    EXPECT_EQ(scene.actor(3).threads[6].priority, 2);
}

TEST(ThreadInstructions, RestartTheLoop)
{
    for (const char* ending : {"EndAndRestartLoop", "ResetThreads"}) {
        // Script 1 counts once and then hangs, so a second count can come only from the loop being
        // started anew.
        Scene scene(ending, "actor 2 script 1:\nIncVar var[400]\nHang");
        ASSERT_OK(scene.run());
        EXPECT_EQ(scene.variable(0x400), 1);
        ASSERT_OK(scene.step(3));
        EXPECT_EQ(scene.variable(0x400), 2) << ending;
    }
}

} // namespace corvath::test
