/*
 * Checks the battle script machine by feeding it small hand-assembled images and reading back its
 * state, variables and faults. The fixture's load installs an image, run starts a run and steps
 * it, and more steps the same run on. The number run returns is the count of calls made, so one
 * above the limit given to it means that the run had not ended. In these programs opcode 13 adds
 * one to a variable, 1 jumps to a code offset, 0 ends a level and 34 ends the run with its pass. A
 * fault stays in the kernel, so each provoked fault needs a fresh fixture after it.
 */
#include "battle/events/ScriptInstructions.h"
#include "battle/support/ScriptFixture.h"
#include "kernel/settings/GameSettings.h"
#include "text/window/MessageWindow.h"

#include <map>

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::Code;
using testing::EntryRecord;
using testing::ScriptFixture;
using testing::scriptImage;

TEST(BattleScriptMachine, TheLoadTakesAFrameAndPreparesEveryContextAtItsFirstEntry)
{
    ScriptFixture f;
    f.image = scriptImage({{3}, {0, 4}}, Code{}.op(0).op(0).op(0).op(0).op(0));
    // A leftover value planted before the start shows that the load clears the variables: it must
    // read 0 afterwards.
    f.kernel.script.variables[9] = 5;
    f.kernel.startEventScripts(f.image, {}, 1, nullptr);
    EXPECT_EQ(f.kernel.script.variablesLive, 0);
    EXPECT_TRUE(runBattleScripts(f.kernel)) << "the image is taken a frame later";
    EXPECT_EQ(f.kernel.script.loaded, 0);
    EXPECT_FALSE(runBattleScripts(f.kernel));
    const ScriptMachineState& s = f.kernel.script;
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.variablesLive, 1);
    EXPECT_EQ(s.timersRunning, 1);
    EXPECT_EQ(s.variables[9], 0);
    // The header takes 68 bytes and each context 16 more for its entry offsets, so two contexts
    // put the code at 68 + 2 * 16 = 100.
    EXPECT_EQ(s.codeBase, 68u + 32u);
    EXPECT_EQ(s.textMode, 1);
    EXPECT_EQ(s.runOrder[1], 1);
    EXPECT_EQ(s.runOrder[2], 0xFF);
    EXPECT_EQ(s.contexts[0].levelPc[0], 3);
    EXPECT_EQ(s.contexts[1].levelPc[0], 0);
    EXPECT_EQ(s.contexts[1].levelPc[1], kFreeLevel);
    EXPECT_EQ(s.contexts[1].speaker, kNoSpeaker);
    EXPECT_EQ(s.contexts[1].awaitedEntry, 0xFF);
    EXPECT_EQ(s.run.mode, ScriptMode::Idle);
    EXPECT_EQ(s.text.cursorPhase, 4);
    EXPECT_EQ(f.stage.eventObjectsAttached, 1u);
}

TEST(BattleScriptMachine, ShortImagesAndCrowdedOnesFailTheirLoad)
{
    struct Case {
        Bytes image;
        RulesFault fault;
    };
    // Byte 64 holds the context count. This image has no entry tables at all, yet the fault is the
    // one for the count, so the count is checked before the length of the tables.
    Bytes seventeen = scriptImage({}, {});
    seventeen[64] = 17;
    // Two contexts and no code make exactly 68 + 32 bytes, so losing one byte cuts into the last
    // entry table.
    Bytes cut = scriptImage({{}, {}}, {});
    cut.pop_back();
    const Case cases[] = {
        {Bytes(67, 0), RulesFault::ScriptImagePastEnd},
        {seventeen, RulesFault::ContextOutOfRange},
        {cut, RulesFault::ScriptImagePastEnd},
    };
    for (const Case& c : cases) {
        ScriptFixture f;
        f.loadImage(c.image);
        EXPECT_EQ(f.kernel.fault, c.fault) << c.image.size();
        EXPECT_EQ(f.kernel.script.loaded, 0);
    }
}

// A count of zero is within range, so the load succeeds; the fault comes only when a run looks for
// a level and has no context to find one in.
TEST(BattleScriptMachine, NoContextsLoadsButItsFirstRunFailsAtThePassEnd)
{
    ScriptFixture f;
    f.loadImage(scriptImage({}, {}));
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.script.loaded, 1);
    EXPECT_EQ(f.run(), 1u);
    EXPECT_EQ(f.kernel.fault, RulesFault::NoActiveLevel);
}

// The top bit marks an immediate: 0x8005 gives 5. Without it the word is a byte offset into 16-bit
// variables, halved to an index: 0x0005 gives 2, 0x03FF gives 511, which is still in range, and
// 0x0405 gives 514, which is not and leaves the operand 0.
TEST(BattleScriptMachine, OperandWordsAreImmediatesOrVariables)
{
    struct Case {
        u16 word;
        u16 value;
        RulesFault fault;
    };
    for (const Case& c : {Case{0x8005, 5, RulesFault::None}, Case{0x0005, 77, RulesFault::None},
                          Case{0x03FF, 12, RulesFault::None}, Case{0x0405, 0, RulesFault::VariableOperandOutOfRange},
                          Case{0x7F00, 0, RulesFault::VariableOperandOutOfRange}}) {
        ScriptFixture f;
        f.load(Code{}.op(30).word(c.word));
        f.var(2) = 77;
        f.var(511) = 12;
        f.kernel.readScriptOperands(0, 1);
        EXPECT_EQ(f.kernel.script.operands[0], c.value) << c.word;
        EXPECT_EQ(f.kernel.fault, c.fault) << c.word;
    }
    ScriptFixture f;
    // The code ends after the operand's low byte. That byte alone is offset 6, variable 3, so the
    // operand is still filled in although the read faults.
    f.load(Code{}.op(30).byte(0x06));
    f.var(3) = 44;
    f.kernel.readScriptOperands(0, 1);
    EXPECT_EQ(f.kernel.script.operands[0], 44) << "a missing high byte leaves the low byte a variable's offset";
    EXPECT_EQ(f.kernel.fault, RulesFault::ScriptImagePastEnd);
}

// Id 16 is the first enemy and enemies begin at slot 3, so 17 gives slot 4. A party id is looked
// up by character, and one that is not found falls back to slot 0, so a result of 0 does not prove
// a match.
TEST(BattleScriptMachine, ActorIdsNameEnemiesByNumberAndThePartyByCharacter)
{
    ScriptFixture f;
    EXPECT_EQ(f.kernel.actorSlot(17), 4);
    EXPECT_EQ(f.kernel.actorSlot(16), 3);
    EXPECT_EQ(f.kernel.actorSlot(9), 1) << "party slot 1 holds character 9";
    EXPECT_EQ(f.kernel.actorSlot(5), 0) << "no one of the party";
    EXPECT_EQ(f.kernel.actorSlot(0x109), 1) << "only the low byte names";
    EXPECT_TRUE(f.kernel.checkCombatant(10));
    // Slot 10 is the last one. The failed check records the fault as well as returning false.
    EXPECT_FALSE(f.kernel.checkCombatant(11));
    EXPECT_EQ(f.kernel.fault, RulesFault::CombatantOutOfRange);
}

// Entries and jumps are byte offsets from the code's start. A count takes three bytes and a jump
// three, so in the first program context 0 loops over 0 to 5 and context 1 begins at 6; the extra
// opcode 34 in the second moves that to 7.
TEST(BattleScriptMachine, ContextsTakeTurnsOfFourStepsAndARunEndsOnlyByItsPassesCounter)
{
    ScriptFixture f;
    // Each context counts twice a slice for ever.
    f.load(Code{}.op(13).var(0).op(1).word(0).op(13).var(1).op(1).word(6), {{0}, {6}});
    // Nine calls are one pick and eight slices, four for each context. A slice of count, jump,
    // count, jump adds 2, so each variable reaches 4 * 2 = 8.
    EXPECT_EQ(f.run(9), 10u) << "a run with no instruction 34 goes on pass after pass";
    EXPECT_EQ(f.var(0), 8) << "the first call picks; each later one runs one slice of four steps";
    EXPECT_EQ(f.var(1), 8);
    // Now context 0 ends the run after the pass under way.
    f.load(Code{}.op(13).var(0).op(34).op(1).word(0).op(13).var(1).op(1).word(7), {{0}, {7}});
    // Opcode 34 does not cut its own slice short: context 0 does count, 34, jump, count and so
    // adds 2. Context 1's slice follows, which makes three calls with the pick.
    EXPECT_EQ(f.run(), 3u);
    EXPECT_EQ(f.var(0), 2);
    EXPECT_EQ(f.var(1), 2) << "the other contexts have their slices of that pass";

    // More passes than a byte counts still leave the run going.
    f.load(Code{}.op(13).var(0).op(1).word(0));
    EXPECT_EQ(f.run(600), 601u);
}

TEST(BattleScriptMachine, EntryOffsetsAreLittleEndianWords)
{
    ScriptFixture f;
    Code code;
    // The filler moves the code to 0x1234. With its bytes swapped the entry would read 0x3412, far
    // past the image's end.
    code.bytes.assign(0x1234, 0);
    f.load(code.op(13).var(0).op(1).word(0x1234), {{0x1234}});
    EXPECT_EQ(f.kernel.script.contexts[0].levelPc[0], 0x1234);
    EXPECT_FALSE(f.kernel.failed());
}

TEST(BattleScriptMachine, TheCloseStartsAfreshStepByStepAndLeavesTheMachineIdle)
{
    ScriptFixture f;
    f.load(Code{}.op(13).var(0).op(1).word(0));
    f.kernel.startScriptRun();
    ASSERT_TRUE(runBattleScripts(f.kernel));
    ASSERT_TRUE(runBattleScripts(f.kernel)) << "a run part of the way through";
    f.kernel.script.musicPlaying = 1;
    f.kernel.startScriptClose();
    std::vector<u16> sent;
    // After each call that returns true, the first word of the latest command is kept. The cap of
    // 8 stops the loop if the close never finishes.
    for (s32 call = 0; call < 8 && runBattleScripts(f.kernel); ++call)
        sent.push_back(f.ops().back().front());
    EXPECT_EQ(sent, (std::vector<u16>{11, 12, 32}));
    EXPECT_EQ(f.kernel.script.loaded, 0);
    EXPECT_EQ(f.kernel.script.run.mode, ScriptMode::Idle);

    // With nothing loaded the close is over on its first call and sends no command.
    ScriptFixture unloaded;
    unloaded.kernel.startScriptClose();
    EXPECT_FALSE(runBattleScripts(unloaded.kernel));
    EXPECT_TRUE(unloaded.ops().empty());
    EXPECT_EQ(unloaded.kernel.script.run.mode, ScriptMode::Idle);
}

TEST(BattleScriptMachine, ACodeEndAtTheImagesEndOrAContextWithNoLevelStopsTheRules)
{
    ScriptFixture f;
    // Just past the image lies what would be an opcode past the table.
    f.image = scriptImage({{0}}, Code{}.op(13).var(0));
    f.image.push_back(76);
    // The span leaves out the last byte, so 76 is in memory but not in the image. A fetch that
    // ignored the span's end would read it and report OpcodePastTable, so the fault expected below
    // tells the two apart.
    f.kernel.startEventScripts(ByteSpan(f.image).first(f.image.size() - 1), {}, 0, nullptr);
    while (runBattleScripts(f.kernel)) {
    }
    f.run();
    EXPECT_EQ(f.var(0), 1);
    EXPECT_EQ(f.kernel.fault, RulesFault::ScriptImagePastEnd) << "the next opcode would lie just past the image";

    ScriptFixture idle;
    idle.load(Code{}.op(13).var(0).op(1).word(0));
    // The load puts level 0 at entry 0, so a context with every level free has to be made by hand.
    // It is still picked, and fails when its slice looks for a level.
    idle.kernel.script.contexts[0].levelPc.fill(kFreeLevel);
    EXPECT_EQ(idle.run(), 2u) << "the first call picks the context";
    EXPECT_EQ(idle.kernel.fault, RulesFault::NoActiveLevel);
    EXPECT_EQ(idle.var(0), 0);
}

TEST(BattleScriptMachine, EndingALevelRestartsLevelZeroAtEntryOne)
{
    ScriptFixture f;
    // Level 0 counts variable 0 at offset 0 and meets opcode 0 at 3. It is not freed but goes on
    // at entry 1, offset 4, where it counts variable 1.
    f.load(Code{}.op(13).var(0).op(0).op(13).var(1).endPass(), {{0, 4}});
    EXPECT_EQ(f.run(), 3u);
    EXPECT_EQ(f.var(0), 1);
    EXPECT_EQ(f.var(1), 1);
    const BattleScriptContext& c = f.kernel.script.contexts[0];
    EXPECT_EQ(c.levelEntry[0], 1);
    EXPECT_EQ(c.levelState[0], 7);
    f.load(Code{}.op(13).var(0).op(0), {{}});
    // One of the three calls is the pick and the two slices count once each, so opcode 0 gives up
    // the rest of its slice.
    f.run(3);
    EXPECT_EQ(f.var(0), 2) << "a zero entry 1 restarts at the code's start";
}

TEST(BattleScriptMachine, AStartedEntryPreemptsItsContextAndAFullContextIsTriedAgain)
{
    ScriptFixture f;
    // Context 0 starts entry 2 of context 1 with state 5, whose level 0 loops at 12.
    const Code code = std::move(
        Code{}.op(3).byte(1).byte(0xA2).op(13).var(0).op(34).op(1).word(7).op(13).var(1).op(0).op(1).word(14));
    // 0xA2 is 101 00010 in binary: state 5 on top, entry 2 below. Entry 2 is offset 10, where
    // variable 1 is counted before the level ends at 13; entries 0 and 1 are offset 14, a jump to
    // itself.
    f.load(code, {{0}, {14, 14, 10}});
    EXPECT_EQ(f.run(), 3u);
    const ScriptMachineState& s = f.kernel.script;
    EXPECT_EQ(f.var(1), 1) << "the started level ran before level 0";
    EXPECT_EQ(s.contexts[0].awaitedEntry, 2);
    EXPECT_EQ(s.contexts[0].awaitedContext, 1);
    EXPECT_EQ(s.contexts[1].levelPc[1], kFreeLevel) << "it ended";
    EXPECT_EQ(s.contexts[1].currentEntry, 2);
    f.load(code, {{0}, {14, 14, 10}});
    // Level 0 is in use already, so taking 1 to 7 fills the context. Context 0 then stays on its
    // start instruction turn after turn, which is why variable 0 is not counted.
    for (u32 level = 1; level < 8; ++level)
        f.kernel.script.contexts[1].levelPc[level] = 14;
    EXPECT_EQ(f.run(6), 7u) << "the start waits for a free level";
    EXPECT_EQ(f.var(0), 0);
    EXPECT_EQ(f.kernel.script.contexts[0].awaitedEntry, 0xFF);
    f.kernel.script.contexts[1].levelPc[4] = kFreeLevel;
    // The waiting run is carried on, not begun again, and the start takes the one level just
    // freed.
    EXPECT_LT(f.more(), 4u);
    EXPECT_EQ(f.kernel.script.contexts[1].levelState[4], 5) << "the entry byte's top three bits";
}

TEST(BattleScriptMachine, EntryWaitsEndWhenTheEntryRunsOrHasEnded)
{
    for (const u8 opcode : {4, 5}) {
        ScriptFixture f;
        // Context 1's entry 2 counts and ends; its level 0 loops.
        f.load(Code{}.op(opcode).byte(1).byte(2).op(13).var(0).op(34).op(1).word(7).op(13).var(1).op(0).op(1).word(14),
               {{0}, {14, 14, 10}});
        // Context 0 reaches its count and opcode 34 only once the wait is over, so a wait that
        // never ended would use up run's limit.
        EXPECT_LT(f.run(), 10u) << int{opcode};
        EXPECT_EQ(f.var(0), 1);
        EXPECT_EQ(f.var(1), 1);
        // Only opcode 4 clears the awaited entry behind it; after 5 the number 2 stays in place.
        EXPECT_EQ(f.kernel.script.contexts[0].awaitedEntry, opcode == 4 ? 0xFF : 2);
    }
}

// Context 0 already awaits entry 2 of context 2 when opcode 4 asks for entry 2 of context 1. With
// the option off only the entry numbers count, so 4 takes its start as made and level 1 of context
// 1 stays empty. With it on the contexts, 2 and 1, differ, and the entry is started.
TEST(BattleScriptMachine, AWaitedStartNamesItsContextOnlyWithTheFix)
{
    for (const bool fix : {false, true}) {
        ScriptFixture f;
        f.kernel.options.waitedStartNamesActor = fix;
        // Entry 2 started in context 2 first: without the fix the wait on context 1 takes it for its own.
        f.load(Code{}.op(3).byte(2).byte(2).op(4).byte(1).byte(2).op(1).word(6).op(1).word(9),
               {{0}, {9, 9, 9}, {9, 9, 9}});
        // Four calls are the pick and one slice for each context. Started entries loop at 9, so
        // their level is still taken when it is looked at.
        f.run(4);
        EXPECT_EQ(f.kernel.script.contexts[1].levelEntry[1], fix ? 2 : 0xFF) << fix;
    }
}

TEST(BattleScriptMachine, RunMark254MovesItsContextToTheFront)
{
    ScriptFixture f;
    // Context 2 enters at 3, past the loop the others share, and marks itself there. It moves from
    // third place to first while the others keep their order.
    f.load(Code{}.op(1).word(0).op(44).byte(254).byte(0).op(1).word(3), {{0}, {0}, {3}, {0}});
    f.run(4);
    const ScriptMachineState& s = f.kernel.script;
    EXPECT_THAT(std::vector<u8>(s.runOrder.begin(), s.runOrder.begin() + 5), ::testing::ElementsAre(2, 0, 1, 3, 0xFF));
    EXPECT_EQ(s.contexts[2].runMark, 254);
    // An order filled with ones holds neither context 2 nor a closing 0xFF, so there is no place
    // to move from or to extend.
    f.kernel.script.runOrder.fill(1);
    f.kernel.moveContextFirst(2);
    EXPECT_EQ(f.kernel.fault, RulesFault::ContextOutOfRange) << "a full order has no room for it";
}

TEST(BattleScriptMachine, AfterTheEventsEndOrTheBattleIsWonEveryRunEndsAtOnce)
{
    for (const u8 opcode : {32, 55}) {
        ScriptFixture f;
        // The opcode is one byte long, so the jump at offset 1 is a jump to itself that keeps the
        // run going.
        f.load(Code{}.op(opcode).op(1).word(1));
        EXPECT_EQ(f.run(5), 6u) << "the run under way goes on";
        // The stop outlives the run that set it, so the next run ends on its first call.
        EXPECT_EQ(f.run(), 1u);
        EXPECT_EQ(f.kernel.script.stop, 1);
        EXPECT_EQ(f.kernel.endRequests.requests[opcode == 32 ? 0 : 2], 1);
        EXPECT_EQ(f.kernel.endCode, opcode == 55 ? 1 : 0);
    }
}

TEST(BattleScriptMachine, TheFramesTickWaitsDownAndTurnConfirmsIntoCodeFour)
{
    ScriptFixture f;
    f.load(Code{}.op(43).imm(2).op(43).imm(0).op(13).var(0).endPass());
    EXPECT_EQ(f.run(8), 9u);
    // An operand of 2 gives 2 * 2 = 4 frames. The calls of the run have not lowered it, as
    // tickScriptFrame does the counting.
    EXPECT_EQ(f.kernel.script.contexts[0].waitTimer, 4) << "two frames a unit";
    for (int frame = 0; frame < 4; ++frame)
        f.kernel.tickScriptFrame(false);
    EXPECT_LT(f.more(), 4u);
    EXPECT_EQ(f.var(0), 1) << "a wait of 0 ends at once";
    // A timer already below 0 is brought back to 0, not counted on to -4.
    f.kernel.script.contexts[3] = {.waitTimer = -3, .waitTimerRunning = 1};
    f.kernel.tickScriptFrame(false);
    EXPECT_EQ(f.kernel.script.contexts[3].waitTimer, 0) << "never below 0";

    EXPECT_EQ(f.kernel.input.inputCode, kNoInput) << "no message waits";
    f.kernel.tickScriptFrame(true);
    EXPECT_EQ(f.kernel.input.inputCode, 4);
}

TEST(BattleScriptMachine, AWaitingPageAdvancesByItselfWhenTheSettingSaysSo)
{
    ScriptFixture f;
    f.kernel.options.autoAdvance = static_cast<u8>(AutoAdvance::Fast);
    // A new window holds no glyphs, so only the fixed part of the delay remains: 59 ticks do
    // nothing and the 60th enters code 4, although no tick reports a confirm.
    f.kernel.script.window = std::make_unique<MessageWindow>(16, 2);
    f.kernel.script.window->flags.set(MessageWindowFlag::Waiting);
    f.kernel.script.text.typing = 1;
    f.kernel.script.confirmWait = 1;
    f.kernel.input.inputCode = kNoInput;
    for (int frame = 1; frame < 60; ++frame)
        f.kernel.tickScriptFrame(false);
    EXPECT_EQ(f.kernel.input.inputCode, kNoInput);
    f.kernel.tickScriptFrame(false);
    EXPECT_EQ(f.kernel.input.inputCode, 4) << "60 frames and none for each glyph";
}

TEST(BattleScriptMachine, AnOpcodePastTheTableStopsTheRulesWithTheirFault24)
{
    ScriptFixture f;
    f.load(Code{}.op(76));
    EXPECT_EQ(f.run(), 2u);
    EXPECT_EQ(f.kernel.fault, RulesFault::OpcodePastTable);
    EXPECT_EQ(rulesFaultSentence(f.kernel.fault), "the battle's rules stopped (their fault 24)");
    EXPECT_FALSE(runBattleScripts(f.kernel)) << "and stays stopped";
    EXPECT_EQ(f.kernel.script.contexts[0].levelPc[0], 0) << "the pc stays on the instruction";
    ScriptFixture past;
    // The jump itself succeeds; the next fetch, in the same slice, finds offset 200 outside the
    // image.
    past.load(Code{}.op(1).word(200));
    EXPECT_EQ(past.run(), 2u);
    EXPECT_EQ(past.kernel.fault, RulesFault::ScriptImagePastEnd) << "a pc past the image";
}

TEST(BattleScriptMachine, TheInstructionTableHoldsEveryOpcodeWithItsLength)
{
    const auto& table = scriptInstructions();
    // Lengths include the opcode byte: 44 with its two operand bytes is 3. Opcodes 0 and 1 have
    // length 0 and place the pc themselves.
    const std::map<u8, u8> lengths{{0, 0},  {1, 0},   {2, 8},  {6, 6},  {18, 5}, {21, 5}, {24, 4},
                                   {25, 5}, {26, 11}, {27, 2}, {35, 7}, {38, 9}, {40, 6}, {44, 3},
                                   {57, 1}, {62, 9},  {69, 9}, {70, 7}, {72, 5}, {75, 3}};
    for (const auto& [opcode, length] : lengths)
        EXPECT_EQ(table[opcode].length, length) << table[opcode].name;
    EXPECT_EQ(table[16].handler, table[11].handler) << "two opcodes, one instruction";
    EXPECT_EQ(table[52].handler, table[50].handler);
}

} // namespace
} // namespace corvath
