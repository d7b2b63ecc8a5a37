/*
 * Builds, on first use, the one table that leads from an opcode to its handler and its instruction
 * info. Each place starts with a handler that faults, and the rows of the families listed in
 * Families.inc then replace it, so the later of two rows for one opcode wins.
 */
#include "fieldscript/run/FieldOpTable.h"

namespace corvath {

#define CORVATH_FAMILY(name) HandlerRows name();
#include "fieldscript/instructions/Families.inc"
#undef CORVATH_FAMILY

namespace {

void unimplementedOpcode(Instruction& in)
{
    // The padded bytes are used because a prefix may be the bytecode's last byte, and the byte
    // after it is read too.
    const ByteSpan bytes = in.state.map.scriptImage->paddedBytecode().subspan(in.pc);
    in.fault(FieldFault::UnknownOpcode, bytes[0] == kExtendedPrefix ? u16(extendedOpcode(bytes[1])) : bytes[0]);
}

FieldOpTable buildFieldOpTables()
{
    FieldOpTable table;
    for (size_t place = 0; place < table.size(); ++place)
        table[place] = {unimplementedOpcode, &instructionIndex().places[place]};

    const std::initializer_list<HandlerRows> families{
#define CORVATH_FAMILY(name) name(),
#include "fieldscript/instructions/Families.inc"
#undef CORVATH_FAMILY
    };
    for (const HandlerRows family : families) {
        for (const auto& [opcode, handler] : family)
            table[InstructionIndex::placeOf(opcode)].handler = handler;
    }
    return table;
}

} // namespace

const FieldOpTable& fieldOpTable()
{
    static const FieldOpTable table = buildFieldOpTables();
    return table;
}

bool hasHandler(Opcode opcode)
{
    return fieldOpTable()[InstructionIndex::placeOf(opcode)].handler != unimplementedOpcode;
}

} // namespace corvath
