// Writes battle-event script images from their text. Each line is a context, a label or an instruction:
//
//     context opening later      the next context; its entries 0, 1, ... start at these labels ("-" for none)
//     opening:                   a label
//     say 0 0                    an instruction and its operands
//
// Operands are numbers for bytes and words, "#n" for an operand of the value n and "vN" for one that names
// variable N, labels for targets, and for `testOrJump` the name of its test after its two values. An
// instruction's flag byte is made from the forms of its values. Comments run from ';' to the line's end.
#pragma once

#include "Formats/BuildError.h"

#include <string_view>
#include <vector>

namespace sample {

/// An instruction as the writer spells it: its operands' bytes, one letter each (see the source file).
struct EventInstructionSpelling {
    std::string_view name;
    u8 opcode;
    std::string_view operands;
};

/// Every instruction the writer knows, by opcode.
const std::vector<EventInstructionSpelling>& eventInstructionSpellings();

/// The bytes an instruction takes, its opcode included.
u32 spelledLength(const EventInstructionSpelling& spelling);

Bytes writeBattleEventScript(std::string_view source);

} // namespace sample
