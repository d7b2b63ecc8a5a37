// What a handler is given: the instruction at the current actor's pc, with its operands and the ways to go on.
//
// Operands are numbered from 0 in the order of the instruction's shape, the flags byte included; their places,
// their kinds and the instruction's length all come from the instruction table. The pc is on the instruction's
// first byte, also for an extended one, and a handler that leaves it there is run again.
#pragma once

#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"
#include "fieldscript/code/InstructionSet.h"

namespace corvath {

class Instruction {
public:
    /// The instruction `info` at `offset`, which lies inside the bytecode.
    Instruction(FieldState& field, const InstructionInfo& info, u16 offset)
        : state(field), actor(*field.run.currentActor), opcode(info.opcode), pc(offset),
          operands_(field.map.scriptImage->paddedBytecode().data() + offset + opcodeLength(info.opcode)),
          layout_(layoutFor(info, operands_[0]))
    {
    }

    FieldState& state;
    /// The actor whose script this is.
    FieldActor& actor;
    const Opcode opcode;
    const u16 pc;

    u32 actorIndex() const { return static_cast<u32>(&actor - state.actors.data()); }
    ActorSlot& slot() const { return state.actorSlots[actorIndex()]; }
    ThreadSlot& thread() const { return actor.thread(); }

    // Operands as they stand in the bytecode.

    u8 byte(size_t operand) const { return *place(operand); }
    u16 word(size_t operand) const { return static_cast<u16>(place(operand)[0] | place(operand)[1] << 8); }
    u32 longWord(size_t operand) const
    {
        return word(operand) | place(operand)[2] << 16 | u32{place(operand)[3]} << 24;
    }
    u8 flagsByte() const { return byte(*layout_.flagsIndex); }

    // Operands that may name a variable. A bad address is a fault: it reads as 0 and takes no store.

    /// A `v`, `V` or flag-selected operand as a number: a constant with its sign, a variable by its signedness.
    s32 value(size_t operand) const
    {
        const u16 bits = word(operand);
        const OperandDescriptor descriptor = layout_.descriptors[operand];
        if (descriptor.kind == OperandKind::Value && (bits & kValueLiteralBit))
            return bits & kValueLiteralMask;
        if (descriptor.kind == OperandKind::FlagSelected && (flagsByte() & descriptor.flagBit))
            return static_cast<s16>(bits);
        return readVariable(bits);
    }

    /// The low 16 bits of `value`.
    u16 bits(size_t operand) const { return static_cast<u16>(value(operand)); }
    s16 signedBits(size_t operand) const { return static_cast<s16>(value(operand)); }
    u8 lowByte(size_t operand) const { return static_cast<u8>(value(operand)); }

    /// Several operands from left to right, each kept to the width of `T`.
    template <size_t Count, typename T = s32>
    std::array<T, Count> values(size_t first) const
    {
        std::array<T, Count> read;
        for (size_t index = 0; index < Count; ++index)
            read[index] = static_cast<T>(value(first + index));
        return read;
    }

    /// The low bytes of three operands.
    Rgb colour(size_t first) const { return {lowByte(first), lowByte(first + 1), lowByte(first + 2)}; }

    /// Three operands in the scripts' order x, z, y.
    ShortVector point(size_t firstOperand) const;

    /// Into the variable that the operand's word names.
    void store(size_t operand, s32 stored) const { writeVariable(word(operand), stored); }
    void storePoint(size_t firstOperand, const LongVector& stored) const;

    bool requireVariable(u32 address) const
    {
        return address < kVariableAddressLimit || state.raiseFault(FieldFault::BadVariable, address);
    }

    s32 readVariable(u32 address) const
    {
        if (!requireVariable(address))
            return 0;
        const u16 stored = state.variables.at(address);
        return state.map.scriptImage->isUnsignedVariable(address) ? stored : static_cast<s16>(stored);
    }

    void writeVariable(u32 address, s32 stored) const
    {
        if (requireVariable(address))
            state.variables.at(address) = static_cast<u16>(stored);
    }

    // For the few instructions that read a neighbour's operands: `distance` counts bytes from the pc, and must stay
    // inside the padded bytecode.

    u8 byteAt(s32 distance) const { return (operands_ - opcodeLength(opcode))[distance]; }
    u16 wordAt(s32 distance) const { return static_cast<u16>(byteAt(distance) | byteAt(distance + 1) << 8); }
    s32 valueAt(s32 distance) const;
    s32 flagSelectedAt(s32 distance, bool isConstant) const;

    // Actors and characters.

    /// The number that an actor operand stands for, unchecked; `kNoActor` for an empty party slot.
    u32 actorNumber(size_t operand) const;

    /// The same, but party slot 0's actor stands in for nobody.
    u32 actorNumberOrFirstMember(size_t operand) const;

    /// Null when there is nothing to work on, and then the instruction is dealt with: for nobody it has been
    /// passed over, for an actor that the map lacks it has faulted.
    FieldActor* actorOrSkip(size_t operand) const;
    ActorSlot* slotOrSkip(size_t operand) const;

    /// As `actorOrSkip`, but for nobody a conditional instruction has taken its jump.
    FieldActor* actorOrJump(size_t operand) const;

    /// The character that a value operand stands for, unchecked; `kNoCharacter` for nobody or an empty party slot.
    s32 character(size_t operand) const { return characterNamed(value(operand)); }
    s32 characterNamed(s32 named) const;

    // Faults.

    void fault(FieldFault code, s64 argument = 0) const { state.raiseFault(code, argument); }

    /// Whether `index` lies in a table of `size`; a fault when it does not.
    bool requireIndex(s64 index, size_t size) const
    {
        return static_cast<u64>(index) < size || state.raiseFault(FieldFault::IndexPastTable, index);
    }

    /// Null, and a fault, when none is attached.
    GameState* requireGameState() const;

    // Going on.

    u16 length() const { return static_cast<u16>(opcodeLength(opcode) + layout_.totalBytes); }
    u16 nextPc() const { return static_cast<u16>(pc + length()); }
    void next() const { actor.pc = nextPc(); }

    /// To the instruction's jump operand.
    void jump() const;

    /// Every conditional instruction goes on when its condition holds and jumps when it does not.
    void branch(bool holds) const { holds ? next() : jump(); }

    /// Ends the actor's run for this tick, wherever the pc is left.
    void yield() const { state.run.yieldFlag = true; }

    /// Goes on when `done`; otherwise tries again in the next tick.
    void waitUntil(bool done) const { done ? next() : yield(); }

    /// Lets the run go on for so many more instructions; 1 makes this one free.
    void extendBudget(s32 instructions) const { state.run.runBudget += instructions; }

private:
    const u8* place(size_t operand) const { return operands_ + layout_.descriptors[operand].offset; }

    const u8* operands_;
    const OperandLayout& layout_;
};

using InstructionHandler = void (*)(Instruction& in);

struct HandlerRow {
    Opcode opcode;
    InstructionHandler handler;
};

using HandlerRows = std::span<const HandlerRow>;

} // namespace corvath
