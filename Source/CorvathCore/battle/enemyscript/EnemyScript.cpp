/*
 * Interprets the enemies' byte programs. A run reads four bytes at a time: opcodes below 0x80 are
 * carried out as actions, and the others are conditions that decide whether the actions after them
 * run or are skipped. Turn, reaction and step scripts share this loop and differ in their entry
 * point and in what they clear first. Requests collect in one buffer shared by all enemies, so it
 * must be cleared and used up before another script writes to it; only the reaction carries them
 * out here. A fault in the kernel stops every run.
 */
#include "battle/enemyscript/EnemyScript.h"

#include "battle/enemyscript/EnemyRequests.h"
#include "battle/session/BattleKernel.h"

#include <optional>

namespace corvath {

namespace {

constexpr u8 kEndMarker = 0xFD;
constexpr u8 kLastEndMarker = 0xFF;
constexpr u8 kAlwaysTrue = 0x80;
constexpr u8 kAlsoTrue = 0x9A;
constexpr u8 kAnyOf = 0x99;
constexpr u8 kReactionMark = 0x62;
constexpr u16 kDown = static_cast<u16>(StatusBit::Down);
constexpr u16 kHiddenUntilRevealed = 0x0800; ///< In `guardFlags`: a fallen enemy that is only hidden still acts.
constexpr u8 kHiddenBit = 0x80;

// The one instruction that the camera fix reads another way: the scene and place of it.
constexpr u8 kCameraFixScene = 64;
constexpr u32 kCameraFixOffset = 3106;

bool isEnd(u8 opcode)
{
    return opcode == kEndMarker || opcode == kLastEndMarker;
}

bool isCondition(u8 opcode)
{
    // 0xFE is no end marker and so counts as a condition here, one that `holds` answers with
    // false.
    return opcode >= 0x80 && !isEnd(opcode);
}

std::optional<EnemyInstruction> readInstruction(BattleKernel& kernel, u32 offset)
{
    const ByteSpan bytes = kernel.enemyScripts.scriptBytes;
    // The offset is compared first because the subtraction is unsigned and would wrap for an
    // offset past the end. With 10 bytes, offset 6 is the last that can be read.
    if (offset > bytes.size() || bytes.size() - offset < 4) {
        kernel.fail(RulesFault::EnemyScriptPastEnd);
        return std::nullopt;
    }
    return EnemyInstruction{bytes[offset], bytes[offset + 1], bytes[offset + 2], bytes[offset + 3]};
}

/// A member of an any-of group: 0x99 and 0x9C up leave the group's value as it was.
std::optional<bool> memberValue(EnemyScriptRun& run, const EnemyInstruction& in)
{
    if (in.opcode == kAlwaysTrue || in.opcode == kAlsoTrue)
        return true;
    // An any-of inside a group does not open a second group; it is passed over like the opcodes
    // without a meaning.
    if (in.opcode == kAnyOf || in.opcode >= 0x9C)
        return std::nullopt;
    return evalEnemyCondition(run, in);
}

/// Evaluates the group of conditions after an any-of at `offset`; leaves `offset` at the first that is not one.
bool evalAnyOf(EnemyScriptRun& run, u32& offset)
{
    bool any = false;
    while (!run.kernel.failed()) {
        const auto in = readInstruction(run.kernel, offset);
        if (!in || !isCondition(in->opcode))
            break;
        // The member is evaluated before the `||`, so each one is tested even when the group is
        // already true, and a fault in a later member still shows. A member without a value counts
        // as false and changes nothing; an empty group is false.
        any = memberValue(run, *in).value_or(false) || any;
        offset += 4;
    }
    return any;
}

// `next` moves only for an any-of, past its whole group. A true result therefore goes on behind
// the group, and a false one starts skipping there.
bool holds(EnemyScriptRun& run, const EnemyInstruction& in, u32& next)
{
    if (in.opcode == kAlwaysTrue || in.opcode == kAlsoTrue)
        return true;
    if (in.opcode == kAnyOf)
        return evalAnyOf(run, next);
    if (in.opcode >= 0x9C)
        return false;
    return evalEnemyCondition(run, in);
}

/// Past a false condition: the conditions that follow it, then its block of actions, up to the next condition
/// of 0x80 to 0xEF.
std::optional<u32> skipBlock(BattleKernel& kernel, u32 offset)
{
    // Conditions in a row work as a logical and: once one is false, the rest are stepped over
    // untested. The flag drops at the first instruction that is not a condition, and from then on
    // a condition starts a new block.
    bool inConditions = true;
    for (;;) {
        const auto in = readInstruction(kernel, offset);
        if (!in)
            return std::nullopt;
        if (inConditions && isCondition(in->opcode)) {
            offset += 4;
            continue;
        }
        inConditions = false;
        // End markers do not stop the skip; they close only the branch they stand in. With a false
        // condition at 100, a condition at 104, an action at 108, 0xFF at 112 and 0x81 at 116, the
        // result is 116. A script with no later condition runs off its bytes and faults in
        // readInstruction.
        if (in->opcode >= 0x80 && in->opcode < 0xF0)
            return offset;
        offset += 4;
    }
}

// Works on a copy, so the script bytes stay as loaded. The b3 it changes is the value
// setRequestConstant stores as keepCameraRequest, and the same option makes cameraKept true there.
EnemyInstruction withCameraFix(const BattleKernel& kernel, EnemyInstruction in, u32 offset)
{
    if (kernel.options.orrimKeepsCamera && offset == kCameraFixOffset && in.opcode == 1 && in.b1 == 0 && in.b2 == 1 &&
        kernel.setup.scene == kCameraFixScene)
        in.b3 = 1;
    return in;
}

void clearRequestsAndQueue(BattleKernel& kernel)
{
    // Zero is the kind of an end request, so each request the script leaves unwritten reads as an
    // end. The runner needs at least one of them.
    kernel.enemyScripts.requests.fill(0);
    for (PerformanceRecord& record : kernel.queue)
        record.performance = 255;
}

bool actsDespiteDown(const Combatant& c)
{
    return !(c.status0 & kDown) || (c.guardFlags & kHiddenUntilRevealed);
}

bool validEnemyCombatant(BattleKernel& kernel, u32 combatant)
{
    if (combatant < kFirstEnemySlot || combatant >= kCombatantCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return false;
    }
    return true;
}

using Condition = bool (*)(EnemyScriptRun&, const EnemyInstruction&);

bool enemyDown(EnemyScriptRun& run, const EnemyInstruction& in)
{
    // The operand is a fighter's slot itself, not the number of a variable that holds one.
    if (in.b1 >= kCombatantCount) {
        run.kernel.fail(RulesFault::CombatantOutOfRange);
        return false;
    }
    return run.kernel.combatants[in.b1].status0 & kDown;
}

bool placeEmpty(EnemyScriptRun& run, const EnemyInstruction& in)
{
    if (in.b1 >= run.kernel.occupancy.entries.size()) {
        run.kernel.fail(RulesFault::PlacePastStage);
        return false;
    }
    return run.kernel.occupancy.entries[in.b1].count == 0;
}

bool allEnemiesHidden(const BattleKernel& kernel)
{
    // One enemy slot without the hidden bit is enough for false, whether or not a living fighter
    // stands in it.
    for (u32 s = kFirstEnemySlot; s < kCombatantCount; ++s)
        if (!(kernel.places[s].hidden & kHiddenBit))
            return false;
    return true;
}

/// Conditions 0x81 to 0x9B, in order; all comparisons unsigned.
constexpr std::array<Condition, 27> kConditions{
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.byte(in.b1) == in.b2; },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.word(in.b1) == in.constant(); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.byte(in.b1) <= in.b2; },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.word(in.b1) <= in.constant(); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.byte(in.b1) >= in.b2; },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.word(in.b1) >= in.constant(); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.byte(in.b1) == r.byte(in.b2); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.word(in.b1) == r.word(in.b2); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.byte(in.b2) >= r.byte(in.b1); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.word(in.b2) >= r.word(in.b1); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return (r.byte(in.b1) & in.b2) != 0; },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return (r.word(in.b1) & in.constant()) != 0; },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return (r.byte(in.b1) & r.byte(in.b2)) != 0; },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return (r.word(in.b1) & r.word(in.b2)) != 0; },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.byte(in.b1) != in.b2; },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.word(in.b1) != in.constant(); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.byte(in.b1) != r.byte(in.b2); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.word(in.b1) != r.word(in.b2); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.dword(in.b1) == r.dword(in.b2); },
    [](EnemyScriptRun& r, const EnemyInstruction& in) { return r.dword(in.b2) >= r.dword(in.b1); },
    enemyDown,
    placeEmpty,
    [](EnemyScriptRun& r, const EnemyInstruction&) { return (r.kernel.standingMask & 0x3) == 0; },
    [](EnemyScriptRun& r, const EnemyInstruction&) {
        // The first test holds when no bit from bit 5 up is set: 0x1F passes, 0x20 does not. The
        // second covers enemies that still stand but are all hidden.
        return r.kernel.standingMask < 0x20 || allEnemiesHidden(r.kernel);
    },
    [](EnemyScriptRun&, const EnemyInstruction&) { return false; }, // 0x99 is the runner's.
    [](EnemyScriptRun&, const EnemyInstruction&) { return true; },  // 0x9A.
    [](EnemyScriptRun& r, const EnemyInstruction&) {
        return (r.kernel.places[r.combatant()].hidden & kHiddenBit) != 0;
    },
};

} // namespace

bool evalEnemyCondition(EnemyScriptRun& run, const EnemyInstruction& instruction)
{
    // The subtraction is unsigned, so an opcode below 0x81 wraps to a huge index and gives false,
    // just like one above 0x9B. 0x9B itself gives 26, the last entry.
    const u32 index = instruction.opcode - 0x81u;
    return index < kConditions.size() && kConditions[index](run, instruction);
}

u32 runEnemyScript(BattleKernel& kernel, u32 enemy, u32 start, u32 cursor, bool* mark)
{
    if (kernel.failed())
        return cursor;
    EnemyScriptRun run{kernel, enemy, cursor, mark};
    u32 offset = start;
    while (!kernel.failed()) {
        const auto read = readInstruction(kernel, offset);
        if (!read || isEnd(read->opcode))
            break;
        const EnemyInstruction in = withCameraFix(kernel, *read, offset);
        u32 next = offset + 4;
        if (in.opcode < 0x80) {
            // The mark is only ever set here, so the caller must start it at false. The
            // instruction itself then does nothing in the opcode table.
            if (mark && in.opcode == kReactionMark)
                *mark = true;
            execEnemyScriptOp(run, in);
            offset = next;
            continue;
        }
        // When the condition holds, the run simply goes on with what follows: another condition to
        // test or the block's first action.
        if (holds(run, in, next)) {
            offset = next;
            continue;
        }
        const auto skipped = skipBlock(kernel, next);
        if (!skipped)
            break;
        offset = *skipped;
    }
    return run.cursor;
}

void runEnemyTurnScript(BattleKernel& kernel, u32 combatant)
{
    if (kernel.failed() || !validEnemyCombatant(kernel, combatant))
        return;
    const u32 e = combatant - kFirstEnemySlot;
    clearRequestsAndQueue(kernel);
    kernel.enemyScripts.messageCount = 0;
    // Entry 0 is the turn script. The requests stay in the buffer until performTurnRequests is
    // called for the same fighter.
    runEnemyScript(kernel, e, kernel.enemyScripts.banks[e].entries[0], 0);
}

bool runEnemyReactionScript(BattleKernel& kernel, u32 combatant)
{
    if (kernel.failed() || !validEnemyCombatant(kernel, combatant))
        return false;
    if (!actsDespiteDown(kernel.combatants[combatant]))
        return false;
    EnemyScriptState& scripts = kernel.enemyScripts;
    const u32 e = combatant - kFirstEnemySlot;
    // Done even for an enemy without a reaction script, so the first request reads as an end and
    // not as a leftover of an earlier script.
    scripts.requests[0] = 0;
    bool marked = false;
    if (scripts.hasEntry2[e]) {
        // Only the requests and the message count are cleared, not the queue, so the reaction's
        // records join those already there.
        scripts.requests.fill(0);
        scripts.messageCount = 0;
        runEnemyScript(kernel, e, scripts.banks[e].entries[2], 0, &marked);
        // A first kind of 0 means the script asked for nothing, and the runner is not called.
        if (!kernel.failed() && scripts.requests[0] != 0)
            performReactionRequests(kernel, combatant);
    }
    return marked;
}

bool runEnemyStepScript(BattleKernel& kernel, u32 enemy)
{
    // An index past the enemy slots is passed over as success; only a fault already standing gives
    // false.
    if (kernel.failed() || enemy >= kEnemySlotCount)
        return !kernel.failed();
    EnemyScriptState& scripts = kernel.enemyScripts;
    if (scripts.hasEntry3[enemy] != 1 || scripts.stepEnabled[enemy] != 1)
        return true;
    const u32 combatant = kFirstEnemySlot + enemy;
    // Set before the test for a fallen enemy, so the clock names this fighter even when its script
    // does not run.
    kernel.clock.currentActor = static_cast<u8>(combatant);
    if (!actsDespiteDown(kernel.combatants[combatant]))
        return true;
    clearRequestsAndQueue(kernel);
    scripts.messageCount = 0;
    // The script starts at entry 3 each time; what carries over is the request position.
    // stepCursor is a single value, so the next enemy's step script goes on from where this one
    // stopped.
    scripts.stepCursor =
        static_cast<u8>(runEnemyScript(kernel, enemy, scripts.banks[enemy].entries[3], scripts.stepCursor));
    return !kernel.failed();
}

void prepareReactionVariables(BattleKernel& kernel, u32 acting, u32 enemy)
{
    // A party member has no script variables, so the call ends without a fault.
    if (kernel.failed() || isPartySlot(enemy))
        return;
    if (!validEnemyCombatant(kernel, enemy) || acting >= kCombatantCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return;
    }
    EnemyScriptRun run{kernel, enemy - kFirstEnemySlot, 0};
    run.setWord(7, static_cast<u16>(1u << acting));
    for (u32 i = 0; i < 4; ++i)
        run.setByte(9 + i, kernel.action.effectWord[i]);
    run.setByte(13, kernel.action.lastActionNumber);
    const u8 chosen = kernel.input.firstTargets[acting];
    u16 bit = 0;
    // Values 0 to 15 count bits from the bottom and 16 to 31 from the top: 3 gives 0x0008, 17
    // gives 0x4000. 255 leaves the mask empty, so variable 14 becomes 0.
    if (chosen < 16)
        bit = static_cast<u16>(1u << chosen);
    else if (chosen < 32)
        bit = static_cast<u16>(0x8000u >> (chosen - 16));
    else if (chosen != 255)
        kernel.fail(RulesFault::StackFullOrBadField);
    run.setByte(14, (kernel.action.shownMask & bit) != 0 ? 1 : 0);
}

} // namespace corvath
