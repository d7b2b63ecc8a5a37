// How the scripts' instructions read their bytes and operands and name the fighters, and how they hand an
// operation to the presentation.
#include "battle/events/ScriptMachine.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"

#include <algorithm>

namespace corvath {

namespace {

/// An operand word with this bit is an immediate of the other 15; below `kVariableLimit` it names a variable
/// by its byte offset; anything between is refused.
constexpr u16 kImmediateBit = 0x8000;
constexpr u16 kVariableLimit = 0x400;
constexpr u8 kFirstEnemyId = 16;
constexpr u8 kEnemyIdToSlot = 13;

} // namespace

u8 BattleKernel::scriptByte(u32 pc, u32 k)
{
    const u64 at = script.codeBase + pc + k;
    if (at >= script.image.size()) {
        fail(RulesFault::ScriptImagePastEnd);
        return 0;
    }
    return script.image[at];
}

u16 BattleKernel::scriptWord(u32 pc, u32 k)
{
    const u8 low = scriptByte(pc, k);
    return static_cast<u16>(low | scriptByte(pc, k + 1) << 8);
}

void BattleKernel::readScriptOperands(u32 pc, u32 n)
{
    for (u32 i = 0; i < n && i < script.operands.size(); ++i) {
        const u16 word = scriptWord(pc, 1 + 2 * i);
        u16 value = 0;
        if (word & kImmediateBit)
            value = word & ~kImmediateBit;
        else if (word < kVariableLimit)
            value = static_cast<u16>(script.variables[word >> 1]);
        else
            fail(RulesFault::VariableOperandOutOfRange);
        script.operands[i] = value;
    }
}

u8 BattleKernel::actorSlot(u16 id) const
{
    const u8 actor = static_cast<u8>(id);
    if (actor >= kFirstEnemyId)
        return static_cast<u8>(actor - kEnemyIdToSlot);
    for (u8 slot = 0; slot < kPartySlotCount; ++slot)
        if (party.characters[slot] != 0xFF && party.characters[slot] == actor)
            return slot;
    return 0;
}

bool BattleKernel::checkCombatant(u32 slot)
{
    if (slot < kCombatantCount)
        return true;
    fail(RulesFault::CombatantOutOfRange);
    return false;
}

void BattleKernel::sendEventOp(u8 op, std::span<const u16> arguments)
{
    EventOpRecord record{op, 0, {}};
    std::copy_n(arguments.begin(), std::min(arguments.size(), record.operands.size()), record.operands.begin());
    if (links.stage)
        links.stage->runEventOp(record);
}

} // namespace corvath
