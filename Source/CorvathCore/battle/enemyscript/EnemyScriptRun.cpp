/*
 * Gives one enemy's script numbered access to its variables, its request buffer, the fighters'
 * fields and the battle words. The variable accessors turn a number into a byte offset from the
 * enemy's bank, and variableAddress maps that into the one area formed by all banks. Byte, word
 * and double-word variables are views of the same storage, so byte 0, word 8 and double word 8
 * start at the same byte. A bad number faults the kernel, and the caller then gets 0 or writes
 * nothing.
 */
#include "battle/enemyscript/EnemyScriptRun.h"

#include "battle/session/BattleKernel.h"
#include "kernel/state/GameState.h"

#include <cstring>

namespace corvath {

namespace {

constexpr u32 kBankSize = sizeof(ScriptBank);
constexpr u32 kBankAreaSize = kBankSize * kEnemySlotCount;
constexpr u32 kEntriesSize = 16; ///< A bank's entry offsets, which no variable reaches.
static_assert(sizeof(EnemyScriptState::banks) == kBankAreaSize);

/// The byte of the 512-byte bank area that a variable at `offset` of enemy `e`'s bank starts at, or none.
std::optional<u32> variableAddress(BattleKernel& kernel, u32 e, u32 offset)
{
    // Enemy 2's word 3 has offset 32 + 6 = 38 and address 64 * 2 + 38 = 166.
    const u32 address = kBankSize * e + offset;
    // The remainder is taken so that the entry offsets of every bank stay out of reach, not just
    // the enemy's own. Word 16 has offset 64, remainder 0, and faults; word 24 has offset 80,
    // remainder 16, and is the next bank's first variable byte. Checking the start alone is
    // enough, because each accessor's offsets are multiples of its value's size.
    if (offset % kBankSize < kEntriesSize || address >= kBankAreaSize) {
        kernel.fail(RulesFault::ScriptVariableOutsideBank);
        return std::nullopt;
    }
    return address;
}

u8* bankArea(BattleKernel& kernel)
{
    return reinterpret_cast<u8*>(kernel.enemyScripts.banks.data());
}

template <typename Value>
Value readVariable(BattleKernel& kernel, u32 e, u32 offset)
{
    // Stays 0 when the address is refused, which is the value the caller then sees.
    Value value = 0;
    if (const auto address = variableAddress(kernel, e, offset))
        std::memcpy(&value, bankArea(kernel) + *address, sizeof(Value));
    return value;
}

template <typename Value>
void writeVariable(BattleKernel& kernel, u32 e, u32 offset, Value value)
{
    if (const auto address = variableAddress(kernel, e, offset))
        std::memcpy(bankArea(kernel) + *address, &value, sizeof(Value));
}

constexpr std::array<u16, 24> kByteFieldOffsets{4,  86, 224, 227, 88,  89,  90,  45,  93,  91,  92,  94,
                                                95, 96, 97,  100, 101, 102, 103, 316, 182, 320, 321, 322};
constexpr std::array<u16, 24> kWordFieldOffsets{78,  76,  124, 126, 128, 130, 132, 134, 136, 138, 140, 142,
                                                272, 276, 278, 288, 290, 292, 294, 296, 298, 52,  54,  56};
/// Word fields 0 to 7 of "no fighter" read as 0 without a fault.
constexpr u32 kQuietWordFields = 8;

bool validField(BattleKernel& kernel, u32 combatant, u32 field)
{
    if (combatant >= kCombatantCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return false;
    }
    // Both offset tables hold 24 entries, so this one bound also guards the word fields.
    if (field >= kByteFieldOffsets.size()) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return false;
    }
    return true;
}

u8 layoutByteOf(const Combatant& c, u32 offset)
{
    return c.layoutByte(offset).value_or(0);
}

} // namespace

u8 lowestBitIndex(u16 mask)
{
    // Bits 11 to 15 are never looked at: 0x0018 gives 3, while 0x0800 gives 11 just as an empty
    // mask does.
    for (u8 i = 0; i < kCombatantCount; ++i)
        if (mask & 1u << i)
            return i;
    return kCombatantCount;
}

u8 EnemyScriptRun::byte(u32 v)
{
    return readVariable<u8>(kernel, enemy, 48 + v);
}

void EnemyScriptRun::setByte(u32 v, u8 value)
{
    writeVariable(kernel, enemy, 48 + v, value);
}

u16 EnemyScriptRun::word(u32 v)
{
    return readVariable<u16>(kernel, enemy, 32 + 2 * v);
}

void EnemyScriptRun::setWord(u32 v, u16 value)
{
    writeVariable(kernel, enemy, 32 + 2 * v, value);
}

u32 EnemyScriptRun::dword(u32 v)
{
    return readVariable<u32>(kernel, enemy, 16 + 4 * v);
}

void EnemyScriptRun::setDword(u32 v, u32 value)
{
    writeVariable(kernel, enemy, 16 + 4 * v, value);
}

void EnemyScriptRun::setRequestByte(u32 b, u8 value)
{
    // Only the whole buffer bounds `b`, so a value above 7 lands in a later request. Cursor 31
    // with byte 7 gives 255, the last valid index.
    const u32 index = kRequestSize * cursor + b;
    if (index >= kRequestBufferSize) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return;
    }
    kernel.enemyScripts.requests[index] = value;
}

void EnemyScriptRun::advanceCursor()
{
    // Does not fault by itself: at cursor 32 the next setRequestByte computes an index of at least
    // 256 and faults there.
    ++cursor;
}

u8 combatantByteField(BattleKernel& kernel, u32 combatant, u32 field)
{
    if (!validField(kernel, combatant, field))
        return 0;
    return layoutByteOf(kernel.combatants[combatant], kByteFieldOffsets[field]);
}

void setCombatantByteField(BattleKernel& kernel, u32 combatant, u32 field, u8 value)
{
    if (validField(kernel, combatant, field))
        kernel.combatants[combatant].setLayoutByte(kByteFieldOffsets[field], value);
}

u16 combatantWordField(BattleKernel& kernel, u32 combatant, u32 field)
{
    // Must come before validField, which would fault on 11, the "no fighter" result of
    // lowestBitIndex. Byte reads and both setters have no such exception.
    if (combatant == kCombatantCount && field < kQuietWordFields)
        return 0;
    if (!validField(kernel, combatant, field))
        return 0;
    const Combatant& c = kernel.combatants[combatant];
    const u32 offset = kWordFieldOffsets[field];
    // Low byte first: bytes 0x34 and 0x12 give 0x1234.
    return static_cast<u16>(layoutByteOf(c, offset) | layoutByteOf(c, offset + 1) << 8);
}

void setCombatantWordField(BattleKernel& kernel, u32 combatant, u32 field, u16 value)
{
    if (!validField(kernel, combatant, field))
        return;
    Combatant& c = kernel.combatants[combatant];
    const u32 offset = kWordFieldOffsets[field];
    c.setLayoutByte(offset, static_cast<u8>(value));
    c.setLayoutByte(offset + 1, static_cast<u8>(value >> 8));
}

u16 gameWord(BattleKernel& kernel, u32 n)
{
    // Checked before the link, so a bad number faults even with no game state attached; a good
    // number then reads 0 without a fault.
    if (n >= 16) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return 0;
    }
    return kernel.links.game ? kernel.links.game->extraVariables[n] : 0;
}

void setGameWord(BattleKernel& kernel, u32 n, u16 value)
{
    if (n >= 16) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return;
    }
    if (kernel.links.game)
        kernel.links.game->extraVariables[n] = value;
}

} // namespace corvath
