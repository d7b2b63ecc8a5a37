// Which handler runs each instruction.
#pragma once

#include "fieldscript/run/Instruction.h"

namespace corvath {

struct FieldOp {
    InstructionHandler handler;
    const InstructionInfo* info;
};

/// By `InstructionIndex::placeOf`. An instruction without a handler of its own has one that faults.
using FieldOpTable = std::array<FieldOp, 512>;

const FieldOpTable& fieldOpTable();

bool hasHandler(Opcode opcode);

} // namespace corvath
