// The objects' reads of the battle rules. Sequences and key events name a combatant's bytes, a slot's place or an
// attack's result by byte numbers of the game's own record layout: eleven 28-byte slot records, then the 32
// performance records of 72 bytes. These reads answer those numbers from the kernel's records, and a read that
// fails latches a fault and answers none. Beside them stand the small queries on the object slots.
#pragma once

#include "gears/runtime/ModelRuntime.h"

#include <optional>
#include <string_view>

namespace corvath {

class BattleKernel;
class BattleMachine;
struct Combatant;
struct ObjectSlot;

/// The game layout's byte space: slot records, then performance records.
inline constexpr u32 kSlotRecordsSize = 11 * 28;
inline constexpr u32 kRulesRecordsSize = kSlotRecordsSize + 32 * 72;
/// The first marked slot when no slot is marked.
inline constexpr u8 kNoMarkedSlot = 13;

/// Byte `n` of the game layout; none past it. Raises nothing.
std::optional<u8> readRulesByte(const BattleKernel& kernel, u32 n);

std::optional<ShortVector> readSlotPlace(BattleMachine& machine, s32 slot);
std::optional<u8> readSlotGroup(BattleMachine& machine, u32 slot);
std::optional<u8> readGroupCount(BattleMachine& machine, u32 slot);
/// The current performance record's result for `slot`.
std::optional<u8> readAttackResult(BattleMachine& machine, u32 slot);
/// A filter bit set refuses its results: bit 0 damage, 3 recovery, 2 a miss, 1 a guard; 0 takes any.
bool attackResultMatches(BattleMachine& machine, u32 slot, u8 filter);
/// The code of the first record from `record` on whose code is not 247, at most 254.
std::optional<u8> nextRecordCode(BattleMachine& machine, u32 record);
u16 actionFlagWord(const BattleMachine& machine);
const Combatant* combatantForRead(BattleMachine& machine, u32 slot, std::string_view description);
/// Byte `byte` of slot `slot`'s fighter, counted from the fighter's byte 257 and on into the next fighters.
std::optional<u8> readKeyEventByte(BattleMachine& machine, u32 slot, s32 byte);
/// Animations 0 to 63 of the own pack, 64 to 253 of the extension; 254 and 255 a stance chosen from the
/// fighter, which may set `hold`.
std::optional<AnimationHeader> stanceAnimation(BattleMachine& machine, ObjectSlot& slot, u8 code, bool& hold);
/// Kinds: 0 the stage's set, 1 the own pack's, 2 the extension's, 3 the event's, above them the word 3.
std::optional<u32> soundSetWord(BattleMachine& machine, const ObjectSlot& slot, s32 kind);

/// The slot that `code` names from the object: 247 and 248 its children, 249 and 253 itself, 250 the stage,
/// 252 its owner, 254 the chosen slot, 255 the first marked slot, any other code that slot.
u8 resolveSlotCode(const BattleMachine& machine, const ObjectSlot& slot, u8 code);
u8 firstMarkedSlot(const BattleMachine& machine);

// Queries on the slots; a free or past slot answers the empty value.
s32 objectHeight(const BattleMachine& machine, u32 slot);
s32 objectRadius(const BattleMachine& machine, u32 slot);
void setSizeByte(BattleMachine& machine, u32 slot, u8 value);
void swapObjects(BattleMachine& machine, u32 a, u32 b);
u32 slotNumberOfState(const BattleMachine& machine, const ObjectSlot& slot);
bool anyCombatantBusy(const BattleMachine& machine);
bool anyCombatantExtension(const BattleMachine& machine);
void unloadCombatantExtensions(BattleMachine& machine);
bool takeGearPlacedFlag(BattleMachine& machine);
/// Whether the show is asked to wait for the objects to come to rest; the request is taken.
bool takeSettleRequest(BattleMachine& machine);
constexpr u8 smallIndexOrZero(u32 value)
{
    return value < 4 ? static_cast<u8>(value) : 0;
}

} // namespace corvath
