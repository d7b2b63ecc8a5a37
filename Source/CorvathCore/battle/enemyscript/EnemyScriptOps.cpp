// The action instructions of the enemies' scripts, one table from 0x00 to 0x7F.
#include "base/Random.h"
#include "battle/enemyscript/EnemyRequests.h"
#include "battle/enemyscript/EnemyScript.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/Places.h"
#include "kernel/state/GameState.h"

#include <algorithm>
#include <cstring>

namespace corvath {

namespace {

using Op = void (*)(EnemyScriptRun&, const EnemyInstruction&);

constexpr u8 kRefusedWrite = 32; ///< The request kind left where a script writes to a party member.
constexpr u8 kGenericRequest = 0x80;
constexpr u8 kKeepsPlace = 0x80;
constexpr u32 kRequestCount = kRequestBufferSize / kRequestSize;
/// Attack record 3 holds, at bytes 4 and 8, the hit points of "no fighter" and their maximum.
constexpr u32 kNoFighterRecord = 3;
constexpr u8 kSecondFormScene = 63;
constexpr u8 kSecondFormKind = 1;

enum Arithmetic : u8 { Add, Subtract, Multiply, Divide, Remainder, And, Or, Xor };

// Results stop at the ends of the type's range instead of wrapping: for bytes, 200 plus 100 gives
// 255 and 5 minus 9 gives 0.
template <typename Value>
Value arithmetic(u32 op, Value a, Value b)
{
    constexpr u32 top = static_cast<Value>(~Value{0});
    switch (op) {
    case Add: return static_cast<Value>(std::min<u32>(u32{a} + b, top));
    case Subtract: return a > b ? static_cast<Value>(a - b) : 0;
    // Widened to 32 bits first, since even 65535 times 65535 fits there and can then be capped.
    case Multiply: return static_cast<Value>(std::min<u32>(u32{a} * b, top));
    // Division by zero is no fault: the quotient is the type's highest value, and the remainder
    // below is the dividend unchanged.
    case Divide: return b == 0 ? static_cast<Value>(top) : static_cast<Value>(a / b);
    case Remainder: return b == 0 ? a : static_cast<Value>(a % b);
    case And: return a & b;
    case Or: return a | b;
    default: return a ^ b;
    }
}

// Scripts may read a party member's fields but not write them. On true the caller must return
// without writing, as the refusal has already been recorded in the requests.
bool refusesParty(EnemyScriptRun& run, u32 target)
{
    if (!isPartySlot(target))
        return false;
    // This overwrites the kind of the first request wherever the cursor stands. The runner knows
    // no kind 32, so it takes its default branch and blanks the queued performances.
    run.kernel.enemyScripts.requests[0] = kRefusedWrite;
    run.advanceCursor();
    return true;
}

// Goes by byte offset and copies, so the offset need not match a field or its alignment. The
// caller must keep all four bytes inside the record.
u32 recordWord(const AttackRecord& record, u32 at)
{
    u32 value;
    std::memcpy(&value, reinterpret_cast<const u8*>(&record) + at, sizeof(value));
    return value;
}

void setRecordWord(AttackRecord& record, u32 at, u32 value)
{
    std::memcpy(reinterpret_cast<u8*>(&record) + at, &value, sizeof(value));
}

bool cameraKept(const BattleKernel& kernel)
{
    return kernel.options.orrimKeepsCamera || kernel.options.alternativeRules ||
           kernel.enemyScripts.bootCameraFlag == 1;
}

// The instruction is packed into a request of its own: the opcode lands in field a, b1 in b, b2 in
// c and b3 in the low byte of W. The cursor then moves on, so anything the script had set in that
// request is partly overwritten.
void genericRequest(EnemyScriptRun& r, const EnemyInstruction& in)
{
    const std::array<u8, 5> bytes{kGenericRequest, in.opcode, in.b1, in.b2, in.b3};
    for (u32 i = 0; i < bytes.size(); ++i)
        r.setRequestByte(i, bytes[i]);
    r.advanceCursor();
}

void setRequestConstant(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setRequestByte(in.b1, in.b2);
    // Writing byte 0, the kind, finishes a request. A script must therefore fill in the other
    // bytes first; a byte written after the kind belongs to the next request.
    if (in.b1 == 0)
        r.advanceCursor();
    if (cameraKept(r.kernel))
        r.kernel.enemyScripts.keepCameraRequest = in.b3;
}

void copyRequest(EnemyScriptRun& r, const EnemyInstruction& in)
{
    // Both operands are positions in the whole buffer, independent of the cursor, which stays
    // where it is. With eight bytes to a request, copying 2 to 5 moves bytes 16 to 23 onto 40 to
    // 47.
    if (in.b1 >= kRequestCount || in.b2 >= kRequestCount) {
        r.kernel.fail(RulesFault::StackFullOrBadField);
        return;
    }
    auto& requests = r.kernel.enemyScripts.requests;
    std::copy_n(requests.begin() + kRequestSize * in.b1, kRequestSize, requests.begin() + kRequestSize * in.b2);
}

template <u32 kOp>
void byteWithConstant(EnemyScriptRun& r, const EnemyInstruction& in)
{
    // The first operand is both source and destination; the two-variable form below writes its
    // result to a third variable instead.
    r.setByte(in.b1, arithmetic<u8>(kOp, r.byte(in.b1), in.b2));
}

template <u32 kOp>
void wordWithConstant(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b1, arithmetic<u16>(kOp, r.word(in.b1), in.constant()));
}

template <u32 kOp>
void bytes(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setByte(in.b3, arithmetic<u8>(kOp, r.byte(in.b1), r.byte(in.b2)));
}

template <u32 kOp>
void words(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.setWord(in.b3, arithmetic<u16>(kOp, r.word(in.b1), r.word(in.b2)));
}

void readGearHp(EnemyScriptRun& r, const EnemyInstruction& in)
{
    BattleKernel& k = r.kernel;
    // Here b2 selects the source: 2 is the party's money, or 0 without a linked game, and 1 is a
    // fighter's gear hit points. Any other value leaves the variable untouched.
    if (in.b2 == 2) {
        r.setDword(in.b1, k.links.game ? k.links.game->money() : 0);
        return;
    }
    if (in.b2 != 1)
        return;
    const u32 target = r.combatantOfWord(in.b3);
    const u32 hp = target < kCombatantCount ? k.combatants[target].gearHp : recordWord(k.attacks[kNoFighterRecord], 4);
    r.setDword(in.b1, hp);
}

void writeGearHp(EnemyScriptRun& r, const EnemyInstruction& in)
{
    BattleKernel& k = r.kernel;
    const u32 value = r.dword(in.b1);
    u32 target = r.combatantOfWord(in.b3);
    // Tested before the redirection below, so a word naming a party member is refused even where
    // the target would have been replaced.
    if (refusesParty(r, target))
        return;
    // With this option, in this one scene and for this one enemy kind, current hit points go to
    // the enemy running the script, whatever the word names. Writes of the maximum (b2 = 0) keep
    // their target.
    if (k.options.orrimSecondFormHp && in.b2 == 1 && k.setup.scene == kSecondFormScene &&
        k.places[r.combatant()].id == kSecondFormKind)
        target = r.combatant();
    if (target >= kCombatantCount) {
        // Nonzero b2 means the current value at byte 4, zero the maximum at byte 8, the same
        // choice as for a real fighter below.
        setRecordWord(k.attacks[kNoFighterRecord], in.b2 != 0 ? 4 : 8, value);
        return;
    }
    (in.b2 != 0 ? k.combatants[target].gearHp : k.combatants[target].gearMaxHp) = value;
}

void hide(EnemyScriptRun& r, const EnemyInstruction& in)
{
    r.kernel.places[r.combatant()].hidden = in.b1;
    // The high bit hides the enemy while it goes on holding its place: 0x80 returns here, while 1
    // goes on to leavePlace.
    if (in.b1 & kKeepsPlace)
        return;
    // Zero reveals the enemy. Without the option, a reveal gives up the place just as a plain hide
    // does.
    if (in.b1 == 0 && r.kernel.options.revealKeepsGroup)
        return;
    leavePlace(r.kernel, r.combatant());
}

void setScriptTable(EnemyScriptRun& r, const EnemyInstruction& in)
{
    EnemyScriptState& s = r.kernel.enemyScripts;
    // The table can be written only while it is enabled; otherwise the write is a fault and
    // nothing changes.
    if (!s.scriptTableEnabled) {
        r.kernel.fail(RulesFault::ScriptTableLocked);
        return;
    }
    if (in.b1 >= s.scriptTable.size()) {
        r.kernel.fail(RulesFault::StackFullOrBadField);
        return;
    }
    s.scriptTable[in.b1] = in.b2;
}

void setCommandBit(EnemyScriptRun& r, const EnemyInstruction& in)
{
    // Operands 0 to 8 reach bits 8 down to 0: 0 gives 0x0100 and 8 gives 0x0001. From 9 on the
    // shift would pass 15 and is a fault.
    const u32 shift = in.b1 + 7u;
    if (shift > 15) {
        r.kernel.fail(RulesFault::StackFullOrBadField);
        return;
    }
    const u16 bit = static_cast<u16>(0x8000u >> shift);
    // The bit is set or cleared for every party slot alike, without asking whether the slot is
    // filled.
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        u16& flags = r.kernel.combatants[s].commandFlags;
        flags = in.b2 != 0 ? static_cast<u16>(flags | bit) : static_cast<u16>(flags & ~bit);
    }
}

void setPathByte(EnemyScriptRun& r, const EnemyInstruction& in)
{
    if (in.b1 >= kStagePositionCount || in.b2 >= kStagePositionCount) {
        r.kernel.fail(RulesFault::PlacePastStage);
        return;
    }
    // Changes the first byte of the path entry from b1 to b2 only; the way back is a separate
    // entry.
    r.kernel.stageLayout.paths[in.b1][in.b2][0] = in.b3;
}

// Stores a word low byte first, as the runner reads W and T on a little-endian machine. Unlike
// setRequestConstant, it does not move the cursor, even when it writes byte 0.
void setRequestPair(EnemyScriptRun& r, u8 at, u8 low, u8 high)
{
    r.setRequestByte(at, low);
    r.setRequestByte(at + 1u, high);
}

// Stands in for 0x62, whose effect is the mark that runEnemyScript sets. Left to the default
// entry, it would write a generic request.
void setNothing(EnemyScriptRun&, const EnemyInstruction&) {}

constexpr std::array<Op, 128> makeOps()
{
    std::array<Op, 128> ops{};
    // Each opcode starts as a generic request, so one without an entry below still leaves its
    // operands in the buffer.
    ops.fill(genericRequest);
    ops[0x01] = setRequestConstant;
    ops[0x02] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setRequestByte(in.b1, r.byte(in.b2)); };
    ops[0x03] = copyRequest;
    ops[0x04] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setByte(in.b1, in.b2); };
    ops[0x05] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setWord(in.b1, in.constant()); };
    // The constant counts in units of 16, which lets two bytes reach 1048560: a constant of 100
    // stores 1600.
    ops[0x06] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setDword(in.b1, u32{in.constant()} * 16); };
    ops[0x07] = [](EnemyScriptRun& r, const EnemyInstruction& in) { setGameWord(r.kernel, in.b1, in.b2); };
    ops[0x08] = byteWithConstant<Add>;
    ops[0x09] = byteWithConstant<Subtract>;
    ops[0x0A] = byteWithConstant<Multiply>;
    ops[0x0B] = byteWithConstant<Divide>;
    ops[0x0C] = byteWithConstant<Remainder>;
    ops[0x0D] = byteWithConstant<And>;
    ops[0x0E] = byteWithConstant<Or>;
    ops[0x0F] = byteWithConstant<Xor>;
    ops[0x10] = wordWithConstant<Add>;
    ops[0x11] = wordWithConstant<Subtract>;
    ops[0x12] = wordWithConstant<Multiply>;
    ops[0x13] = wordWithConstant<Divide>;
    ops[0x14] = wordWithConstant<Remainder>;
    ops[0x15] = wordWithConstant<And>;
    ops[0x16] = wordWithConstant<Or>;
    ops[0x17] = wordWithConstant<Xor>;
    ops[0x18] = bytes<Add>;
    ops[0x19] = bytes<Subtract>;
    ops[0x1A] = bytes<Multiply>;
    ops[0x1B] = bytes<Divide>;
    ops[0x1C] = bytes<Remainder>;
    ops[0x1D] = bytes<And>;
    ops[0x1E] = bytes<Or>;
    ops[0x1F] = bytes<Xor>;
    ops[0x20] = words<Add>;
    ops[0x21] = words<Subtract>;
    ops[0x22] = words<Multiply>;
    ops[0x23] = words<Divide>;
    ops[0x24] = words<Remainder>;
    ops[0x25] = words<And>;
    ops[0x26] = words<Or>;
    ops[0x27] = words<Xor>;
    ops[0x28] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        setCombatantByteField(r.kernel, r.combatant(), in.b1, in.b2);
    };
    ops[0x29] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        setCombatantWordField(r.kernel, r.combatant(), in.b1, in.constant());
    };
    ops[0x2A] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        r.setByte(in.b1, combatantByteField(r.kernel, r.combatantOfWord(in.b3), in.b2));
    };
    ops[0x2B] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        // The variable b3 names the target, and the refusal is tested before the write. The read
        // above has no such test, so a script can look at party members freely.
        const u32 target = r.combatantOfWord(in.b3);
        if (!refusesParty(r, target))
            setCombatantByteField(r.kernel, target, in.b2, r.byte(in.b1));
    };
    ops[0x2C] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        r.setWord(in.b1, combatantWordField(r.kernel, r.combatantOfWord(in.b3), in.b2));
    };
    ops[0x2D] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        const u32 target = r.combatantOfWord(in.b3);
        if (!refusesParty(r, target))
            setCombatantWordField(r.kernel, target, in.b2, r.word(in.b1));
    };
    ops[0x2E] = readGearHp;
    ops[0x2F] = writeGearHp;
    ops[0x30] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setWord(in.b1, gameWord(r.kernel, in.b2)); };
    ops[0x31] = [](EnemyScriptRun& r, const EnemyInstruction& in) { setGameWord(r.kernel, in.b2, r.word(in.b1)); };
    // From here to 0x36 b1 is the source and b2 the destination, the reverse of the forms that
    // load a constant. The widening copies fill the upper bits with zeros.
    ops[0x32] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setByte(in.b2, r.byte(in.b1)); };
    ops[0x33] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setWord(in.b2, r.word(in.b1)); };
    ops[0x34] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setDword(in.b2, r.dword(in.b1)); };
    ops[0x35] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setWord(in.b2, r.byte(in.b1)); };
    ops[0x36] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setDword(in.b2, r.word(in.b1)); };
    ops[0x37] = [](EnemyScriptRun& r, const EnemyInstruction&) {
        for (u32 v = 0; v < 16; ++v)
            r.setByte(v, 0);
    };
    ops[0x38] = [](EnemyScriptRun& r, const EnemyInstruction&) {
        for (u32 v = 0; v < 8; ++v)
            r.setWord(v, 0);
    };
    ops[0x39] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        // The low byte comes first: b1 = 0x34 and b2 = 0x12 store 0x1234.
        r.kernel.combatants[r.combatant()].word332 = static_cast<u16>(in.b1 | in.b2 << 8);
    };
    ops[0x3A] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        r.kernel.combatants[r.combatant()].word342 = static_cast<u16>(in.b1 | in.b2 << 8);
    };
    ops[0x3B] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        auto& b = r.kernel.combatants[r.combatant()].battleBytes336;
        // The operands go to the odd bytes from the top down, and 0x3C fills the even ones the
        // same way; a script needs both to set all six.
        b[5] = in.b1, b[3] = in.b2, b[1] = in.b3;
    };
    ops[0x3C] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        auto& b = r.kernel.combatants[r.combatant()].battleBytes336;
        b[4] = in.b1, b[2] = in.b2, b[0] = in.b3;
    };
    ops[0x3D] = [](EnemyScriptRun& r, const EnemyInstruction& in) { setRequestPair(r, in.b1, in.b2, in.b3); };
    ops[0x3E] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        r.setByte(in.b1, r.kernel.randomInRange(0, in.b2));
    };
    ops[0x3F] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        // Draws from the linked seed directly, so links.randomSeed must be set before a script can
        // reach this instruction.
        r.setWord(in.b1, randomWordInRange(*r.kernel.links.randomSeed, 0, in.constant()));
    };
    // This opcode lies in the range of the query instructions, but runEnemyQueryOps declines it
    // along with 0x62 and 0x63, so those three need entries here.
    ops[0x52] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        const u16 word = r.word(in.b2);
        setRequestPair(r, in.b1, static_cast<u8>(word), static_cast<u8>(word >> 8));
    };
    ops[0x62] = setNothing;
    ops[0x63] = hide;
    ops[0x69] = [](EnemyScriptRun& r, const EnemyInstruction&) {
        // Cancels what the current action does to the enemy running the script: the amount and the
        // outcome change together, so that a miss carries no damage.
        r.kernel.action.amounts[r.combatant()] = 0;
        r.kernel.action.outcomes[r.combatant()] = ActionOutcome::Miss;
    };
    ops[0x6A] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        // Sums, differences and products of the 32-bit variables wrap around instead of stopping
        // at the limits as the narrower ones do: 5 minus 6 gives 0xFFFFFFFF.
        r.setDword(in.b3, r.dword(in.b1) + r.dword(in.b2));
    };
    ops[0x6B] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        r.setDword(in.b3, r.dword(in.b1) - r.dword(in.b2));
    };
    ops[0x6C] = [](EnemyScriptRun& r, const EnemyInstruction& in) { r.setDword(in.b1, r.dword(in.b1) * in.b2); };
    ops[0x6D] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        // Division by zero gives the highest value, in line with the byte and word forms.
        r.setDword(in.b1, in.b2 == 0 ? 0xFFFFFFFFu : r.dword(in.b1) / in.b2);
    };
    ops[0x70] = setScriptTable;
    ops[0x71] = setCommandBit;
    ops[0x72] = setPathByte;
    ops[0x73] = [](EnemyScriptRun& r, const EnemyInstruction& in) {
        // Kept as the slot plus one, so slot 3 is stored as 4 and slot 0 still gives a nonzero
        // value.
        r.kernel.clock.forcedNextActor = static_cast<u8>(r.combatantOfWord(in.b1) + 1);
    };
    ops[0x74] = [](EnemyScriptRun& r, const EnemyInstruction&) { r.kernel.startTurnCounters(); };
    return ops;
}

constexpr std::array<Op, 128> kOps = makeOps();

} // namespace

void execEnemyScriptOp(EnemyScriptRun& run, const EnemyInstruction& instruction)
{
    // The query instructions get the first try; without that, those from 0x40 to 0x68 would fall
    // through to the generic request in the table. An opcode of 0x80 or more is a condition and is
    // ignored here.
    if (instruction.opcode >= kOps.size() || runEnemyQueryOps(run, instruction))
        return;
    kOps[instruction.opcode](run, instruction);
}

} // namespace corvath
