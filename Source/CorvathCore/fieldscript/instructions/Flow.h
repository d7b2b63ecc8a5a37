// What other families need of the flow-control instructions.
#pragma once

#include "fieldscript/run/Instruction.h"

namespace corvath {

/// Calls the instruction's jump operand, unless the actor's call stack, which all its threads share, is full.
bool tryCall(Instruction& in);

} // namespace corvath
