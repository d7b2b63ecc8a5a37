// What the game keeps of each character: who has joined, who may be chosen, their gears and their flags.
#include "fieldscript/run/Instruction.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

/// Makes a handler of a step that needs the game's state. The instruction is passed unless the step faults.
template <void (*Step)(const Instruction&, GameState&)>
void onGameState(Instruction& in)
{
    // A null state skips the step. What happens next is decided by the fault test alone, so a step
    // that must hold the script back has to raise a fault; merely returning lets it go on.
    if (GameState* const game = in.requireGameState())
        Step(in, *game);
    // The step must not advance the script itself, because this call does it. After a fault the
    // script stays on the instruction.
    if (!in.state.hasFault())
        in.next();
}

/// A character's bit in one of the 16-bit sets; none for some numbers that the processor's shift still takes.
u16 bitOf(s32 character)
{
    // The cast drops everything above bit 15. Character 3 gives 0x0008, but character 16 gives
    // 0x10000, which is cut to 0.
    return static_cast<u16>(shiftLeft(1, character));
}

// Returns the changed set and stores nothing, so the caller has to write it back. With 0x0005,
// adding character 1 gives 0x0007 and removing character 0 gives 0x0004. A number without a bit
// leaves the set as it was.
u16 withMember(u16 set, s32 character, bool isMember)
{
    return isMember ? set | bitOf(character) : set & ~bitOf(character);
}

// Looks in the field's own party list and not in the game state, so it needs no state to answer.
void ifCharacterInParty(Instruction& in)
{
    in.branch(std::ranges::count(in.state.party.partyCharacters, in.byte(0)) != 0);
}

// Tests the joined set, the one that setJoined writes, and not the available set that
// setMenuCharacter writes. It cannot go through onGameState, because branch already decides where
// the script continues.
void ifCharacterAvailable(Instruction& in)
{
    if (const GameState* const game = in.requireGameState())
        in.branch((game->joinedCharacters() & bitOf(in.byte(0))) != 0);
}

// The opcodes that speak of an available character lead here, to the joined set. The number is a
// plain byte and is not compared with kNoCharacter.
template <bool Joined>
void setJoined(const Instruction& in, GameState& game)
{
    game.setJoinedCharacters(withMember(game.joinedCharacters(), in.byte(0), Joined));
}

// The number is cut to a byte before the comparison, so only its low eight bits count. For
// kNoCharacter the set stays as it is and the script goes on without a fault.
template <bool Available>
void setMenuCharacter(const Instruction& in, GameState& game)
{
    if (const u8 character = static_cast<u8>(in.character(0)); character != kNoCharacter)
        game.setAvailableCharacters(withMember(game.availableCharacters(), character, Available));
}

// The sense is inverted: a zero in the first operand locks the character, and any other value
// unlocks it.
void setCharacterLocked(const Instruction& in, GameState& game)
{
    if (const u8 character = static_cast<u8>(in.character(1)); character != kNoCharacter)
        game.setLockedCharacters(withMember(game.lockedCharacters(), character, in.byte(0) == 0));
}

template <bool Riding>
void setSlotInGear(const Instruction& in, GameState& game)
{
    // Slots past the end are taken as the last one. A negative slot passes through min unchanged.
    const s32 slot = std::min<s32>(in.value(0), kPartySize - 1);
    // After the cap above, only a negative slot can fail here. It must be stopped before it is
    // used as an index below.
    if (!in.requireIndex(slot, kPartySize))
        return;
    game.setPartySlotInGear(slot, Riding);
    ScriptVariables& variables = in.state.variables;
    // Done for getting in as well as for getting out: either way the slot's gear is noted on the
    // current map, at x 0 and z 0.
    variables.parkedGear(slot, FieldVariable::ParkedGearMap) = in.state.map.mapNumber & FieldMap::kNumberMask;
    variables.parkedGear(slot, FieldVariable::ParkedGearX) = 0;
    variables.parkedGear(slot, FieldVariable::ParkedGearZ) = 0;
}

// The result is the position of the first slot that holds this actor, so an actor in the first
// slot reads 0. An actor outside the party reads kNoActor.
void getOwnPartySlot(Instruction& in)
{
    const PartySlots& slots = in.state.party.partySlots;
    const auto own = std::ranges::find(slots, in.actorIndex());
    in.store(0, own == slots.end() ? kNoActor : static_cast<s32>(own - slots.begin()));
    in.next();
}

// The weight is the sum of two bytes of the record, of which setCharacterWeight changes only the
// second. No character weighs 0, and a number past the table faults and stores nothing.
void getCharacterWeight(const Instruction& in, GameState& game)
{
    const s32 character = in.character(1);
    if (character == kNoCharacter)
        in.store(0, 0);
    else if (in.requireIndex(character, kCharacterCount))
        in.store(0, game.characterByte119(character) + game.characterByte120(character));
}

// Only the part above byte 119 is stored. If that byte is 50, a weight of 70 stores 20 and
// getCharacterWeight reads 70 again; a weight of 40 would give -10, so 0 is stored and the reading
// is 50.
void setCharacterWeight(const Instruction& in, GameState& game)
{
    const s32 weight = in.value(0);
    const s32 character = in.character(1);
    if (character != kNoCharacter && in.requireIndex(character, kCharacterCount))
        game.setCharacterByte120(character, static_cast<u8>(std::max(weight - game.characterByte119(character), 0)));
}

// The range check is left to setGearOfCharacter. When that refuses, the fault carries the
// character's number and keeps onGameState from advancing.
void setCharacterGear(const Instruction& in, GameState& game)
{
    const s32 character = in.value(0);
    if (!game.setGearOfCharacter(character, static_cast<u8>(in.value(1))))
        in.fault(FieldFault::IndexPastTable, character);
}

/// Scripts see gear 10 as gear 2. A bad address takes no store here, and is no fault.
void getCharacterGear(const Instruction& in, GameState& game)
{
    const s32 character = in.character(0);
    // The optional keeps two cases apart: kNoCharacter gives kNoGear, which is stored like any
    // other gear, while an empty result faults.
    const std::optional<u8> gear = character == kNoCharacter ? kNoGear : game.gearOfCharacter(character);
    if (!gear)
        in.fault(FieldFault::IndexPastTable, character);
    else if (in.word(1) < kVariableAddressLimit)
        in.store(1, *gear == 10 ? 2 : *gear);
}

void copyCharacter(const Instruction& in, GameState& game)
{
    const s32 from = in.value(0);
    const s32 to = in.value(1);
    // Both numbers are checked before anything is written, so a fault leaves the records and the
    // progress flags untouched.
    if (!in.requireIndex(from, kCharacterCount) || !in.requireIndex(to, kCharacterCount))
        return;
    game.moveCharacterRecord(from, to);
    // Only copies to 9 and to 10 leave a mark; for any other target the flags are combined with 0
    // and stay the same. A mark that is already set is kept.
    game.setProgressFlags(game.progressFlags() | (to == 9    ? kProgressCopiedToNine
                                                  : to == 10 ? kProgressCopiedToTen
                                                             : 0));
}

// Like copyCharacter, but against the gear table, and without a mark in the progress flags.
void copyGear(const Instruction& in, GameState& game)
{
    const s32 from = in.value(0);
    const s32 to = in.value(1);
    if (in.requireIndex(from, kGearCount) && in.requireIndex(to, kGearCount))
        game.moveGearRecord(from, to);
}

void setLateCommands(const Instruction&, GameState& game)
{
    game.setProgressFlags(game.progressFlags() | kProgressLateCommands);
}

// Bits can only be added here: a word of 0x0001 with an operand of 0x0004 becomes 0x0005.
void orCharacterFlags(const Instruction& in, GameState& game)
{
    const s32 character = in.value(0);
    const u16 added = in.bits(1);
    // The index has to be checked first, because the result of characterFlagWord is dereferenced
    // without a test of its own.
    if (in.requireIndex(character, kCharacterCount))
        game.setCharacterFlagWord(character, *game.characterFlagWord(character) | added);
}

// Handlers that branch or advance by themselves stand here bare; the others are wrapped in
// onGameState, which advances for them. A new row has to follow the same split, or its instruction
// advances twice or not at all.
constexpr HandlerRow kRows[] = {
    {Opcode::IfCharacterInParty, ifCharacterInParty},
    {Opcode::IfCharacterAvailable, ifCharacterAvailable},
    {Opcode::SetCharacterAvailable, onGameState<setJoined<true>>},
    {Opcode::ClearCharacterAvailable, onGameState<setJoined<false>>},
    {Opcode::SetMenuCharacter, onGameState<setMenuCharacter<true>>},
    {Opcode::ClearMenuCharacter, onGameState<setMenuCharacter<false>>},
    {Opcode::SetCharacterLocked, onGameState<setCharacterLocked>},
    {Opcode::SetSlotInGear, onGameState<setSlotInGear<true>>},
    {Opcode::ClearSlotInGear, onGameState<setSlotInGear<false>>},
    {Opcode::GetOwnPartySlot, getOwnPartySlot},
    {Opcode::GetCharacterWeight, onGameState<getCharacterWeight>},
    {Opcode::SetCharacterWeight, onGameState<setCharacterWeight>},
    {Opcode::SetCharacterGear, onGameState<setCharacterGear>},
    {Opcode::GetCharacterGear, onGameState<getCharacterGear>},
    {Opcode::CopyCharacter, onGameState<copyCharacter>},
    {Opcode::CopyGear, onGameState<copyGear>},
    {Opcode::SetSaveFlag4000, onGameState<setLateCommands>},
    {Opcode::OrCharacterFlags, onGameState<orCharacterFlags>},
};

} // namespace

HandlerRows characterRecordInstructions()
{
    return kRows;
}

} // namespace corvath
