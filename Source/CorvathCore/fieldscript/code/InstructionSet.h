// What is known about each field instruction without running it, and the decoder built on that.
#pragma once

#include "fieldscript/code/Opcode.h"
#include "fieldscript/code/Operands.h"

namespace corvath {

/// One row of InstructionList.inc.
struct InstructionDescription {
    Opcode opcode;
    std::string_view name;
    std::string_view shape;
};

std::span<const InstructionDescription> mainInstructionList();
std::span<const InstructionDescription> extendedInstructionList();

struct InstructionInfo {
    Opcode opcode{};
    /// Empty where the opcode word names no instruction.
    std::string_view name;
    OperandLayout layout;
    /// For the few instructions whose first operand byte chooses between two layouts: whether it picks the other.
    bool (*selector)(u8 firstOperand) = nullptr;
    OperandLayout alternativeLayout;
    /// Execution never falls through to the next instruction.
    bool endsFlow = false;

    bool hasAlternative() const { return selector != nullptr; }
};

/// Every instruction by opcode and by name.
struct InstructionIndex {
    /// The main instructions by their byte, then the extended ones by their second.
    std::array<InstructionInfo, 512> places;
    std::vector<u16> placesByName;

    static constexpr size_t placeOf(Opcode opcode) { return (isExtended(opcode) ? 256 : 0) + opcodeByte(opcode); }
};

const InstructionIndex& instructionIndex();
const InstructionInfo& instructionInfo(Opcode opcode);

/// Null when no instruction has exactly this name.
const InstructionInfo* findInstructionByName(std::string_view name);

inline const OperandLayout& layoutFor(const InstructionInfo& info, u8 firstOperand)
{
    return info.hasAlternative() && info.selector(firstOperand) ? info.alternativeLayout : info.layout;
}

/// The bits of the flags byte that operands, or `If`'s comparison, give their meaning.
u8 ownedFlagBits(const InstructionInfo& info, const OperandLayout& layout);

struct DecodedInstruction {
    const InstructionInfo* info = nullptr;
    const OperandLayout* layout = nullptr;
    u32 offset = 0;
    u32 length = 0;
    /// In layout order; only a signed word is sign-extended.
    std::array<s32, kMaxOperands> operands{};

    u32 end() const { return offset + length; }

    /// Calls `visit(value)` for each operand of the kind, in order.
    template <typename Visit>
    void forEachOperand(OperandKind kind, Visit visit) const
    {
        for (size_t i = 0; i < layout->count; ++i) {
            if (layout->descriptors[i].kind == kind)
                visit(static_cast<u32>(operands[i]));
        }
    }
};

/// None when the bytes at `offset` name no instruction or its operands run past the end.
std::optional<DecodedInstruction> decodeInstruction(ByteSpan bytecode, size_t offset);

/// 0 when the instruction has no flags byte.
u8 flagsOperandOf(const DecodedInstruction& instruction);

constexpr u32 kJumpLength = 3;

/// The offsets of the `Jump` instructions that stand directly behind a `JumpTable`; none for any other instruction.
std::vector<u32> jumpTableEntriesOf(const DecodedInstruction& instruction, ByteSpan bytecode);

} // namespace corvath
