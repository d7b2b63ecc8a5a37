// One instruction as a line of script text, in both directions.
#pragma once

#include "base/Result.h"
#include "fieldscript/code/InstructionSet.h"
#include "fieldscript/text/ScriptWords.h"

#include <functional>
#include <map>

namespace corvath {

using LabelOffsets = std::map<std::string, u16, std::less<>>;

/// The offset that a label, or '@' and a number, stands for.
Result<u16> resolveJumpTarget(std::string_view word, const LabelOffsets& labels);

/// The operand bytes of an instruction, from the words behind its name.
Result<Bytes> encodeOperands(const InstructionInfo& info, const OperandLayout& layout, Words words,
                             const LabelOffsets& labels);

/// Turns the value of a jump or message operand into its word.
using OperandWriter = std::function<std::string(u16 value)>;

/// Appends the instruction's line, indented, without a comment or a line end.
void formatInstruction(std::string& text, const DecodedInstruction& instruction, const OperandWriter& writeJump,
                       const OperandWriter& writeMessage = {});

} // namespace corvath
