/*
 * Runs short hand-written battle scripts of four-byte instructions and checks what they leave in
 * the kernel: variables, fighter fields, requests or a recorded fault. Most tests preset variables
 * through vars(), pass instructions to run(), then read the same kernel back. Script variables,
 * the request buffer and the fault all live in that kernel, so independent cases build a fresh
 * ScriptFixture. The later tests enter through the reaction, step and turn functions instead,
 * which find their starting point in a bank's entry offsets. The last test feeds random bytes
 * through the turn and reaction paths.
 */
#include "base/Random.h"
#include "battle/enemyscript/EnemyRequests.h"
#include "battle/enemyscript/EnemyScript.h"
#include "battle/support/KernelFixture.h"
#include "kernel/state/GameState.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvath {
namespace {

using testing::KernelFixture;
using Bytes = std::vector<u8>;
using Op = std::array<u8, 4>;

// Enemies follow the three party members, so enemy index e is fighter 3 + e and uses bank e.
constexpr u32 kEnemy = 3; ///< The running enemy's fighter: bank 0.
constexpr Op kEnd{0xFF, 0, 0, 0};
constexpr Op kAlways{0x80, 0, 0, 0}; ///< A last block that a skip can land on.

// Flattens the instructions in order, so instruction n starts at byte 4 * n. Entry offsets and
// start positions count bytes, so an entry of 4 means the second instruction.
Bytes assemble(std::initializer_list<Op> ops)
{
    Bytes bytes;
    for (const Op& op : ops)
        bytes.insert(bytes.end(), op.begin(), op.end());
    return bytes;
}

/// Enemy 3 with a script in bank 0, facing party member 0.
struct ScriptFixture : KernelFixture {
    ScriptFixture()
    {
        kernel.links.game = &game;
        standing(0, 300);
        standing(kEnemy, 200);
    }

    /// Runs `ops` as enemy 3's turn entry; the request cursor after it.
    u32 run(std::initializer_list<Op> ops)
    {
        // The bytes are kept in the fixture rather than in a local, so they last as long as the
        // test goes on using the kernel. A second run() replaces the script but keeps the
        // variables, requests and any fault of the first.
        script = assemble(ops);
        kernel.enemyScripts.scriptBytes = script;
        // Bank 0, starting at byte 0 of the script, with the request cursor at 0.
        return runEnemyScript(kernel, 0, 0, 0);
    }

    // A view on bank 0 for setting variables before a run and reading them after it. It refers to
    // the kernel, so a view taken before the run and one taken after it address the same storage.
    EnemyScriptRun vars() { return {kernel, 0, 0}; }
    // Addresses the banks as raw bytes, 64 to a bank, so a test can check where a variable lies
    // without going through the accessors it is testing.
    u8& bankByte(u32 bank, u32 n) { return reinterpret_cast<u8*>(kernel.enemyScripts.banks.data())[64 * bank + n]; }
    // Byte b of request n; requests lie back to back, 8 bytes each, so request 2 starts at byte
    // 16.
    u8 request(u32 n, u32 b) const { return kernel.enemyScripts.requests[8 * n + b]; }

    GameState game;
    Bytes script;
};

/// The conditions, each guarding a write of 1 into byte variable 15. Byte variables 1 and 2 hold 5 and 7, word
/// variables 1 and 2 hold 0x1234 and 0x0F00, double words 0 and 1 hold 9 and 9.
TEST(EnemyScript, EveryConditionComparesUnsigned)
{
    struct Case {
        Op condition;
        bool holds;
    };
    // The operands are a variable number and a constant, low byte first for words, or two variable
    // numbers. For example, {0x83, 1, 5} holds because byte variable 1 is 5, while {0x83, 2, 5}
    // fails because variable 2 is 7. {0x8B, 1, 4} holds as 5 & 4 is not zero, and {0x8B, 1, 2}
    // fails as 5 & 2 is zero.
    const Case cases[] = {
        {{0x81, 1, 5, 0}, true},  {{0x81, 1, 6, 0}, false}, {{0x82, 1, 0x34, 0x12}, true},
        {{0x83, 1, 5, 0}, true},  {{0x83, 2, 5, 0}, false}, {{0x84, 1, 0x33, 0x12}, false},
        {{0x85, 2, 7, 0}, true},  {{0x85, 1, 6, 0}, false}, {{0x86, 1, 0x34, 0x12}, true},
        {{0x87, 1, 2, 0}, false}, {{0x87, 1, 1, 0}, true},  {{0x88, 1, 2, 0}, false},
        {{0x89, 1, 2, 0}, true},  {{0x89, 2, 1, 0}, false}, {{0x8A, 2, 1, 0}, true},
        {{0x8B, 1, 4, 0}, true},  {{0x8B, 1, 2, 0}, false}, {{0x8C, 1, 0x00, 0x10}, true},
        {{0x8D, 1, 2, 0}, true},  {{0x8E, 1, 2, 0}, true},  {{0x8F, 1, 5, 0}, false},
        {{0x90, 1, 0, 0}, true},  {{0x91, 1, 2, 0}, true},  {{0x92, 1, 1, 0}, false},
        {{0x93, 0, 1, 0}, true},  {{0x94, 0, 1, 0}, true},  {{0x95, 0, 0, 0}, false},
        {{0x96, 0, 0, 0}, true},  {{0x97, 0, 0, 0}, true},  {{0x98, 0, 0, 0}, true},
        {{0x9B, 0, 0, 0}, false}, {{0x80, 0, 0, 0}, true},  {{0x9A, 0, 0, 0}, true},
        {{0x9C, 0, 0, 0}, false}, {{0xEF, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The cast to int makes the opcode print as a number; a byte-sized value would be streamed
        // as a character.
        SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << int{c.condition[0]});
        ScriptFixture f;
        EnemyScriptRun v = f.vars();
        v.setByte(1, 5);
        v.setByte(2, 7);
        v.setWord(1, 0x1234);
        v.setWord(2, 0x0F00);
        v.setDword(0, 9);
        v.setDword(1, 9);
        f.kernel.standingMask = 0x1C;
        // Byte variable 15 starts at 0, so it tells whether the guarded write ran. A false
        // condition skips that write and needs a later condition to stop at; the extra kAlways
        // block provides it, so that no case faults for lack of one.
        f.run({c.condition, {0x04, 15, 1, 0}, kEnd, kAlways, kEnd});
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(f.vars().byte(15), c.holds ? 1 : 0);
    }
}

// Byte variable 1 is 0 here, so 0x81 1 9 is false. The skip does not resume right after the first
// end marker: it passes over the write to variable 4 as well and stops at the 0x80 condition,
// whose block then writes variable 5.
TEST(EnemyScript, AFalseBlockIsSkippedToTheNextConditionPastItsEndMarker)
{
    ScriptFixture f;
    f.run({{0x81, 1, 9, 0}, {0x04, 3, 1, 0}, kEnd, {0x04, 4, 1, 0}, {0x80, 0, 0, 0}, {0x04, 5, 1, 0}, kEnd});
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.vars().byte(3), 0);
    EXPECT_EQ(f.vars().byte(4), 0) << "the actions after the marker belong to the skipped block";
    EXPECT_EQ(f.vars().byte(5), 1);
}

TEST(EnemyScript, AnAnyOfGroupHoldsWhenOneMemberDoes)
{
    // Each member of the group is preceded by its own 0x99. Variable 1 is never set and reads 0,
    // so 0x81 1 9 and 0x81 1 8 are false and 0x81 1 0 is true.
    struct Case {
        Op first, second;
        bool holds;
    };
    const Case cases[] = {
        {{0x80, 0, 0, 0}, {0x81, 1, 9, 0}, true}, // true, 0x99, false
        {{0x81, 1, 9, 0}, {0x81, 1, 0, 0}, true},
        {{0x81, 1, 9, 0}, {0x81, 1, 8, 0}, false},
    };
    for (const Case& c : cases) {
        ScriptFixture f;
        f.run({{0x99, 0, 0, 0}, c.first, {0x99, 0, 0, 0}, c.second, {0x04, 15, 1, 0}, kEnd, kAlways, kEnd});
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(f.vars().byte(15), c.holds ? 1 : 0);
    }
}

// Without a 0x99 between them, neighbouring conditions are joined by "and": the true kAlways does
// not save the block once 0x81 1 9 fails on a variable that holds 0.
TEST(EnemyScript, ConsecutiveConditionsMustAllHold)
{
    ScriptFixture f;
    f.run({kAlways, {0x81, 1, 9, 0}, {0x04, 15, 1, 0}, kEnd, kAlways, kEnd});
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.vars().byte(15), 0);
}

// Byte variable n lies at byte 48 + n of its bank, so 0 to 15 stay inside it and higher numbers
// run on into the next. Variable 40 is at 88 = 64 + 24, which may be read; variable 20 is at 68 =
// 64 + 4, which belongs to the entry offsets and is refused.
TEST(EnemyScript, VariablesReachTheFollowingBanksButNeverTheirEntries)
{
    ScriptFixture f;
    f.bankByte(1, 24) = 0x5A;
    EXPECT_EQ(f.vars().byte(40), 0x5A) << "byte variable 40 is byte 24 of the next bank";
    // Checked before the refused read below, because that one records a fault in the same kernel.
    EXPECT_FALSE(f.kernel.failed());
    // A refused read returns 0 besides recording its fault, so the value alone does not tell it
    // from a variable that holds 0.
    EXPECT_EQ(f.vars().byte(20), 0) << "byte 4 of the next bank is an entry offset";
    EXPECT_EQ(f.kernel.fault, RulesFault::ScriptVariableOutsideBank);

    // Bank 7 is the last one, so a variable beyond its end has no following bank to fall into.
    ScriptFixture last;
    EnemyScriptRun v{last.kernel, 7, 0};
    v.setDword(12, 1);
    EXPECT_EQ(last.kernel.fault, RulesFault::ScriptVariableOutsideBank) << "past the eighth bank";
}

TEST(EnemyScript, ArithmeticSaturatesAndDividesByZeroToTheTop)
{
    struct Case {
        u8 opcode;
        u16 a, b, result;
    };
    // Results are clamped to the width of the variable instead of wrapping: 200 + 100 gives 255, 5
    // - 9 gives 0, and 16 * 16 = 256 gives 255 while 15 * 17 = 255 just fits. Division by zero
    // gives the highest value, but a remainder by zero leaves the first operand, 9. The word rows
    // repeat this at 65535, as with 65000 + 600.
    const Case cases[] = {
        {0x08, 200, 100, 255},
        {0x09, 5, 9, 0},
        {0x0A, 16, 16, 255},
        {0x0A, 15, 17, 255},
        {0x0A, 3, 4, 12},
        {0x0B, 9, 0, 255},
        {0x0B, 9, 2, 4},
        {0x0C, 9, 0, 9},
        {0x0C, 9, 4, 1},
        {0x0D, 6, 3, 2},
        {0x0E, 6, 3, 7},
        {0x0F, 6, 3, 5},
        {0x10, 65000, 600, 65535},
        {0x11, 5, 9, 0},
        {0x12, 300, 300, 65535},
        {0x13, 9, 0, 65535},
        {0x14, 9, 0, 9},
        {0x14, 10, 4, 2},
        {0x17, 0xFF00, 0x0FF0, 0xF0F0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "opcode " << std::hex << int{c.opcode});
        // Opcodes 0x08 to 0x0F work on byte variables and those from 0x10 on words. Adding 0x10
        // gives the form that takes both operands from variables, so 0x08 becomes 0x18 and 0x10
        // becomes 0x20.
        const bool word = c.opcode >= 0x10;
        // The constant form, then the same figures through variables (0x18.. and 0x20..).
        ScriptFixture f;
        EnemyScriptRun v = f.vars();
        word ? v.setWord(1, c.a) : v.setByte(1, static_cast<u8>(c.a));
        word ? v.setWord(2, c.b) : v.setByte(2, static_cast<u8>(c.b));
        // The constant is split with its low byte first. For the byte opcodes the high half is 0,
        // as their operands in the table fit in a byte.
        f.run({{c.opcode, 1, static_cast<u8>(c.b), static_cast<u8>(c.b >> 8)},
               {static_cast<u8>(c.opcode + 0x10), 3, 2, 4},
               kEnd});
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(word ? f.vars().word(1) : f.vars().byte(1), c.result);
        // The variable form took the constant form's result as its first operand; check it on fresh figures.
        ScriptFixture g;
        EnemyScriptRun w = g.vars();
        word ? w.setWord(1, c.a) : w.setByte(1, static_cast<u8>(c.a));
        word ? w.setWord(2, c.b) : w.setByte(2, static_cast<u8>(c.b));
        // In this form the first two operands name the sources and the third names the
        // destination, so variables 1 and 2 are combined into variable 3.
        g.run({{static_cast<u8>(c.opcode + 0x10), 1, 2, 3}, kEnd});
        EXPECT_EQ(word ? g.vars().word(3) : g.vars().byte(3), c.result);
    }
}

TEST(EnemyScript, MovesAndDoubleWordsAndGameWords)
{
    ScriptFixture f;
    f.game.setMoney(123456);
    // Game word 3 receives 77 and is copied to word 2, while word 1 goes to word 3 and to game
    // word 4. Double word 0 starts at 16 x 16 = 256 and 0x6C multiplies it by game word 3 or its
    // like only in name: the figure checked below is 256 x 3 = 768, so the operand 3 is a plain
    // constant.
    f.run({{0x05, 1, 0x34, 0x12},
           {0x06, 0, 0x10, 0x00}, // dword 0 = 16 x 16
           {0x07, 3, 77, 0},
           {0x30, 2, 3, 0},
           {0x33, 1, 3, 0},
           {0x31, 1, 4, 0},
           {0x2E, 1, 2, 0},
           {0x6C, 0, 3, 0},
           {0x6D, 1, 0, 0},
           kEnd});
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.vars().word(2), 77);
    EXPECT_EQ(f.vars().word(3), 0x1234);
    EXPECT_EQ(f.game.extraVariables[4], 0x1234);
    EXPECT_EQ(f.vars().dword(0), 768u);
    EXPECT_EQ(f.vars().dword(1), 0xFFFFFFFFu) << "money 123456, divided by 0";

    // Game words are numbered 0 to 15, so 16 is the first number refused.
    ScriptFixture g;
    g.run({{0x07, 16, 1, 0}, kEnd});
    EXPECT_EQ(g.kernel.fault, RulesFault::StackFullOrBadField) << "there are sixteen game words";
}

// Word variable 0 selects the fighter to read from, as a bit mask: 0x0001 is party member 0. 0x2A
// and 0x2C name the destination variable first and the field second. 0x28 and 0x29 write to the
// running enemy whatever the mask says, and name the field first; the word constant 0x2C, 0x01 is
// 0x012C = 300.
TEST(EnemyScript, CombatantFieldsByNumber)
{
    ScriptFixture f;
    f.kernel.combatants[0].agility = 33;
    f.kernel.combatants[0].status0 = 0x0102;
    f.run({{0x05, 0, 0x01, 0x00}, // word 0: party member 0's bit
           {0x2A, 4, 6, 0},       // byte 4 = his agility (byte field 6)
           {0x2C, 5, 2, 0},       // word 5 = his status0 (word field 2)
           {0x28, 5, 61, 0},      // the enemy's defence (byte field 5)
           {0x29, 1, 0x2C, 0x01}, // the enemy's hp (word field 1) = 300
           kEnd});
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.vars().byte(4), 33);
    EXPECT_EQ(f.vars().word(5), 0x0102);
    EXPECT_EQ(f.kernel.combatants[kEnemy].defence, 61);
    EXPECT_EQ(f.kernel.combatants[kEnemy].hp, 300);

    // Word 0 is left at 0, which names no fighter. The first run records no fault, so the same
    // fixture can go on to field 8, the first one refused.
    ScriptFixture none;
    none.run({{0x2C, 5, 7, 0}, kEnd});
    EXPECT_FALSE(none.kernel.failed()) << "word fields 0 to 7 of no fighter read 0";
    none.run({{0x2C, 5, 8, 0}, kEnd});
    EXPECT_EQ(none.kernel.fault, RulesFault::CombatantOutOfRange);

    ScriptFixture badField;
    badField.run({{0x28, 24, 0, 0}, kEnd});
    EXPECT_EQ(badField.kernel.fault, RulesFault::StackFullOrBadField);
}

// With word 0 naming party member 0, each of the three writing opcodes leaves the fighter as he
// was and puts a request of kind 32 in the buffer, moving the cursor to 1. Byte variable 1 holds
// 99 so that a byte write into field 5, the defence, could not go unnoticed.
TEST(EnemyScript, WritesToAPartyMemberAreRefused)
{
    for (const u8 opcode : {0x2B, 0x2D, 0x2F}) {
        ScriptFixture f;
        f.kernel.combatants[0].gearMaxHp = 50;
        const u32 cursor = f.run({{0x05, 0, 0x01, 0x00}, {0x04, 1, 99, 0}, {opcode, 1, 5, 0}, kEnd});
        EXPECT_EQ(f.request(0, 0), 32);
        EXPECT_EQ(cursor, 1u);
        EXPECT_EQ(f.kernel.combatants[0].defence, 0);
        EXPECT_EQ(f.kernel.combatants[0].gearMaxHp, 50u);
    }
}

TEST(EnemyScript, NoFighterKeepsItsGearHitPointsInAttackRecordThree)
{
    ScriptFixture f;
    f.vars().setDword(0, 4321);
    // The second operand chooses the place in the record: 1 the two bytes of carried4, 0 the word
    // resistSelector. 0x2E with 1 reads the stored pair back into double word 1.
    f.run({{0x2F, 0, 1, 0}, {0x2F, 0, 0, 0}, {0x2E, 1, 1, 0}, kEnd}); // word 0 is 0: no fighter
    EXPECT_FALSE(f.kernel.failed());
    // The value is stored low byte first: 4321 = 0x10E1 becomes 0xE1 and 0x10.
    EXPECT_EQ(f.kernel.attacks[3].carried4[0] | f.kernel.attacks[3].carried4[1] << 8, 4321);
    EXPECT_EQ(f.kernel.attacks[3].resistSelector, 4321);
    EXPECT_EQ(f.vars().dword(1), 4321u);
}

// 0x01 writes one byte of the current request, and writing byte 0, the kind, also moves the cursor
// on. The other bytes of a request therefore have to be written before its kind. 0x75 fills a
// whole request and advances, whereas 0x3D, 0x52 and 0x03 leave the cursor alone, so it ends at 2.
TEST(EnemyScript, RequestsAreWrittenAtTheCursor)
{
    ScriptFixture f;
    f.vars().setWord(2, 0x0010);
    const u32 cursor = f.run({{0x01, 1, 7, 0},
                              {0x01, 0, 1, 0}, // kind 1, and the next request
                              {0x75, 1, 2, 3}, // a generic request
                              {0x3D, 4, 0xAA, 0xBB},
                              {0x52, 6, 2, 0},
                              {0x03, 0, 3, 0},
                              kEnd});
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(cursor, 2u);
    const std::array<u8, 8> first{1, 7, 0, 0, 0, 0, 0, 0};
    const std::array<u8, 8> generic{0x80, 0x75, 1, 2, 3, 0, 0, 0};
    // 0x3D put its two constants at bytes 4 and 5, and 0x52 put word variable 2, 0x0010, at bytes
    // 6 and 7 with the low byte first. The kind is still 0, as the script never finishes this
    // request.
    const std::array<u8, 8> pair{0, 0, 0, 0, 0xAA, 0xBB, 0x10, 0x00};
    for (u32 b = 0; b < 8; ++b) {
        EXPECT_EQ(f.request(0, b), first[b]);
        EXPECT_EQ(f.request(1, b), generic[b]);
        EXPECT_EQ(f.request(2, b), pair[b]);
        EXPECT_EQ(f.request(3, b), first[b]) << "request 0 copied into request 3";
    }
}

/// The request buffer holds 32 requests of 8 bytes, and the script table 32 bytes: a script that reaches past
/// either stops with a fault instead of writing over the kernel.
TEST(EnemyScript, RequestsAndTheScriptTableAreBounded)
{
    struct Case {
        const char* name;
        std::vector<Op> ops;
        RulesFault fault;
    };
    // Thirty-two generic requests fill the buffer exactly and leave the cursor at 32, so the write
    // that follows would land on byte 32 * 8 = 256, one past the last.
    std::vector<Op> overrun(32, Op{0x75, 0, 0, 0});
    overrun.push_back({0x01, 0, 1, 0});
    std::vector<Op> generic(33, Op{0x75, 0, 0, 0});
    // Valid bytes are 0 to 255. After one generic request the cursor is 1, so 0x01 with offset 255
    // aims at 8 + 255 = 263 and 0x02 with 250 at 258. 0x3D and 0x52 write two bytes, so at offset
    // 255 the first fits and the second does not.
    const Case cases[] = {
        {"0x01 past the buffer", {{0x75, 0, 0, 0}, {0x01, 255, 1, 0}}, RulesFault::StackFullOrBadField},
        {"0x02 past the buffer", {{0x75, 0, 0, 0}, {0x02, 250, 1, 0}}, RulesFault::StackFullOrBadField},
        {"0x03 from request 40", {{0x03, 40, 0, 0}}, RulesFault::StackFullOrBadField},
        {"0x03 into request 32", {{0x03, 0, 32, 0}}, RulesFault::StackFullOrBadField},
        {"0x3D at the last byte", {{0x3D, 255, 1, 2}}, RulesFault::StackFullOrBadField},
        {"0x52 at the last byte", {{0x52, 255, 1, 0}}, RulesFault::StackFullOrBadField},
        {"the cursor past request 31", overrun, RulesFault::StackFullOrBadField},
        {"a 33rd generic request", generic, RulesFault::StackFullOrBadField},
        {"0x70 past the table", {{0x70, 32, 1, 0}}, RulesFault::StackFullOrBadField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptFixture f;
        // The table has to be enabled, or the 0x70 case would stop with ScriptTableLocked before
        // showing its bound.
        f.kernel.enemyScripts.scriptTableEnabled = 1;
        // A marker that differs from each byte these scripts would write, so a stray write here
        // would show.
        f.kernel.enemyScripts.keepCameraRequest = 0x77;
        f.script.clear();
        // Built by hand because assemble() takes an initializer list, which cannot be made from a
        // vector of run-time length.
        for (const Op& op : c.ops)
            f.script.insert(f.script.end(), op.begin(), op.end());
        f.script.insert(f.script.end(), kEnd.begin(), kEnd.end());
        f.kernel.enemyScripts.scriptBytes = f.script;
        runEnemyScript(f.kernel, 0, 0, 0);
        EXPECT_EQ(f.kernel.fault, c.fault);
        EXPECT_EQ(f.kernel.enemyScripts.keepCameraRequest, 0x77) << "the byte behind the buffers is untouched";
    }
}

TEST(EnemyScript, TheScriptTableTakesWritesOnlyWhileEnabled)
{
    ScriptFixture f;
    // Index 31 is the last in the table, so the lock alone can be the cause of this fault; the
    // second fixture makes the same write with the table enabled.
    f.run({{0x70, 31, 9, 0}, kEnd});
    EXPECT_EQ(f.kernel.fault, RulesFault::ScriptTableLocked);
    ScriptFixture g;
    g.kernel.enemyScripts.scriptTableEnabled = 1;
    g.run({{0x70, 31, 9, 0}, kEnd});
    EXPECT_EQ(g.kernel.enemyScripts.scriptTable[31], 9);
}

TEST(EnemyScript, ARunPastTheEndStopsTheRules)
{
    // Three ways to run out of script: an action with no end marker after it, a false condition
    // whose skip finds no later condition, and an instruction cut off after three bytes.
    for (const Bytes& bytes :
         {assemble({{0x04, 1, 1, 0}}), assemble({{0x81, 1, 9, 0}, {0x04, 1, 1, 0}}), Bytes{0x04, 1, 1}}) {
        ScriptFixture f;
        f.script = bytes;
        f.kernel.enemyScripts.scriptBytes = f.script;
        runEnemyScript(f.kernel, 0, 0, 0);
        EXPECT_EQ(f.kernel.fault, RulesFault::EnemyScriptPastEnd);
    }
}

TEST(EnemyScript, TheFightersAndTheStageThatScriptsSet)
{
    ScriptFixture f;
    f.standing(4, 10);
    f.kernel.combatants[1].commandFlags = 0x0100;
    // 0x71 n v sets or clears the bit 0x8000 >> (n + 7) in the party members' flags: n = 0 is
    // 0x0100 and n = 1 is 0x0080. 0x73 takes its fighter from the mask in word 1, and the clock
    // then holds that number plus one, 4 + 1 = 5.
    f.run({{0x05, 1, 0x10, 0x00}, // word 1: fighter 4
           {0x73, 1, 0, 0},
           {0x71, 0, 1, 0},
           {0x71, 1, 0, 0},
           {0x72, 2, 5, 9},
           {0x39, 0x34, 0x12, 0},
           {0x3B, 1, 2, 3},
           {0x3C, 4, 5, 6},
           {0x69, 0, 0, 0},
           kEnd});
    EXPECT_FALSE(f.kernel.failed());
    EXPECT_EQ(f.kernel.clock.forcedNextActor, 5);
    EXPECT_EQ(f.kernel.combatants[0].commandFlags, 0x0100);
    EXPECT_EQ(f.kernel.combatants[1].commandFlags, 0x0100) << "0x71 1 clears the bit 0x0080 only";
    EXPECT_EQ(f.kernel.combatants[2].commandFlags, 0x0100);
    EXPECT_EQ(f.kernel.stageLayout.paths[2][5][0], 9);
    EXPECT_EQ(f.kernel.combatants[kEnemy].word332, 0x1234u);
    // The two opcodes fill alternate bytes from their last operand to their first: 6, 5, 4 from
    // 0x3C at the even places and 3, 2, 1 from 0x3B at the odd ones.
    EXPECT_EQ(f.kernel.combatants[kEnemy].battleBytes336, (std::array<u8, 6>{6, 3, 5, 2, 4, 1}));
    EXPECT_EQ(f.kernel.action.outcomes[kEnemy], ActionOutcome::Miss);

    ScriptFixture bad;
    bad.run({{0x72, 8, 0, 0}, kEnd});
    EXPECT_EQ(bad.kernel.fault, RulesFault::PlacePastStage);
    // 9 + 7 = 16 would shift the bit out of the 16-bit word, so 9 is the first number refused.
    ScriptFixture shift;
    shift.run({{0x71, 9, 1, 0}, kEnd});
    EXPECT_EQ(shift.kernel.fault, RulesFault::StackFullOrBadField);
    ScriptFixture last;
    last.run({{0x71, 8, 1, 0}, kEnd});
    EXPECT_FALSE(last.kernel.failed());
    EXPECT_EQ(last.kernel.combatants[0].commandFlags, 0x0001) << "8 + 7 is the last bit, 0x8000 >> 15";
}

TEST(EnemyScript, TheCameraFixReadsOneInstructionOfSceneSixtyFour)
{
    for (const bool fix : {false, true}) {
        ScriptFixture f;
        f.kernel.options.orrimKeepsCamera = fix;
        f.kernel.setup.scene = 64;
        // Filler conditions, then one instruction and the end marker, four bytes each. Starting at
        // byte 2, the run reaches the instruction after 776 steps: 2 + 4 * 776 = 3106. The opcodes
        // must therefore lie at 2, 6, 10 and so on, not at multiples of four.
        std::vector<u8> bytes(3106 + 8, 0);
        for (u32 i = 0; i < 3106; i += 4)
            bytes[i] = 0x80;
        const Op op{0x01, 0, 1, 0};
        std::copy(op.begin(), op.end(), bytes.begin() + 3106);
        std::copy(kEnd.begin(), kEnd.end(), bytes.begin() + 3110);
        f.script = bytes;
        f.kernel.enemyScripts.scriptBytes = f.script;
        // 3106 is not a multiple of four: the run starts at 2.
        for (u32 i = 2; i < 3106; i += 4)
            f.script[i] = 0x80;
        runEnemyScript(f.kernel, 0, 2, 0);
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(f.kernel.enemyScripts.keepCameraRequest, fix ? 1 : 0);
    }
}

TEST(EnemyScript, ARevealKeepsItsPlaceOnlyWithTheFix)
{
    struct Case {
        u8 hidden;
        bool fix;
        bool leaves;
    };
    // Bit 0x80 in the operand keeps the place, with or without the option. Otherwise the enemy
    // gives its place up, except that a plain 0, a reveal, keeps it when the option is on.
    const Case cases[] = {
        {0, false, true}, {0, true, false},     {1, false, true},
        {1, true, true},  {0x80, false, false}, {0x81, true, false},
    };
    const u32 entry = PlaceOccupancy::entryOf(2, true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hidden " << int{c.hidden} << ", fix " << c.fix);
        ScriptFixture f;
        f.kernel.options.revealKeepsGroup = c.fix;
        f.kernel.places[kEnemy].position = 2;
        f.kernel.places[kEnemy].occupant = 0;
        // The entry starts with one occupant, so its count drops to 0 if the enemy leaves and
        // stays 1 if it does not.
        f.kernel.occupancy.entries[entry] = {1, 0x01};
        f.run({{0x63, c.hidden, 0, 0}, kEnd});
        EXPECT_FALSE(f.kernel.failed());
        // The operand is stored whole, including the bit 0x80.
        EXPECT_EQ(f.kernel.places[kEnemy].hidden, c.hidden);
        EXPECT_EQ(f.kernel.occupancy.entries[entry].count, c.leaves ? 0 : 1);
    }
}

TEST(EnemyScript, TheSecondFormWritesItsOwnGearHitPointsOnlyWithTheFix)
{
    struct Case {
        const char* name;
        bool fix;
        u8 scene, kind, b2;
        bool own;
    };
    // The second case meets all the conditions and each case after it changes one of them, so each
    // condition is shown to matter on its own. When one is not met, the value goes to attack
    // record three as it does for no fighter.
    const Case cases[] = {
        {"without the fix", false, 63, 1, 1, false}, {"with the fix", true, 63, 1, 1, true},
        {"another scene", true, 62, 1, 1, false},    {"another kind", true, 63, 2, 1, false},
        {"the maximum", true, 63, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptFixture f;
        f.kernel.options.orrimSecondFormHp = c.fix;
        f.kernel.setup.scene = c.scene;
        f.kernel.places[kEnemy].id = c.kind;
        f.kernel.combatants[kEnemy].gearHp = 7;
        f.vars().setDword(0, 4321);
        f.run({{0x2F, 0, c.b2, 0}, kEnd}); // word 0 is 0: no fighter
        EXPECT_FALSE(f.kernel.failed());
        EXPECT_EQ(f.kernel.combatants[kEnemy].gearHp, c.own ? 4321u : 7u);
        const AttackRecord& three = f.kernel.attacks[3];
        // Reads the part of the record that the second operand selects; it must stay 0 when the
        // enemy's own gear hit points took the value.
        const u32 recordWord = c.b2 != 0 ? (three.carried4[0] | three.carried4[1] << 8) : three.resistSelector;
        EXPECT_EQ(recordWord, c.own ? 0u : 4321u);
    }
}

TEST(EnemyScript, TheReactionScriptMarksAndPerformsItsRequests)
{
    ScriptFixture f;
    f.kernel.enemyScripts.hasEntry2[0] = 1;
    // Entry 2 is where the reaction starts. Offset 4 passes over the leading kEnd, so a run that
    // began at byte 0 would end at once without a request and the queue check would fail.
    f.kernel.enemyScripts.banks[0].entries[2] = 4;
    f.script = assemble({kEnd, {0x62, 0, 0, 0}, {0x01, 0, 3, 0}, kEnd});
    f.kernel.enemyScripts.scriptBytes = f.script;
    EXPECT_TRUE(runEnemyReactionScript(f.kernel, kEnemy));
    EXPECT_FALSE(f.kernel.failed());
    ASSERT_EQ(f.kernel.queueCount, 1u);
    EXPECT_EQ(f.kernel.queue[0].performance, Performance::Pose);

    // No script bytes are set: the function returns false without a fault because status0 holds
    // 0x8000.
    ScriptFixture down;
    down.kernel.combatants[kEnemy].status0 = 0x8000;
    down.kernel.enemyScripts.hasEntry2[0] = 1;
    EXPECT_FALSE(runEnemyReactionScript(down.kernel, kEnemy));
    EXPECT_FALSE(down.kernel.failed()) << "a fallen enemy does not react";

    // Unless its guard flags hold 0x0800: it is only hidden, and reacts.
    ScriptFixture hidden;
    hidden.kernel.combatants[kEnemy].status0 = 0x8000;
    hidden.kernel.combatants[kEnemy].guardFlags = 0x0800;
    hidden.kernel.enemyScripts.hasEntry2[0] = 1;
    hidden.kernel.enemyScripts.banks[0].entries[2] = 4;
    hidden.script = f.script;
    hidden.kernel.enemyScripts.scriptBytes = hidden.script;
    EXPECT_TRUE(runEnemyReactionScript(hidden.kernel, kEnemy));
    EXPECT_EQ(hidden.kernel.queueCount, 1u);
}

// The cursor is kept between calls, so the second request lands in slot 1 instead of over slot 0.
// The argument is the enemy index, and index 1 acts as fighter 3 + 1 = 4.
TEST(EnemyScript, TheStepScriptGoesOnWhereItStopped)
{
    ScriptFixture f;
    f.kernel.enemyScripts.hasEntry3[1] = 1;
    f.kernel.enemyScripts.stepEnabled[1] = 1;
    f.standing(4, 10);
    f.script = assemble({{0x75, 0, 0, 0}, kEnd});
    f.kernel.enemyScripts.scriptBytes = f.script;
    EXPECT_TRUE(runEnemyStepScript(f.kernel, 1));
    EXPECT_EQ(f.kernel.clock.currentActor, 4);
    EXPECT_EQ(f.kernel.enemyScripts.stepCursor, 1);
    EXPECT_TRUE(runEnemyStepScript(f.kernel, 1));
    EXPECT_EQ(f.kernel.enemyScripts.stepCursor, 2);
    EXPECT_EQ(f.request(1, 0), 0x80);
}

TEST(EnemyScript, ReactionVariablesDescribeWhatWasDone)
{
    ScriptFixture f;
    f.kernel.action.effectWord = {1, 2, 3, 4};
    f.kernel.action.lastActionNumber = 6;
    // Byte variable 14 becomes 1 because the first target, fighter 3, has its bit in the shown
    // mask.
    f.kernel.action.shownMask = 1u << kEnemy;
    f.kernel.input.firstTargets[0] = kEnemy;
    prepareReactionVariables(f.kernel, 0, kEnemy);
    EnemyScriptRun v = f.vars();
    EXPECT_EQ(v.word(7), 1);
    EXPECT_EQ(v.byte(9), 1);
    EXPECT_EQ(v.byte(12), 4);
    EXPECT_EQ(v.byte(13), 6);
    EXPECT_EQ(v.byte(14), 1);

    ScriptFixture high;
    // 31 is the highest target number accepted, and 32 below is the first to fault.
    high.kernel.input.firstTargets[0] = 31;
    high.kernel.action.shownMask = 1;
    prepareReactionVariables(high.kernel, 0, kEnemy);
    EXPECT_EQ(high.vars().byte(14), 1) << "31 names bit 0x0001 of the shown mask";
    high.kernel.input.firstTargets[0] = 32;
    prepareReactionVariables(high.kernel, 0, kEnemy);
    EXPECT_EQ(high.kernel.fault, RulesFault::StackFullOrBadField);
}

} // namespace
} // namespace corvath

namespace corvath {
namespace {

/// Scripts of random bytes, most of them real opcodes, run as turns and reactions and carried out: each ends
/// in a fault or plays on, and a run never goes backwards, so none can hang.
TEST(EnemyScript, RandomScriptsEndInAFaultOrPlayOn)
{
    // Counts the trials that fault; the check at the end makes sure the random bytes do reach the
    // kernel's limits and do not just play through.
    u32 faults = 0;
    for (u32 trial = 0; trial < 400; ++trial) {
        // The product wraps around in 32 bits and gives each trial a different starting value. It
        // depends on the trial number alone, so a failing trial repeats on each run.
        u32 noise = trial * 2654435761u + 1;
        const auto next = [&] { return static_cast<u8>(nextRandom(noise) & 0xFF); };
        ScriptFixture f;
        f.seed = trial;
        f.standing(1, 50);
        // The random byte goes into the high half of the status, so in some trials 0x8000 is set
        // and fighter 4 counts as fallen when its reaction is asked for.
        f.standing(4, 80).status0 = static_cast<u16>(next() << 8);
        f.kernel.places[4].inGear = next() & 1;
        f.kernel.enemyScripts.scriptTableEnabled = next() & 1;
        // One to 64 whole instructions, 4 to 256 bytes.
        f.script.resize(4 * (1 + next() % 64));
        // At the first byte of an instruction, about half the picks are limited to opcodes below
        // 0x80, so that actions come up more often than evenly spread bytes would give.
        for (u32 i = 0; i < f.script.size(); ++i)
            f.script[i] = i % 4 == 0 && (next() & 1) ? static_cast<u8>(next() % 0x80) : next();
        f.kernel.enemyScripts.scriptBytes = f.script;
        for (u32 e = 0; e < 2; ++e) {
            // The reaction entry is a random offset up to 255, so a run may begin in the middle of
            // an instruction or beyond the end of a short script.
            f.kernel.enemyScripts.banks[e].entries = {0, 4, next(), 8};
            f.kernel.enemyScripts.hasEntry2[e] = 1;
        }
        // The turn script has to run first, since it writes the requests that the next call
        // carries out. The queue is then emptied so that the reaction does not add to what the
        // turn left.
        runEnemyTurnScript(f.kernel, kEnemy);
        performTurnRequests(f.kernel, kEnemy);
        f.kernel.queueCount = 0;
        runEnemyReactionScript(f.kernel, 4);
        faults += f.kernel.failed() ? 1 : 0;
    }
    EXPECT_GT(faults, 0u);
}

} // namespace
} // namespace corvath
