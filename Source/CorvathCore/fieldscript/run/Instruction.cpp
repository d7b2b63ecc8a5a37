/*
 * Turns operands into points, numbers, actors and characters where a plain read is not enough. An
 * actor operand goes through actorNumber, which maps the reference without looking the actor up;
 * the forms that skip or jump do the lookup. When those return null they have already moved the pc
 * or faulted, so the handler must return without going on by itself.
 */
#include "fieldscript/run/Instruction.h"

namespace corvath {

namespace {

/// Character operands that are no character's number. Unlike actor operands, they count the party slots upward.
constexpr s32 kNobodyOperand = 252;
constexpr s32 kFirstMemberOperand = 253;

} // namespace

ShortVector Instruction::point(size_t firstOperand) const
{
    // Operands 10, 20, 30 give x 10, y 30, z 20.
    const s16 x = signedBits(firstOperand);
    const s16 z = signedBits(firstOperand + 1);
    return {x, signedBits(firstOperand + 2), z};
}

void Instruction::storePoint(size_t firstOperand, const LongVector& stored) const
{
    store(firstOperand, stored.x);
    store(firstOperand + 1, stored.z);
    store(firstOperand + 2, stored.y);
}

s32 Instruction::valueAt(s32 distance) const
{
    // No operand kind is consulted here, so the caller must know that a value operand stands at
    // this distance.
    const u16 bits = wordAt(distance);
    return bits & kValueLiteralBit ? bits & kValueLiteralMask : readVariable(bits);
}

s32 Instruction::flagSelectedAt(s32 distance, bool isConstant) const
{
    return isConstant ? static_cast<s16>(wordAt(distance)) : readVariable(wordAt(distance));
}

u32 Instruction::actorNumber(size_t operand) const
{
    const u8 reference = byte(operand);
    if (reference == kActorOperandSelf)
        return state.run.currentActorIndex;
    // The slot is the party 0 reference less the operand, so one below that reference is slot 1.
    return reference >= kActorOperandParty2 ? state.party.partySlots[kActorOperandParty0 - reference] : reference;
}

u32 Instruction::actorNumberOrFirstMember(size_t operand) const
{
    const u32 number = actorNumber(operand);
    return number == kNoActor ? state.party.partySlots[0] : number;
}

FieldActor* Instruction::actorOrSkip(size_t operand) const
{
    const u32 number = actorNumber(operand);
    if (number != kNoActor)
        return state.requireActor(number);
    next();
    return nullptr;
}

ActorSlot* Instruction::slotOrSkip(size_t operand) const
{
    const u32 number = actorNumber(operand);
    if (number == kNoActor) {
        next();
        return nullptr;
    }
    ActorSlot* const found = state.findSlot(number);
    if (!found)
        fault(FieldFault::NoSuchActor, number);
    return found;
}

FieldActor* Instruction::actorOrJump(size_t operand) const
{
    const u32 number = actorNumber(operand);
    if (number != kNoActor)
        return state.requireActor(number);
    jump();
    return nullptr;
}

s32 Instruction::characterNamed(s32 named) const
{
    if (named == kNobodyOperand)
        return kNoCharacter;
    // The unsigned cast lets one comparison do: 254 becomes slot 1, while 5 wraps to a huge number
    // and stays character 5.
    const u32 partySlot = static_cast<u32>(named - kFirstMemberOperand);
    return partySlot < kPartySize ? state.party.partyCharacters[partySlot] : named;
}

GameState* Instruction::requireGameState() const
{
    if (!state.links.gameState)
        fault(FieldFault::NoGameState);
    return state.links.gameState;
}

void Instruction::jump() const
{
    // It is the last operand of all that have one, but for CallSkip2.
    size_t operand = layout_.count - 1;
    // The search has no lower end, so the instruction must have a jump operand.
    while (layout_.descriptors[operand].kind != OperandKind::Jump)
        --operand;
    actor.pc = word(operand);
}

} // namespace corvath
