// An actor's flags, as scripts see them in four 16-bit words, and its other plain properties.
#include "fieldscript/run/Instruction.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

// Word 0 is bits 0 to 15 of the flags and word 3 is bits 48 to 63; the cast drops everything above
// the chosen word.
u16 flagWord(const FieldActor& actor, u32 word)
{
    return static_cast<u16>(actor.flags.bits() >> (16 * word));
}

template <u32 Word>
void getFlags(Instruction& in)
{
    in.store(0, flagWord(in.actor, Word));
    in.next();
}

/// The one operand serves twice: its low byte names the actor, the whole of it the variable.
template <u32 Word>
void getActorFlags(Instruction& in)
{
    if (const FieldActor* const actor = in.actorOrSkip(0)) {
        in.store(0, flagWord(*actor, Word));
        in.next();
    }
}

template <u32 Word>
void ifFlags(Instruction& in)
{
    // One common bit is enough: a mask of 0x0006 gives true when just 0x0002 is set.
    in.branch((flagWord(in.actor, Word) & in.word(0)) != 0);
}

/// An empty party slot is not passed over here: it names actor 255.
template <u32 Word>
void ifActorFlags(Instruction& in)
{
    if (const FieldActor* const actor = in.state.requireActor(in.actorNumber(1)))
        in.branch((flagWord(*actor, Word) & in.word(0)) != 0);
}

/// Operations 0 to 3 set bits of that word, 4 to 7 clear them.
void setStateFlags(Instruction& in)
{
    // The remainder by 4 picks the word: operation 5 clears bits in word 1, that is, among bits 16
    // to 31. From 8 on the flags stay as they are, but the script still moves on. The mask is
    // widened to 64 bits before the shift, or the upper words would be lost.
    const u8 operation = in.byte(0);
    if (operation < 8)
        in.actor.flags.set(ActorFlags::fromBits(u64{in.word(1)} << (16 * (operation % 4))), operation < 4);
    in.next();
}

// The flag and its new state are fixed by the table row, so these instructions read no operand.
template <ActorFlag Flag, bool On>
void switchFlag(Instruction& in)
{
    in.actor.flags.set(Flag, On);
    in.next();
}

void setShowFlag(Instruction& in)
{
    // Only 0 and 1 have an effect, clearing and setting the flag; any other byte leaves it
    // unchanged.
    if (in.byte(0) <= 1)
        in.actor.flags.set(ActorFlag::AlwaysActive, in.byte(0) == 1);
    in.next();
}

void setNoFloorAlign(Instruction& in)
{
    // What changes is `NoShadow`: any value but zero sets it, and zero clears it.
    in.actor.flags.set(ActorFlag::NoShadow, in.value(0) != 0);
    in.next();
}

void setCollisionSize(Instruction& in)
{
    CollisionSizes& sizes = in.actor.collisionSizes;
    size_t operand = 0;
    // The bytes hold half sizes, and a zero keeps the present size. The index advances inside the
    // condition, so a zero still uses up its place: 20, 0, 60, 10 gives 40, no change, 120 and 20.
    // The largest byte gives 510, which fits the field.
    for (u16* const size : {&sizes.halfWidth, &sizes.halfDepth, &sizes.height, &sizes.radius}) {
        if (const u8 half = in.byte(operand++))
            *size = 2 * half;
    }
    in.next();
}

void setWalkmeshMask(Instruction& in)
{
    // The low half of the byte holds the layers to ignore, the high half those whose attributes
    // are off. 0x21 sets the first flag for layer 0 and the second for layer 1, and clears the
    // other four.
    for (u32 layer = 0; layer < 3; ++layer) {
        in.actor.flags.set(ignoresLayerFlag(layer), bitField(in.byte(0), layer, 1));
        in.actor.flags.set(attributesOffFlag(layer), bitField(in.byte(0), 4 + layer, 1));
    }
    in.next();
}

void setCollisionFlags(Instruction& in)
{
    // Bits without a row here, such as 0x02, have no effect.
    constexpr std::pair<u16, ActorFlag> kBits[] = {
        {0x01, ActorFlag::NoContacts}, {0x04, ActorFlag::Collision5}, {0x08, ActorFlag::Immovable},
        {0x10, ActorFlag::Collision3}, {0x20, ActorFlag::Collision2}, {0x40, ActorFlag::TouchLatches},
    };
    const u16 given = in.bits(0);
    // All six flags are written each time, so 0x05 sets `NoContacts` and `Collision5` and clears
    // the rest. A script cannot change one alone without giving the others again.
    for (const auto& [bit, flag] : kBits)
        in.actor.flags.set(flag, (given & bit) != 0);
    in.next();
}

// An actor has one extra rotation, so setting it about another axis replaces both the axis and the
// angle of the earlier one.
template <RotationAxis Axis>
void setExtraRotation(Instruction& in)
{
    in.actor.extraRotationAxis = Axis;
    in.actor.extraRotationAngle = in.signedBits(0);
    in.next();
}

void setInteractOffsetFront(Instruction& in)
{
    constexpr s32 kReach = 36;
    // The yaw is read once, so the stored offset does not follow a later turn until this runs
    // again.
    const s32 yaw = in.slot().rotation.y;
    // Multiplying before the shift keeps the fraction of the fixed-point cosine, which would
    // otherwise be cut off before the scaling.
    in.actor.interactOffset.x = wrap16(rcos(yaw) * kReach >> kFixedShift);
    in.actor.interactOffset.z = wrap16(-rsin(yaw) * kReach >> kFixedShift);
    // This instruction also sets `NoShadow`, the flag that `setNoFloorAlign` can clear again.
    in.actor.flags.set(ActorFlag::NoShadow);
    in.next();
}

void setMessageFace(Instruction& in)
{
    in.actor.message.messageFace = static_cast<u8>(in.character(0));
    in.next();
}

void getActorPosition(Instruction& in)
{
    // With no slot, nothing is stored and `next` is not called here; that case is left to
    // `slotOrSkip`.
    if (const ActorSlot* const slot = in.slotOrSkip(0)) {
        in.storePoint(1, slot->current.t);
        in.next();
    }
}

void getCharacterId(Instruction& in)
{
    in.store(0, in.actor.character);
    in.next();
}

void getLeaderCharacterId(Instruction& in)
{
    // Without a leader the handler neither writes the variable nor moves on by itself.
    if (const FieldActor* const leader = in.state.requireActor(in.state.party.leader)) {
        in.store(0, leader->character);
        in.next();
    }
}

// Ties each opcode to its handler. The template number must fit the name: Lo and Hi of flags 0 are
// words 0 and 1, those of flags 1 are words 2 and 3. A wrong number would still compile and read
// other flags.
constexpr HandlerRow kRows[] = {
    {Opcode::GetFlags0Lo, getFlags<0>},
    {Opcode::GetFlags0Hi, getFlags<1>},
    {Opcode::GetFlags1Lo, getFlags<2>},
    {Opcode::GetFlags1Hi, getFlags<3>},
    {Opcode::GetActorFlags0Lo, getActorFlags<0>},
    {Opcode::GetActorFlags0Hi, getActorFlags<1>},
    {Opcode::GetActorFlags1Lo, getActorFlags<2>},
    {Opcode::GetActorFlags1Hi, getActorFlags<3>},
    {Opcode::IfFlags0Lo, ifFlags<0>},
    {Opcode::IfFlags0Hi, ifFlags<1>},
    {Opcode::IfFlags1Lo, ifFlags<2>},
    {Opcode::IfFlags1Hi, ifFlags<3>},
    {Opcode::IfActorFlags0Lo, ifActorFlags<0>},
    {Opcode::IfActorFlags0Hi, ifActorFlags<1>},
    {Opcode::IfActorFlags1Lo, ifActorFlags<2>},
    {Opcode::IfActorFlags1Hi, ifActorFlags<3>},
    {Opcode::SetStateFlags, setStateFlags},
    {Opcode::SetStateFlag23, switchFlag<ActorFlag::TouchOff, true>},
    {Opcode::ClearStateFlag23, switchFlag<ActorFlag::TouchOff, false>},
    {Opcode::DisableTalk, switchFlag<ActorFlag::TalkOff, true>},
    {Opcode::EnableTalk, switchFlag<ActorFlag::TalkOff, false>},
    {Opcode::SetShowFlag, setShowFlag},
    {Opcode::SetNoFloorAlign, setNoFloorAlign},
    {Opcode::SetCollisionSize, setCollisionSize},
    {Opcode::SetWalkmeshMask, setWalkmeshMask},
    {Opcode::SetCollisionFlags, setCollisionFlags},
    {Opcode::SetExtraRotationX, setExtraRotation<RotationAxis::X>},
    {Opcode::SetExtraRotationY, setExtraRotation<RotationAxis::Y>},
    {Opcode::SetExtraRotationZ, setExtraRotation<RotationAxis::Z>},
    {Opcode::SetInteractOffsetFront, setInteractOffsetFront},
    {Opcode::SetMessageFace, setMessageFace},
    {Opcode::GetActorPosition, getActorPosition},
    {Opcode::GetCharacterId, getCharacterId},
    {Opcode::GetLeaderCharacterId, getLeaderCharacterId},
};

} // namespace

HandlerRows actorPropertyInstructions()
{
    // The table has static storage, so a view of it stays valid after the return.
    return kRows;
}

} // namespace corvath
