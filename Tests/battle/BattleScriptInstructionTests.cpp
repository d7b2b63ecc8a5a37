/*
 * Checks battle-script instructions by writing small scripts with Code, loading them into a
 * fixture and comparing variables, faults and recorded operations with expected numbers.
 * Instructions that finish at once go through runOne or run. Messages and stage shows are stepped
 * with runBattleScripts or more, and between calls the test plays the HUD, the player or the stage
 * by setting frameReady, inputCode or showRunning. An increment of variable 0 often follows the
 * tested instruction, so its value tells whether the script got past it. Message tests use
 * MessageFixture, whose typeAll needs a window to exist already.
 */
#include "battle/support/ScriptFixture.h"
#include "text/TextContext.h"
#include "text/tables/MessageTable.h"
#include "text/window/MessageWindow.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::Code;
using ::testing::ElementsAre;
using testing::ScriptFixture;
using Ops = std::vector<std::vector<u16>>;

/// Runs one instruction in a run that ends after it.
void runOne(ScriptFixture& f, Code code)
{
    // Some tests call this twice on one fixture, so the second script meets the kernel as the
    // first one left it. A faulting script therefore comes last on its fixture.
    f.load(code.endPass());
    f.run();
}

// Every case runs on a fresh fixture with variables 1 and 2 preset, and the result is read back
// from variable 1, the destination.
TEST(BattleScriptInstructions, TheVariablesArithmeticWrapsAtSixteenBits)
{
    struct Case {
        const char* name;
        Code code;
        s16 first, second;
        s16 result;
    };
    // Bit 0x40 of the flag byte makes the second operand an immediate and bit 0x80 the first; a
    // clear bit reads the operand from a variable. The builder's calls chain on a temporary, so
    // std::move hands its content to the returned Code.
    const auto flagged = [](u8 op, u16 b, u8 flags) { return std::move(Code{}.op(op).var(1).word(b).byte(flags)); };
    const auto ofVariable = [](u8 op) { return std::move(Code{}.op(op).var(1).var(2).byte(0)); };
    // Some results need working out. With 0xC0 the add reads its first word as a number: var(1) is
    // written as the word 2, so 2 + 5 = 7 and the preset 100 plays no part, though variable 1
    // still receives the sum. A shift by 33 counts as 1, while 16 stays 16 and pushes the single
    // bit out of the low half. 300 x 300 = 90000 keeps 90000 - 65536 = 24464. Division sees -1 as
    // 65535, so half of it is 32767, and dividing by 0 yields 0xFFFF, read back as -1.
    const Case cases[] = {
        {"set", flagged(6, 0x1234, 0x40), 9, 0, 0x1234},
        {"set from a variable", ofVariable(6), 9, 77, 77},
        {"setOne", std::move(Code{}.op(7).var(1)), 9, 0, 1},
        {"setZero", std::move(Code{}.op(8).var(1)), 9, 0, 0},
        {"add wraps", flagged(9, 1, 0x40), 0x7FFF, 0, -32768},
        {"add an immediate first word", std::move(Code{}.op(9).var(1).word(5).byte(0xC0)), 100, 0, 2 + 5},
        {"subtract", ofVariable(10), 5, 7, -2},
        {"orBits", ofVariable(11), 0x0F0, 0x00F, 0x0FF},
        {"clearBits", ofVariable(12), 0x0FF, 0x00F, 0x0F0},
        {"increment wraps", std::move(Code{}.op(13).var(1)), -1, 0, 0},
        {"decrement", std::move(Code{}.op(14).var(1)), 0, 0, -1},
        {"andBits", ofVariable(15), 0x0FF, 0x03C, 0x03C},
        {"orBits again", ofVariable(16), 0x100, 0x001, 0x101},
        {"xorBits", ofVariable(17), 0x0FF, 0x0F0, 0x00F},
        {"shiftLeft counts modulo 32", std::move(Code{}.op(18).var(1).var(2)), 1, 33, 2},
        {"shiftLeft past 16", std::move(Code{}.op(18).var(1).var(2)), 1, 16, 0},
        {"shiftRight fills with zeros", std::move(Code{}.op(19).var(1).var(2)), -32768, 15, 1},
        {"multiply keeps 16 bits", ofVariable(22), 300, 300, static_cast<s16>(90000 & 0xFFFF)},
        {"divide unsigned", ofVariable(23), -1, 2, 32767},
        {"divide by 0", ofVariable(23), 5, 0, -1},
    };
    for (const Case& c : cases) {
        ScriptFixture f;
        // endPass appends to the object it is called on, so the const case is copied first.
        f.load(Code(c.code).endPass());
        f.var(1) = c.first;
        f.var(2) = c.second;
        f.run();
        EXPECT_FALSE(f.kernel.failed()) << c.name;
        EXPECT_EQ(f.var(1), c.result) << c.name;
    }
    ScriptFixture f;
    // Even with both operands flagged as immediates, the first word is still checked as a
    // destination, and 0x0402 names no variable.
    runOne(f, std::move(Code{}.op(6).word(0x0402).word(1).byte(0xC0)));
    EXPECT_EQ(f.kernel.fault, RulesFault::VariableOperandOutOfRange) << "the destination must be a variable";
}

TEST(BattleScriptInstructions, RandomNumbersStepTheBattlesSeed)
{
    // Seed 1 steps to 1103527590, whose bits 16 to 30 are 16838; the next draws are 5758 and 10113.
    ScriptFixture f;
    // Opcode 20 stores a whole draw; opcode 21 takes a bound before its destination and stores the
    // draw modulo bound + 1, so 5758 with bound 9 gives 8. Bound 0 leaves the seed alone, which is
    // why variable 4 receives the third number of the sequence and not the fourth.
    f.load(Code{}.op(20).var(1).op(21).word(9).var(2).op(21).word(0).var(3).op(21).word(0xFFFF).var(4).endPass());
    // A value other than 0 beforehand proves that the bound of 0 still writes its result.
    f.var(3) = 8;
    f.run();
    EXPECT_EQ(f.var(1), 16838);
    EXPECT_EQ(f.var(2), 5758 % 10);
    EXPECT_EQ(f.var(3), 0) << "below 1 draws nothing";
    EXPECT_EQ(f.var(4), 10113) << "a whole draw";
}

// The jump target 11 is a byte offset. The test instruction takes 1 + 2 + 2 + 1 + 2 = 8 bytes and
// the increment after it 3 more, so offset 11 is the end of the pass. Changing either
// instruction's length means changing this number too.
TEST(BattleScriptInstructions, TestOrJumpContinuesWhenItsTestHolds)
{
    struct Case {
        u8 test;
        u16 a, b;
        bool holds;
    };
    // The low bits of the flag byte choose the test. 0xFFFF against 1 fails test 2 and passes test
    // 3, so both compare signed, as -1. Test 6 needs a common bit: 6 and 1 share none, 6 and 2
    // share one. Test 9 asks whether bit b of a is set and test 10 whether it is clear; 8 has bit
    // 3, and a bit number of 16 counts as clear even in 0xFFFF. Tests 11 and 15 do not hold for
    // the values given.
    const Case cases[] = {
        {0, 3, 3, true},        {0, 3, 4, false},     {1, 3, 4, true},   {7, 3, 3, false},  {2, 0xFFFF, 1, false},
        {2, 2, 1, true},        {3, 0xFFFF, 1, true}, {4, 1, 1, true},   {5, 2, 1, false},  {6, 6, 1, false},
        {6, 6, 2, true},        {8, 0, 0, false},     {8, 0, 1, true},   {9, 8, 3, true},   {9, 0xFFFF, 16, false},
        {10, 0xFFFF, 16, true}, {10, 8, 3, false},    {11, 1, 1, false}, {15, 0, 0, false},
    };
    for (const Case& c : cases) {
        ScriptFixture f;
        // Past the test, variable 0 counts; the jump goes over it.
        f.load(Code{}.op(2).word(c.a).word(c.b).byte(static_cast<u8>(0xC0 | c.test)).word(11).op(13).var(0).endPass());
        f.run();
        EXPECT_EQ(f.var(0), c.holds ? 1 : 0) << int{c.test} << ": " << c.a << ", " << c.b;
        // Both operands stay readable in the script state after the run, whether the jump was
        // taken or not.
        EXPECT_EQ(f.kernel.script.operands[0], c.a);
        EXPECT_EQ(f.kernel.script.operands[1], c.b);
    }
    ScriptFixture f;
    // 0x44 is test 4 with only B immediate, so A comes from variable 4, set below.
    f.load(Code{}.op(2).var(4).word(5).byte(0x44).word(11).op(13).var(0).endPass());
    f.var(4) = 5;
    f.run();
    EXPECT_EQ(f.var(0), 1) << "A from a variable: 5 at least 5";
    // With 0x40 the first word must name a variable, and 0x0500 does not.
    runOne(f, std::move(Code{}.op(2).word(0x0500).word(5).byte(0x40).word(11)));
    EXPECT_EQ(f.kernel.fault, RulesFault::VariableOperandOutOfRange);

    ScriptFixture cut;
    // The increment fills offsets 0 to 2, so the jump stands at 3, and the image ends after one
    // byte of its target. The operand is read before the pc moves, which leaves the pc at the
    // faulting instruction.
    cut.load(Code{}.op(13).var(0).op(1).byte(0x01));
    cut.run();
    EXPECT_EQ(cut.kernel.fault, RulesFault::ScriptImagePastEnd) << "the jump's target runs past the image";
    EXPECT_EQ(cut.kernel.script.contexts[0].levelPc[0], 3) << "and the pc stays on the jump";
    ScriptFixture unmarked;
    // Opcode 44 stands last in the image, so its operand lies past the end; the mark keeps its
    // 0xFF.
    unmarked.load(Code{}.op(44));
    unmarked.run();
    EXPECT_EQ(unmarked.kernel.fault, RulesFault::ScriptImagePastEnd);
    EXPECT_EQ(unmarked.kernel.script.contexts[0].runMark, 0xFF) << "a mark past the image is not stored";
}

/// A table of two lines and one that has no text.
Bytes eventMessages()
{
    // Indexes matter to the tests: 0 and 1 have text, 2 is an entry without text and 3 lies past
    // the table.
    const std::vector<MessageEntry> entries{*makeMessageEntry("Hold the line."), *makeMessageEntry("Now."), {}};
    return *buildMessageTable(entries);
}

// A script fixture with the table above loaded, for the instructions that show messages.
struct MessageFixture : ScriptFixture {
    MessageFixture() { messages = eventMessages(); }

    /// Types the window as the HUD would, until it waits for the player or has nothing more.
    void typeAll()
    {
        // The window is dereferenced unchecked, so the script must have run far enough to create
        // it.
        MessageWindow& window = *kernel.script.window;
        // A window with a queued message goes on even while inactive. The limit of 400 ticks keeps
        // a window that never settles from hanging the test, so reaching the end of this loop does
        // not by itself prove that typing finished.
        for (int tick = 0; tick < 400 && !window.isWaiting() && (window.isActive() || window.hasQueuedMessage());
             ++tick)
            window.tick(text);
    }

    TextContext text;
};

// Follows one message through its whole life, call by call: the frame is requested, the window is
// created once the frame is ready, typing runs, the confirm is awaited, and the frame closes
// before the script goes on.
TEST(BattleScriptInstructions, AMessageOpensItsFrameAndPortraitTypesAndWaitsForTheConfirm)
{
    MessageFixture f;
    // Speaker values from 243 stand for party slots, so 244 is slot 1. The speaker is stored in
    // the context, and the message instruction takes its portrait from there.
    f.load(Code{}.op(27).byte(244).op(24).word(0).byte(0).op(13).var(0).endPass());
    f.kernel.startScriptRun();
    EXPECT_TRUE(runBattleScripts(f.kernel));
    EXPECT_TRUE(runBattleScripts(f.kernel));
    // Width 16 at 12 pixels and 24 more, 64 for the portrait, centred; 8 lines of the disc's text are 72 high.
    EXPECT_EQ(f.ops(), (Ops{{30, 9, 0x1F0, 20, 16, 280}, {29, 20, 16, 280, 72, 0}}));
    EXPECT_EQ(f.kernel.script.contexts[0].speaker, 9) << "party slot 1's character";
    f.kernel.presentation.frameReady = 1; // The HUD opened the frame, as flag 16 asks.
    EXPECT_TRUE(runBattleScripts(f.kernel));
    const ScriptMachineState& s = f.kernel.script;
    EXPECT_EQ(s.text.textX, 20 + 64 + 12) << "the text stands beside the portrait";
    EXPECT_EQ(s.text.textY, 16 + 8);
    ASSERT_TRUE(s.window);
    EXPECT_EQ(s.window->width(), 49) << "16 characters of 3 units, made odd";
    EXPECT_EQ(s.window->lineCount(), 8);
    EXPECT_TRUE(s.window->flags.has(MessageWindowFlag::Frameless));
    EXPECT_THAT(f.stage.hudCommands, ::testing::Contains(std::array<u8, 3>{39, 0, 0}));
    EXPECT_EQ(s.messageWindowOpen, 1);
    EXPECT_TRUE(runBattleScripts(f.kernel)) << "typing";
    f.typeAll();
    ASSERT_TRUE(s.window->isWaiting());
    EXPECT_TRUE(runBattleScripts(f.kernel));
    EXPECT_EQ(s.confirmWait, 1);
    EXPECT_EQ(s.text.cursorShown, 1);
    EXPECT_EQ(s.text.cursorPhase, 0) << "four tries in the slice step the cursor 4, 3, 2, 1, 0";
    // The pen counts in units of 4 pixels: a 12-pixel character is the 3 units that also give the
    // window its width. Rows of text are 14 pixels apart here.
    EXPECT_EQ(s.text.cursorX, s.text.textX + s.window->penX() * 4 + 2);
    EXPECT_EQ(s.text.cursorY, s.text.textY + s.window->cursorRow() * 14 + 5);
    // Plays the player's confirm. The next call drops the wait and sends HUD command 40, after
    // which the window still has to finish before the frame can close.
    f.kernel.input.inputCode = 4;
    EXPECT_TRUE(runBattleScripts(f.kernel));
    EXPECT_EQ(s.confirmWait, 0);
    EXPECT_THAT(f.stage.hudCommands, ::testing::Contains(std::array<u8, 3>{40, 0, 0}));
    f.typeAll();
    EXPECT_EQ(f.more(), 3u) << "closing, the frame's close, the end";
    EXPECT_EQ(f.var(0), 1);
    EXPECT_EQ(f.ops().back(), (std::vector<u16>{31, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.messageWindowOpen, 0);
    EXPECT_EQ(s.text.typing, 0);
}

// Without a portrait the frame is 16 x 12 + 24 = 216 wide and starts at (320 - 216) / 2 = 52. Five
// zeros for the layout clear its flags, flag 16 among them, so the rules open the frame
// themselves; message flag 4 puts it low, at 140.
TEST(BattleScriptInstructions, AFrameTheRulesOpenCountsItsPassesAndOneNotReadyStopsThem)
{
    MessageFixture f;
    f.load(Code{}.op(26).imm(0).imm(0).imm(0).imm(0).imm(0).op(24).word(1).byte(4).endPass());
    f.kernel.startScriptRun();
    EXPECT_TRUE(runBattleScripts(f.kernel));
    EXPECT_TRUE(runBattleScripts(f.kernel));
    EXPECT_EQ(f.ops(), (Ops{{29, 52, 140, 216, 72, 1}})) << "no speaker, low, the rules open it";
    EXPECT_EQ(f.kernel.script.text.openingCountdown, 6) << "216 wide: 7 passes of 32 less one";
    EXPECT_EQ(f.kernel.presentation.frameReady, 0);
    // 216 / 32 rounds up to 7 passes, and the request leaves 6 on the countdown. Each call takes
    // one off, and the call that reaches 0 marks the frame ready without creating the window; that
    // takes one call more.
    for (int pass = 6; pass > 0; --pass) {
        EXPECT_EQ(f.kernel.script.text.openingCountdown, pass) << "once a call";
        EXPECT_TRUE(runBattleScripts(f.kernel));
    }
    EXPECT_EQ(f.kernel.presentation.frameReady, 1);
    EXPECT_FALSE(f.kernel.script.window);
    EXPECT_TRUE(runBattleScripts(f.kernel));
    EXPECT_TRUE(f.kernel.script.window);

    // Nothing sets frameReady for this message, as the first message test does by hand, so the run
    // ends in a fault.
    MessageFixture late;
    late.load(Code{}.op(24).word(1).byte(0x10).endPass());
    late.run();
    EXPECT_EQ(late.kernel.fault, RulesFault::NoActiveLevel) << "the HUD never reported its frame open";
}

// In these modes a character is 4 pixels wide, so the frame measures 16 x 4 + 24 = 88, or 152 with
// the 64 of a portrait, centred at 116 or 84. Four lines are 72 high and eight are 124, which is
// 13 for each line more.
TEST(BattleScriptInstructions, WindowsOfTheOtherTextModesCountNarrowerAndTakeFourLinesBesideAPortrait)
{
    struct Case {
        u8 textMode;
        bool speaker;
        Ops ops;
        u8 linesWhileShown;
    };
    // A portrait cuts the lines to 4 in both modes. Without one, mode 1 keeps 8 and mode 2 still
    // takes 4.
    const Case cases[] = {
        {2, true, {{30, 9, 0, 84, 16, 152}, {29, 84, 16, 152, 72, 1}}, 4},
        {1, true, {{30, 9, 0, 84, 16, 152}, {29, 84, 16, 152, 72, 1}}, 4},
        {1, false, {{29, 116, 16, 88, 124, 1}}, 8},
        {2, false, {{29, 116, 16, 88, 72, 1}}, 4},
    };
    for (const Case& c : cases) {
        MessageFixture f;
        f.textMode = c.textMode;
        f.load(Code{}
                   .op(26)
                   .imm(0)
                   .imm(0)
                   .imm(0)
                   .imm(0)
                   .imm(0)
                   .op(25)
                   .byte(c.speaker ? 9 : kNoSpeaker)
                   .word(0)
                   .byte(0)
                   .endPass());
        f.kernel.startScriptRun();
        runBattleScripts(f.kernel);
        runBattleScripts(f.kernel);
        EXPECT_EQ(f.ops(), c.ops) << int{c.textMode} << c.speaker;
        EXPECT_EQ(f.kernel.script.placement.lines, c.linesWhileShown);
        // Jumps over the opening passes: with the frame ready and the countdown at 0, the next
        // call creates the window.
        f.kernel.presentation.frameReady = 1;
        f.kernel.script.text.openingCountdown = 0;
        runBattleScripts(f.kernel);
        ASSERT_TRUE(f.kernel.script.window);
        // One unit for each of the 16 characters, made odd.
        EXPECT_EQ(f.kernel.script.window->width(), 17) << "in the text's own units";
        // Closing the window directly spares the typing. The 4 lines held only while the message
        // was shown, so the layout must be back at its default of 8 afterwards.
        f.kernel.script.window->close();
        f.more();
        EXPECT_EQ(f.kernel.script.placement.lines, 8) << "the defaults come back";
    }
}

// Index 2 is the entry without text and index 3 is past the table; both count as missing. The
// script asks for the message twice yet leaves a single warning, and no call is spent waiting.
// With strict warnings the same message is a fault instead.
TEST(BattleScriptInstructions, AMissingMessageIsSkippedOnceOrStopsTheRules)
{
    for (const u16 index : {2, 3}) {
        MessageFixture f;
        f.load(Code{}.op(24).word(index).byte(0).op(24).word(index).byte(0).op(13).var(0).endPass());
        EXPECT_EQ(f.run(), 2u);
        EXPECT_EQ(f.var(0), 1) << index;
        EXPECT_THAT(f.warnings.takePending(), ElementsAre("a battle event's missing message, skipped"));
        EXPECT_TRUE(f.ops().empty());
        MessageFixture strict;
        strict.warnings.strict = true;
        strict.load(Code{}.op(24).word(index).byte(0).endPass());
        strict.run();
        EXPECT_EQ(strict.kernel.fault, RulesFault::MissingMessage);
    }
}

// Message flag 8 leaves out the frame, so no operation reaches the presentation and the window
// appears without frameReady. The message still waits for the confirm; only its cursor stays
// hidden.
TEST(BattleScriptInstructions, TextOnlyMessagesOpenNoFrameAndShowNoCursor)
{
    MessageFixture f;
    f.load(Code{}.op(24).word(0).byte(8).op(13).var(0).endPass());
    f.kernel.startScriptRun();
    runBattleScripts(f.kernel);
    runBattleScripts(f.kernel);
    EXPECT_TRUE(f.kernel.script.window) << "typing starts at once";
    f.typeAll();
    runBattleScripts(f.kernel);
    EXPECT_EQ(f.kernel.script.confirmWait, 1);
    EXPECT_EQ(f.kernel.script.text.cursorShown, 0);
    f.kernel.input.inputCode = 4;
    runBattleScripts(f.kernel);
    f.typeAll();
    EXPECT_LT(f.more(), 4u);
    EXPECT_EQ(f.var(0), 1);
    EXPECT_TRUE(f.ops().empty());
}

// The five layout operands are x, y, width, lines and flags. A 0 asks for the default in x, width
// and lines, but in the flags it is an ordinary value.
TEST(BattleScriptInstructions, TheLayoutSpeakerAndInputModeAreSet)
{
    ScriptFixture f;
    runOne(f, std::move(Code{}.op(26).imm(10).imm(20).imm(8).imm(3).imm(0x0C).op(27).byte(7).op(28)));
    EXPECT_EQ(f.kernel.script.placement.x, 10);
    EXPECT_EQ(f.kernel.script.placement.y, 20);
    EXPECT_EQ(f.kernel.script.placement.width, 8);
    EXPECT_EQ(f.kernel.script.placement.lines, 3);
    EXPECT_EQ(f.kernel.script.placement.flags, 0x0C);
    EXPECT_EQ(f.kernel.script.contexts[0].speaker, 7);
    EXPECT_EQ(f.kernel.input.inputMode, 2);
    runOne(f, std::move(Code{}.op(26).imm(0).imm(0).imm(0).imm(0).imm(0).op(29)));
    EXPECT_EQ(f.kernel.script.placement.x, MessagePlacement::kAutomatic);
    EXPECT_EQ(f.kernel.script.placement.width, 16);
    EXPECT_EQ(f.kernel.script.placement.lines, 8);
    EXPECT_EQ(f.kernel.script.placement.flags, 0) << "the flags are stored as they are";
    EXPECT_EQ(f.kernel.input.inputMode, 1);
    // 243 to 245 would be the three party slots, so 246 is one past them and is refused.
    runOne(f, std::move(Code{}.op(27).byte(246)));
    EXPECT_EQ(f.kernel.fault, RulesFault::StackFullOrBadField);
}

TEST(BattleScriptInstructions, EachOperationGoesToThePresentationWithItsArguments)
{
    struct Case {
        const char* name;
        Code code;
        Ops ops;
    };
    // In the sprite case seven instructions send only four operations. The first 42 finds no
    // sprite and sends nothing, the second 53 finds one already there, and the second 54 finds it
    // gone. Operand 1 becomes record 13 + 1 = 14. In the cases for 58 to 61, ids 16 and 17 become
    // slots 3 and 4, which is the id less 13, while 0 and 9 are characters looked up in the party
    // and give slots 0 and 1.
    const Case cases[] = {
        {"30", std::move(Code{}.op(30).imm(7)), {{0, 7, 2, 255, 255, 255}}},
        {"31", std::move(Code{}.op(31).imm(7)), {{0, 7, 2, 0, 0, 0}}},
        {"40", std::move(Code{}.op(40).byte(1).byte(2).byte(3).byte(4).byte(5)), {{0, 5, 1, 2, 3, 4}}},
        {"41", std::move(Code{}.op(41).imm(1).imm(2).imm(3).imm(4)), {{1, 1, 2, 3, 4, 0}}},
        {"56", std::move(Code{}.op(56).imm(244).imm(3).imm(9)), {{2, 1, 0x8000, 9, 0, 0}}},
        {"47, 48",
         std::move(Code{}.op(47).imm(0x50).imm(30).op(48).imm(0).op(48).imm(1)),
         {{13, 0x50, 30, 0, 0, 0}, {13, 0x50, 0, 0, 0, 0}, {13, 0, 0, 0, 0, 0}}},
        {"49", std::move(Code{}.op(49).imm(1).imm(2).imm(3).imm(5)), {{14, 1, 2, 3, 1, 0}}},
        {"65", std::move(Code{}.op(65).imm(1).imm(2).imm(0)), {{15, 1, 2, 0, 0, 0}}},
        {"58 to 61",
         std::move(Code{}.op(58).imm(17).imm(6).op(59).imm(0).op(60).imm(9).op(61).imm(16)),
         {{16, 4, 6, 0, 0, 0}, {17, 0, 0, 0, 0, 0}, {18, 1, 0, 0, 0, 0}, {19, 3, 0, 0, 0, 0}}},
        {"event sprites",
         std::move(Code{}
                       .op(42)
                       .imm(1)
                       .imm(3)
                       .op(53)
                       .imm(1)
                       .imm(7)
                       .op(53)
                       .imm(1)
                       .imm(8)
                       .op(42)
                       .imm(1)
                       .imm(3)
                       .op(54)
                       .imm(1)
                       .op(54)
                       .imm(1)
                       .op(64)
                       .imm(1)),
         {{5, 14, 7, 0, 0, 0}, {6, 14, 3, 0, 0, 0}, {7, 14, 0, 0, 0, 0}, {8, 0, 0, 0, 0, 0}}},
        {"68", std::move(Code{}.op(68)), {{28, 0, 0, 0, 0, 0}}},
        {"50, 52", std::move(Code{}.op(50).op(52)), {}},
    };
    for (const Case& c : cases) {
        ScriptFixture f;
        // Every instruction here fits one slice with the end of the run.
        const Code code = std::move(Code(c.code).endPass());
        f.load(code);
        EXPECT_LT(f.run(), 10u) << c.name;
        EXPECT_FALSE(f.kernel.failed()) << c.name;
        EXPECT_EQ(f.ops(), c.ops) << c.name;
    }
    ScriptFixture f;
    // Operand 3 makes record 13 + 3, one past the last context.
    runOne(f, std::move(Code{}.op(53).imm(3).imm(0)));
    EXPECT_EQ(f.kernel.fault, RulesFault::ContextOutOfRange) << "record 16";
    ScriptFixture gear;
    // The instruction takes the leader from calling his gear to being in it, so he has to be
    // calling first.
    gear.kernel.states[0].gearState = CombatantState::CallingGear;
    runOne(gear, std::move(Code{}.op(67)));
    EXPECT_EQ(gear.ops(), (Ops{{27, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(gear.kernel.states[0].gearState, CombatantState::InGear);
    ScriptFixture actor;
    runOne(actor, std::move(Code{}.op(59).imm(30)));
    EXPECT_EQ(actor.kernel.fault, RulesFault::CombatantOutOfRange) << "id 30 is slot 17";
    // An operand that names no variable stops the rules before anything is asked of the presentation.
    for (const u8 opcode : {58, 59, 62, 69}) {
        ScriptFixture refused;
        runOne(refused, std::move(Code{}.op(opcode).word(0x0405).imm(0).imm(0).imm(0)));
        EXPECT_EQ(refused.kernel.fault, RulesFault::VariableOperandOutOfRange) << int{opcode};
        EXPECT_TRUE(refused.ops().empty()) << int{opcode};
    }
}

// Values 3 to 18 count down from the top bit: 3 gives 0x8000 and 18 gives 0x8000 >> 15 = 1. Below
// 3 the order is reversed, with 2 at 0x8000 and 0 at 0x2000. 242 selects nobody, and 19 is one
// past the last target.
TEST(BattleScriptInstructions, TargetValuesMakeMasksOfBothSides)
{
    struct Case {
        u16 value;
        u16 mask;
        RulesFault fault;
    };
    for (const Case& c : {Case{0, 0x2000, RulesFault::None}, Case{2, 0x8000, RulesFault::None},
                          Case{3, 0x8000, RulesFault::None}, Case{18, 0x0001, RulesFault::None},
                          Case{242, 0, RulesFault::None}, Case{19, 0, RulesFault::StackFullOrBadField}}) {
        ScriptFixture f;
        runOne(f, std::move(Code{}.op(56).imm(243).imm(c.value).imm(1)));
        EXPECT_EQ(f.kernel.fault, c.fault) << c.value;
        if (c.fault == RulesFault::None) {
            ASSERT_EQ(f.ops().size(), 1u);
            EXPECT_EQ(f.ops()[0][2], c.mask) << c.value;
        }
    }
}

// Two waits follow each other: first for the context's signal, then for the stage's show. A count
// one above the argument of run or more means the script was still waiting when the calls ran out;
// a count below it means the script ended.
TEST(BattleScriptInstructions, APerformanceWaitsForThePresentationsSignalThenForTheStage)
{
    ScriptFixture f;
    f.load(Code{}.op(35).imm(244).imm(4).imm(8).op(13).var(0).endPass());
    EXPECT_EQ(f.run(5), 6u);
    EXPECT_EQ(f.ops(), (Ops{{3, 1, 0x4000, 8, 0, 0}})) << "sent once, then waited on";
    EXPECT_EQ(f.kernel.script.contexts[1].signal, BattleScriptContext::Waiting);
    f.kernel.signalScriptContext(1);
    // 16 is past the contexts, so this signal must not disturb the one just given to context 1.
    f.kernel.signalScriptContext(16);
    f.stage.showRunning = true;
    EXPECT_EQ(f.more(4), 5u);
    EXPECT_EQ(f.ops().size(), 2u) << "operation 4 once, whatever the waits";
    EXPECT_EQ(f.ops()[1][0], 4);
    f.stage.showRunning = false;
    EXPECT_LT(f.more(), 4u);
    EXPECT_EQ(f.var(0), 1);
    EXPECT_EQ(f.kernel.script.contexts[1].signal, BattleScriptContext::Idle);
    // The slot is checked against the contexts before the fighters: 16 is no context at all, while
    // 12 is a context but no fighter.
    for (const auto& [slot, fault] :
         {std::pair{243 + 16, RulesFault::ContextOutOfRange}, std::pair{243 + 12, RulesFault::CombatantOutOfRange}}) {
        ScriptFixture bad;
        runOne(bad, std::move(Code{}.op(35).imm(static_cast<u16>(slot)).imm(0).imm(0)));
        EXPECT_EQ(bad.kernel.fault, fault) << slot;
    }
}

// Id 17 is slot 4, and the pending byte of that slot, not a signal, holds the script back. The
// operation goes out once however many calls the wait lasts.
TEST(BattleScriptInstructions, PerformancesWithAPendingByteWaitUntilThePresentationClearsIt)
{
    for (const u8 opcode : {62, 63}) {
        ScriptFixture f;
        f.load(Code{}.op(opcode).imm(17).imm(1).imm(2).imm(3).op(13).var(0).endPass());
        EXPECT_EQ(f.run(4), 5u);
        EXPECT_EQ(f.ops(), (Ops{{static_cast<u16>(opcode == 62 ? 20 : 21), 4, 1, 2, 3, 0}}));
        EXPECT_EQ(f.kernel.script.performancePending[4], 1);
        f.kernel.clearPendingPerformance(4);
        // 200 is no slot; the call must pass without effect.
        f.kernel.clearPendingPerformance(200);
        EXPECT_LT(f.more(), 4u);
        EXPECT_EQ(f.var(0), 1);
        EXPECT_EQ(f.kernel.script.performanceRequested[4], 0);
    }
    ScriptFixture f;
    // Old results fill the record so that the checks can tell clearing from leaving alone. The
    // instruction then writes outcome 6 for id 16 only, which is slot 3.
    f.kernel.queue[0].outcomes.fill(ActionOutcome::HpDamage);
    f.kernel.queue[0].amounts.fill(7);
    f.load(Code{}.op(69).imm(17).imm(16).imm(5).imm(6).endPass());
    f.run(3);
    EXPECT_EQ(f.ops(), (Ops{{22, 4, 3, 5, 0, 0}}));
    EXPECT_EQ(f.kernel.queue[0].outcomes[3], static_cast<ActionOutcome>(6));
    EXPECT_EQ(f.kernel.queue[0].outcomes[4], ActionOutcome::Untouched) << "the record was cleared first";
    EXPECT_EQ(f.kernel.queue[0].amounts[0], 0);
    ScriptFixture bad;
    runOne(bad, std::move(Code{}.op(69).imm(17).imm(250).imm(0).imm(0)));
    EXPECT_EQ(bad.kernel.fault, RulesFault::ActionQueueFull) << "the second actor is no fighter";
}

// The show is already running when each script starts. The operation is sent all the same, once,
// and the wait comes after it.
TEST(BattleScriptInstructions, StageOperationsAreSentOnceAndWaitWhileTheStageIsBusy)
{
    struct Case {
        Code code;
        std::vector<u16> op;
    };
    const Case cases[] = {
        {std::move(Code{}.op(70).imm(17).imm(16).imm(5)), {23, 4, 3, 5, 0, 0}},
        {std::move(Code{}.op(71)), {24, 0, 0, 0, 0, 0}},
        {std::move(Code{}.op(72).imm(3).imm(4)), {25, 3, 4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ScriptFixture f;
        f.stage.showRunning = true;
        f.load(Code(c.code).op(13).var(0).endPass());
        EXPECT_EQ(f.run(5), 6u);
        EXPECT_EQ(f.ops(), (Ops{c.op}));
        f.stage.showRunning = false;
        EXPECT_LT(f.more(), 4u);
        EXPECT_EQ(f.var(0), 1);
    }
}

// Starting music sends the stop, operation 9, even when nothing plays yet. Opcode 46 differs from
// 45 in sending operation 12 before the start, starting at volume 0 and adding operation 11. The
// second 51 finds nothing playing and sends nothing.
TEST(BattleScriptInstructions, TheEventsMusicStopsWhatPlaysBeforeItStartsAndTheCloseStopsIt)
{
    ScriptFixture f;
    runOne(f, std::move(Code{}.op(45).imm(3)));
    EXPECT_EQ(f.ops(), (Ops{{9, 0, 0, 0, 0, 0}, {10, 3, 0x7F, 0, 0, 0}}));
    EXPECT_EQ(f.kernel.script.musicPlaying, 1);
    ScriptFixture g;
    g.load(Code{}.op(45).imm(3).op(46).imm(4).op(51).op(51).endPass());
    EXPECT_EQ(g.run(), 5u) << "each stop of the music ends a slice once, and the slice keeps its steps";
    EXPECT_EQ(g.ops(), (Ops{{9, 0, 0, 0, 0, 0},
                            {10, 3, 0x7F, 0, 0, 0},
                            {9, 0, 0, 0, 0, 0},
                            {12, 0, 0, 0, 0, 0},
                            {10, 4, 0, 0, 0, 0},
                            {11, 0, 0, 0, 0, 0},
                            {12, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(g.kernel.script.musicPlaying, 0);
    EXPECT_EQ(g.kernel.script.keptVolume, 0);

    // Music adds two calls and two operations to a close. The first close also unloads the script,
    // with operation 32 last; the second has nothing to unload and takes one call less.
    for (const bool music : {false, true}) {
        ScriptFixture c;
        c.load(Code{}.endPass());
        c.kernel.script.musicPlaying = music;
        c.kernel.startScriptClose();
        EXPECT_EQ(c.more(), music ? 4u : 2u);
        EXPECT_EQ(c.ops().back()[0], 32);
        EXPECT_EQ(c.ops().size(), music ? 3u : 1u);
        EXPECT_EQ(c.kernel.script.loaded, 0);
        c.stage.eventOps.clear();
        c.kernel.startScriptClose();
        EXPECT_EQ(c.more(), music ? 3u : 1u) << "nothing loaded; the music's flag stays";
    }
}

// Boarding has two halves with a wait for the stage between them. The gear position is claimed and
// the gear object pushed at once; the in-gear flags and the place on foot are checked only after
// the show has ended.
TEST(BattleScriptInstructions, TheLeaderBoardsHisGearOnTheStageAndSettlesInIt)
{
    ScriptFixture f;
    f.standing(0, 100);
    f.kernel.combatants[0].gearNumber = 6;
    f.game.character(0).gear = 6;
    f.kernel.places[0].position = 2;
    f.kernel.places[0].occupant = 1;
    // Entries below 16 are places on foot and those from 16 on are gear positions. He shares place
    // 2 with another fighter, and gear position 2 is taken, so he cannot simply keep his number
    // and gets position 0.
    f.kernel.occupancy.entries[2] = {2, 0b11};
    f.kernel.occupancy.entries[16 + 2] = {1, 1}; // Another's gear stands at his position.
    for (u32 p = 0; p < 8; ++p)
        f.kernel.stageLayout.gearPositions[p].party = p + 40;
    f.stage.showRunning = true;
    f.load(Code{}.op(57).op(13).var(0).endPass());
    EXPECT_EQ(f.run(4), 5u);
    const BattleKernel& k = f.kernel;
    EXPECT_EQ(k.combatants[0].gearNumber, 0);
    EXPECT_EQ(f.game.character(0).gear, 0);
    EXPECT_EQ(k.places[0].position, 0) << "the first free gear position";
    EXPECT_EQ(k.places[0].placement, 40u);
    EXPECT_EQ(k.occupancy.entries[16].count, 1);
    EXPECT_EQ(k.occupancy.entries[16].occupants, 1);
    EXPECT_THAT(f.stage.pushedObjects, ElementsAre(0));
    f.stage.showRunning = false;
    EXPECT_LT(f.more(), 4u);
    EXPECT_EQ(f.var(0), 1);
    EXPECT_EQ(k.affected[0], 1);
    EXPECT_TRUE(k.combatants[0].presence.has(Presence::InGear));
    EXPECT_EQ(k.occupancy.entries[2].count, 1) << "he left his place on foot";
    EXPECT_EQ(k.occupancy.entries[2].occupants, 0b01);
    EXPECT_EQ(k.states[0].gearState, CombatantState::CallingGear);
    EXPECT_EQ(k.places[0].inGear, 1);
    EXPECT_THAT(f.stage.hudCommands, ::testing::Contains(std::array<u8, 3>{38, 0, 0}));

    ScriptFixture full;
    // With all eight gear positions taken the fault must come before any object is pushed to the
    // stage.
    for (u32 p = 0; p < 8; ++p)
        full.kernel.occupancy.entries[16 + p] = {1, 1};
    runOne(full, std::move(Code{}.op(57)));
    EXPECT_EQ(full.kernel.fault, RulesFault::NoFreeGearPosition);
    EXPECT_TRUE(full.stage.pushedObjects.empty());
}

// Both paths send operation 26 and copy the leader's figures in the second call. Character 7 is
// finished there; the others need two more calls, which send HUD commands 33 and 34 one at a time.
TEST(BattleScriptInstructions, TheLeadersSequenceTakesThreeCallsButForCharacterSeven)
{
    for (const u8 character : {0, 7}) {
        ScriptFixture f;
        f.kernel.party.characters[0] = character;
        f.kernel.combatants[0].gearAgility = 33;
        f.load(Code{}.op(66).op(13).var(0).endPass());
        f.kernel.startScriptRun();
        runBattleScripts(f.kernel);
        runBattleScripts(f.kernel);
        EXPECT_EQ(f.ops(), (Ops{{26, 0, 0, 0, 0, 0}}));
        EXPECT_EQ(f.kernel.gearTurn.agility, 33) << "the turn's figures of the leader";
        if (character == 7) {
            EXPECT_EQ(f.var(0), 1);
            continue;
        }
        EXPECT_EQ(f.var(0), 0);
        runBattleScripts(f.kernel);
        EXPECT_THAT(f.stage.hudCommands, ElementsAre(std::array<u8, 3>{33, 0, 0}));
        runBattleScripts(f.kernel);
        EXPECT_THAT(f.stage.hudCommands, ElementsAre(std::array<u8, 3>{33, 0, 0}, std::array<u8, 3>{34, 0, 0}));
        EXPECT_EQ(f.var(0), 1);
    }
}

TEST(BattleScriptInstructions, TheEndRequestsAreWhatTheOutcomeRecordCarries)
{
    ScriptFixture f;
    runOne(f, std::move(Code{}
                            .op(33)
                            .op(37)
                            .op(36)
                            .imm(4)
                            .imm(2)
                            .op(39)
                            .imm(3)
                            .imm(4)
                            .imm(5)
                            .imm(0x1234)
                            .op(38)
                            .imm(100)
                            .imm(2)
                            .imm(3)
                            .imm(4)
                            .op(73)
                            .imm(0x1FF)));
    EXPECT_EQ(f.kernel.endRequests.requests, (std::array<u8, 4>{0, 1, 0, 1}));
    const OutcomeRecord outcome = f.kernel.outcomeRecord();
    // bit_cast compiles only if the record is exactly 16 bytes, so a change of its size shows at
    // build time. Words are stored low byte first: 0x1234 appears as 0x34, 0x12 and 0x1FF as 0xFF,
    // 1. The 3 given to opcode 39 comes out as 0x83, with the top bit set.
    const auto bytes = std::bit_cast<std::array<u8, 16>>(outcome);
    EXPECT_THAT(bytes, ElementsAre(0, 5, 2, 1, 0x83, 4, 5, 0, 0x34, 0x12, 1, 0, 1, 0xFF, 1, 0));
    EXPECT_EQ(f.game.placeMap(), 100);
    EXPECT_EQ(f.game.placeFacing(), 2);
    EXPECT_EQ(f.game.blockTail().place.word8990, 3);
    EXPECT_EQ(f.game.placeWord8992(), 4);
}

TEST(BattleScriptInstructions, TheLeadersBoosterAndAMarkedFighter)
{
    ScriptFixture f;
    runOne(f, std::move(Code{}.op(74).op(75).imm(17)));
    EXPECT_EQ(f.kernel.combatants[0].attackLevel, 4);
    EXPECT_EQ(f.kernel.combatants[0].statusCountdown[6], 3);
    // 0x4000 is bit 14 of the word, which is bit 6 of its high byte.
    EXPECT_EQ(f.game.sideRecord(0).flagWord, 0x4000) << "bit 6 of block byte 5851";
    // Id 17 is slot 4, as in the performances; id 30 below would be slot 17, past the fighters.
    EXPECT_EQ(f.kernel.combatants[4].hitReactFlags, 1);
    runOne(f, std::move(Code{}.op(75).imm(30)));
    EXPECT_EQ(f.kernel.fault, RulesFault::CombatantOutOfRange);
}

} // namespace
} // namespace corvath
