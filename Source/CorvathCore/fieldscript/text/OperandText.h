// The written form of each kind of operand, in both directions.
#pragma once

#include "fieldscript/code/Operands.h"

#include <string>

namespace corvath {

struct WrittenOperand {
    /// The bits as they stand in the bytecode.
    u32 value = 0;
    /// For a flag-selected operand: a constant and not a variable.
    bool isConstant = false;
};

/// None when the word has not the form or the range of the kind. A jump operand is read in its "@offset" form
/// only; labels are the assembler's.
std::optional<WrittenOperand> parseOperand(OperandKind kind, std::string_view word);

std::string formatOperand(OperandKind kind, WrittenOperand operand);

} // namespace corvath
