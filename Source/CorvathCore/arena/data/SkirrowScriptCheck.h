// The arena's byte-code scripts as the program file is read: how long each instruction is, and the static check
// that keeps out of them every instruction the machine cannot run.
#pragma once

#include "base/Types.h"

namespace corvath {

/// Opcodes above this, and 16 and 17, are no instruction of the machine. 0 ends a script.
inline constexpr u8 kSkirrowLastOpcode = 34;
inline constexpr u8 kSkirrowScriptEnd = 0;

/// In bytes, with its operands: 1, 2 or 3.
u8 skirrowInstructionLength(u8 opcode);

/// Whether every script that starts at one of `starts` passes. A gear selected by one script stays selected for
/// the next in the list.
bool checkSkirrowScripts(ByteSpan area, std::span<const u16> starts);

} // namespace corvath
