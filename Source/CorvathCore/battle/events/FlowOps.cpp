// Instructions 0 to 23, which the run loop handles itself: the level's end, jumps and tests, entries started in
// other contexts, and the variables' arithmetic; with the run's own 34 and 44.
#include "battle/events/ScriptInstructions.h"
#include "battle/session/BattleKernel.h"

#include <algorithm>

namespace corvath::script_ops {

namespace {

// Variables are addressed by byte offset, two bytes each, so offsets below 0x400 cover indexes 0
// to 511.
constexpr u16 kVariableLimit = 0x400;
constexpr u8 kFirstImmediateBit = 0x80, kSecondImmediateBit = 0x40;
constexpr u8 kFreeByte = 0xFF;
constexpr u8 kMoveFirstMark = 254;

/// The variable a word names; none, with fault 22, when it names none.
s16* variableAt(ScriptCall& call, u16 word)
{
    // Halving the offset gives the index: 0x3FE names the last variable, 511, and an odd word such
    // as 5 names the same one as 4.
    if (word >= kVariableLimit) {
        call.kernel.fail(RulesFault::VariableOperandOutOfRange);
        return nullptr;
    }
    return &call.kernel.script.variables[word >> 1];
}

/// A word read as a value: the word itself when the flag byte says so, else the variable it names.
u16 flaggedValue(ScriptCall& call, u16 word, bool immediate)
{
    if (immediate)
        return word;
    // An immediate word has already been returned, so it is not held to the variable range. The 0
    // given for a bad variable looks like a real value, so callers must test failed() before they
    // use it.
    const s16* variable = variableAt(call, word);
    return variable ? static_cast<u16>(*variable) : 0;
}

/// Instructions of a destination variable, a second word and a flag byte.
template <typename Operation>
s32 arithmetic(ScriptCall& call, Operation operation)
{
    const u16 first = call.word(1);
    const u16 second = call.word(3);
    const u8 flags = call.byte(5);
    // The first word must name a variable even when its immediate bit is set, because the result
    // is written there.
    s16* destination = variableAt(call, first);
    if (!destination)
        return kStay;
    // With the immediate bit the word itself is the left value. Word 0x10 then gives a = 0x10,
    // while the result still goes to variable 8.
    const u16 a = flags & kFirstImmediateBit ? first : static_cast<u16>(*destination);
    const u16 b = flaggedValue(call, second, flags & kSecondImmediateBit);
    // Catches a failed operand read as well as a bad second variable, before anything is written.
    if (call.kernel.failed())
        return kStay;
    *destination = static_cast<s16>(operation(a, b));
    return call.done();
}

/// Instructions of one variable word.
template <typename Operation>
s32 unary(ScriptCall& call, Operation operation)
{
    s16* variable = variableAt(call, call.word(1));
    if (!variable || call.kernel.failed())
        return kStay;
    *variable = static_cast<s16>(operation(static_cast<u16>(*variable)));
    return call.done();
}

/// Instructions of a variable and a variable holding a count.
template <typename Operation>
s32 shift(ScriptCall& call, Operation operation)
{
    s16* variable = variableAt(call, call.word(1));
    const s16* count = variableAt(call, call.word(3));
    // Both words are variables here, with no immediate form. The count is cut to 0 to 31, so 32
    // shifts by nothing, while 16 to 31 push every bit out of the 16-bit result.
    if (!variable || !count || call.kernel.failed())
        return kStay;
    *variable = static_cast<s16>(operation(static_cast<u16>(*variable), static_cast<u16>(*count) & 31));
    return call.done();
}

// Tests 2 to 5 compare as signed, so 0xFFFF counts as -1 and is less than 1; the others work on
// the raw bits.
bool testHolds(u8 test, u16 a, u16 b)
{
    const s16 sa = static_cast<s16>(a), sb = static_cast<s16>(b);
    const u8 bit = static_cast<u8>(b);
    switch (test) {
    case 0: return a == b;
    case 1:
    case 7: return a != b;
    case 2: return sa > sb;
    case 3: return sa < sb;
    case 4: return sa >= sb;
    case 5: return sa <= sb;
    case 6: return (a & b) != 0;
    case 8: return a != 0 || b != 0;
    // The bit number is the low byte of b. Bits from 16 up count as clear, which keeps test 10 the
    // exact opposite of test 9: a = 5 with b = 2 passes 9 and fails 10.
    case 9: return bit < 16 && (a >> bit & 1) != 0;
    case 10: return bit >= 16 || (a >> bit & 1) == 0;
    // Tests 11 to 15 never hold, so testOrJump always jumps on them.
    default: return false;
    }
}

} // namespace

s32 end(ScriptCall& call)
{
    BattleScriptContext& record = call.record;
    const u8 level = record.currentLevel;
    // The running level is freed before level 0 is filled. When the running level is itself 0, the
    // later writes must win, or the context would be left without a position.
    record.levelPc[level] = kFreeLevel;
    record.levelState[level] = kFreeByte;
    record.levelEntry[level] = kFreeByte;
    // Level 0 goes back to entry 1 of this context. The new position is already stored, so the
    // answer is kStay.
    record.levelPc[0] = scriptEntryOffset(call.kernel, call.context, 1);
    record.levelEntry[0] = 1;
    record.levelState[0] = 7;
    record.currentLevel = 0;
    record.awaitedEntry = kFreeByte;
    return kStay;
}

// The target replaces the level's position as it stands and is not added to it. After a failed
// read the position is left alone.
s32 jump(ScriptCall& call)
{
    const u16 target = call.word(1);
    if (!call.kernel.failed())
        call.record.levelPc[call.record.currentLevel] = target;
    return kStay;
}

// Goes on when the test holds and jumps when it fails, so the target is where the skipped part
// ends. Flags 0x42, for example, compare the first word's variable with the second word itself,
// using test 2, signed greater.
s32 testOrJump(ScriptCall& call)
{
    const u16 first = call.word(1);
    const u16 second = call.word(3);
    const u8 flags = call.byte(5);
    const u16 target = call.word(6);
    const u16 a = flaggedValue(call, first, flags & kFirstImmediateBit);
    const u16 b = flaggedValue(call, second, flags & kSecondImmediateBit);
    if (call.kernel.failed())
        return kStay;
    // Both values are kept whichever way the test goes.
    call.kernel.script.operands[0] = a;
    call.kernel.script.operands[1] = b;
    if (testHolds(flags & 0x0F, a, b))
        return call.done();
    call.record.levelPc[call.record.currentLevel] = target;
    return kStay;
}

s32 startEntry(ScriptCall& call)
{
    return call.kernel.startScriptEntry(call.context, call.pc);
}

s32 startEntryWaitRunning(ScriptCall& call)
{
    return call.kernel.awaitScriptEntry(call.context, call.pc, false);
}

s32 startEntryWaitEnded(ScriptCall& call)
{
    return call.kernel.awaitScriptEntry(call.context, call.pc, true);
}

s32 endRunAfterPass(ScriptCall& call)
{
    call.kernel.script.passesLeft = 2;
    return call.done();
}

s32 setRunMark(ScriptCall& call)
{
    const u8 mark = call.byte(1);
    if (call.kernel.failed())
        return kStay;
    // The mark is stored before the move, so it stays set even if the move fails and the
    // instruction answers kStay.
    call.record.runMark = mark;
    if (mark == kMoveFirstMark)
        call.kernel.moveContextFirst(call.context);
    return call.kernel.failed() ? kStay : call.done();
}

s32 set(ScriptCall& call)
{
    return arithmetic(call, [](u16, u16 b) { return b; });
}

s32 setOne(ScriptCall& call)
{
    return unary(call, [](u16) { return u16{1}; });
}

s32 setZero(ScriptCall& call)
{
    return unary(call, [](u16) { return u16{0}; });
}

s32 add(ScriptCall& call)
{
    // The sum is narrowed to 16 bits and wraps: 0xFFFF + 2 leaves 1.
    return arithmetic(call, [](u16 a, u16 b) { return a + b; });
}

s32 subtract(ScriptCall& call)
{
    return arithmetic(call, [](u16 a, u16 b) { return a - b; });
}

s32 orBits(ScriptCall& call)
{
    return arithmetic(call, [](u16 a, u16 b) { return a | b; });
}

s32 clearBits(ScriptCall& call)
{
    return arithmetic(call, [](u16 a, u16 b) { return a & ~b; });
}

s32 increment(ScriptCall& call)
{
    return unary(call, [](u16 a) { return a + 1; });
}

s32 decrement(ScriptCall& call)
{
    return unary(call, [](u16 a) { return a - 1; });
}

s32 andBits(ScriptCall& call)
{
    return arithmetic(call, [](u16 a, u16 b) { return a & b; });
}

s32 xorBits(ScriptCall& call)
{
    return arithmetic(call, [](u16 a, u16 b) { return a ^ b; });
}

s32 shiftLeft(ScriptCall& call)
{
    return shift(call, [](u16 a, u16 n) { return u32{a} << n; });
}

s32 shiftRight(ScriptCall& call)
{
    // The shift is unsigned, so no sign bit is copied in: -2, held as 0xFFFE, becomes 0x7FFF after
    // one step.
    return shift(call, [](u16 a, u16 n) { return u32{a} >> n; });
}

s32 random(ScriptCall& call)
{
    return unary(call, [&](u16) { return call.kernel.draw(); });
}

// The limit comes first and is a plain number; the variable follows. The result runs from 0 to n
// inclusive: with n = 5, a draw of 13 gives 13 % 6 = 1.
s32 randomBelow(ScriptCall& call)
{
    const u16 n = call.word(1);
    s16* variable = variableAt(call, call.word(3));
    if (!variable || call.kernel.failed())
        return kStay;
    // A limit of 0 stores 0 without taking a draw, so the generator does not advance.
    if (n == 0)
        *variable = 0;
    else if (n == 0xFFFF)
        *variable = static_cast<s16>(call.kernel.draw());
    else
        *variable = static_cast<s16>(call.kernel.draw() % (n + 1));
    return call.done();
}

s32 multiply(ScriptCall& call)
{
    // Widening to u32 matters, since two large u16 values would otherwise multiply as int and
    // overflow. Only the low 16 bits are kept: 300 * 300 = 90000 is stored as 24464.
    return arithmetic(call, [](u16 a, u16 b) { return u32{a} * b; });
}

s32 divide(ScriptCall& call)
{
    // Division is unsigned, so -6 / 2 is 0xFFFA / 2 = 32765. Dividing by zero raises no fault and
    // stores 0xFFFF, which reads back as -1.
    return arithmetic(call, [](u16 a, u16 b) { return b == 0 ? 0xFFFFu : u32{a} / b; });
}

} // namespace corvath::script_ops

namespace corvath {

namespace {
constexpr u8 kEntryIndexBits = 0x1F;
constexpr u8 kNoAwaitedEntry = 0xFF;
} // namespace

s32 BattleKernel::startScriptEntry(u32 caller, u32 pc)
{
    const u8 target = scriptByte(pc, 1);
    const u8 entryByte = scriptByte(pc, 2);
    if (failed())
        return kStay;
    if (target >= kScriptContextCount) {
        fail(RulesFault::ContextOutOfRange);
        return kStay;
    }
    BattleScriptContext& record = script.contexts[caller];
    BattleScriptContext& started = script.contexts[target];
    // The search begins at 1 because level 0 holds the context's base entry, which `end` puts
    // back. The lowest free level is taken.
    for (u32 level = 1; level < kScriptLevelCount; ++level) {
        if (started.levelPc[level] != kFreeLevel)
            continue;
        const u8 entry = entryByte & kEntryIndexBits;
        // The entry byte carries two values: 0x45 is entry 5 in its low five bits and state 2 in
        // its top three.
        started.levelState[level] = static_cast<u8>(entryByte >> 5);
        started.levelPc[level] = scriptEntryOffset(*this, target, entry);
        started.levelEntry[level] = entry;
        // The caller notes what it started and where; awaitScriptEntry reads this to tell a first
        // call from a repeat.
        record.awaitedEntry = entry;
        record.awaitedContext = target;
        return failed() ? kStay : 3;
    }
    // With no free level nothing has changed, and kStay lets the instruction try again.
    return kStay;
}

s32 BattleKernel::awaitScriptEntry(u32 caller, u32 pc, bool untilEnded)
{
    const u8 target = scriptByte(pc, 1);
    const u8 entry = scriptByte(pc, 2) & kEntryIndexBits;
    if (failed())
        return kStay;
    BattleScriptContext& record = script.contexts[caller];
    // Without the option, the entry number alone identifies the start, whichever context it was
    // made in.
    const bool started =
        record.awaitedEntry == entry && (!options.waitedStartNamesActor || record.awaitedContext == target);
    // The start's own answer is dropped in favour of kStay, so the same instruction comes back and
    // reaches the wait below. If no level was free, awaitedEntry is unchanged and the start is
    // tried again.
    if (!started) {
        startScriptEntry(caller, pc);
        return kStay;
    }
    // A matching awaitedEntry skips startScriptEntry and its range check, so the target is checked
    // here before it is used as an index.
    if (target >= kScriptContextCount) {
        fail(RulesFault::ContextOutOfRange);
        return kStay;
    }
    const BattleScriptContext& waited = script.contexts[target];
    if (!untilEnded) {
        if (waited.currentEntry != entry)
            return kStay;
        // Forgetting the entry makes the next wait on it start it afresh.
        record.awaitedEntry = kNoAwaitedEntry;
        return 3;
    }
    // The entry counts as unfinished while it is current or still sits on any level, even one that
    // is not running.
    const bool held =
        waited.currentEntry == entry || std::ranges::find(waited.levelEntry, entry) != waited.levelEntry.end();
    return held ? kStay : 3;
}

void BattleKernel::moveContextFirst(u32 context)
{
    std::array<u8, kScriptContextCount>& order = script.runOrder;
    auto at = std::ranges::find(order, static_cast<u8>(context));
    // A context not yet in the order may take the last place, but only if that is free; otherwise
    // the shift would push another context out.
    if (at == order.end()) {
        if (order.back() != 0xFF) {
            fail(RulesFault::ContextOutOfRange);
            return;
        }
        at = order.end() - 1;
    }
    // Everything before the found place moves back by one, and the others keep their order: 2, 5,
    // 7 becomes 7, 2, 5. The ranges overlap, so the copy has to run from the back.
    std::move_backward(order.begin(), at, at + 1);
    order.front() = static_cast<u8>(context);
}

} // namespace corvath
