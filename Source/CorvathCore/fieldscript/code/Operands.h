// The kinds of operand that the field's instructions take, and what the bits of each mean.
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>
#include <string_view>

namespace corvath {

enum class OperandKind : u8 {
    Byte,
    Word,
    SignedWord,
    Long,
    Value,
    Variable,
    Actor,
    Script,
    Jump,
    Message,
    Flags,
    FlagSelected,
};

struct OperandDescriptor {
    OperandKind kind = OperandKind::Byte;
    /// For a flag-selected operand, the bit of the flags byte that makes it a constant.
    u8 flagBit = 0;
    /// Bytes from the instruction's first operand.
    u8 offset = 0;
};

constexpr size_t operandWidth(OperandDescriptor operand)
{
    switch (operand.kind) {
    case OperandKind::Byte:
    case OperandKind::Actor:
    case OperandKind::Script:
    case OperandKind::Flags: return 1;
    case OperandKind::Long: return 4;
    default: return 2;
    }
}

constexpr size_t kMaxOperands = 12;

struct OperandLayout {
    std::array<OperandDescriptor, kMaxOperands> descriptors{};
    u8 count = 0;
    u8 totalBytes = 0;
    /// The bits of the flags byte that flag-selected operands own.
    u8 flagUnion = 0;
    /// Which operand is the flags byte.
    std::optional<u8> flagsIndex;

    std::span<const OperandDescriptor> operands() const { return {descriptors.data(), count}; }
};

/// The layout of a shape such as "V o40 f"; InstructionList.inc explains the letters.
OperandLayout parseOperandShape(std::string_view shape);

/// A value operand with this bit is the literal in its other bits; without it, a variable's byte address.
constexpr u16 kValueLiteralBit = 0x8000;
constexpr u16 kValueLiteralMask = 0x7FFF;

/// Variables are 16-bit words named by their byte address, which lies below this.
constexpr u32 kVariableAddressLimit = 2048;

/// Actor operands that are not an actor's number.
constexpr u8 kActorOperandSelf = 251;
constexpr u8 kActorOperandParty2 = 253;
constexpr u8 kActorOperandParty1 = 254;
constexpr u8 kActorOperandParty0 = 255;

/// A script operand: which of an actor's entries to start, and at what priority.
struct ScriptReference {
    u8 entry = 0;
    u8 priority = 0;

    static constexpr ScriptReference fromByte(u8 byte) { return {u8(byte & 0x1F), u8(byte >> 5)}; }
    constexpr u8 byte() const { return static_cast<u8>(entry | priority << 5); }
};

/// `If` keeps its comparison in these bits of its flags byte.
constexpr u8 kComparisonMask = 0x0F;

std::string_view comparisonName(u8 code);
std::optional<u8> parseComparison(std::string_view text);

} // namespace corvath
