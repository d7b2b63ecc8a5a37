// The field's instructions by name. An opcode word is a main instruction's byte, or the prefix and the byte behind it.
#pragma once

#include "base/Types.h"
#include "field/map/EventScriptImage.h"

namespace corvath {

enum class Opcode : u16 {
#define CORVATH_INSTRUCTION(word, name, shape) name = word,
#include "fieldscript/code/InstructionList.inc"
#undef CORVATH_INSTRUCTION
};

constexpr size_t kExtendedOpcodeCount = 227;

constexpr Opcode extendedOpcode(u8 secondByte)
{
    return static_cast<Opcode>(kExtendedPrefix << 8 | secondByte);
}

constexpr bool isExtended(Opcode opcode)
{
    return static_cast<u16>(opcode) > 0xFF;
}

/// A main instruction's only opcode byte, an extended one's second.
constexpr u8 opcodeByte(Opcode opcode)
{
    return static_cast<u8>(opcode);
}

constexpr size_t opcodeLength(Opcode opcode)
{
    return isExtended(opcode) ? 2 : 1;
}

} // namespace corvath
