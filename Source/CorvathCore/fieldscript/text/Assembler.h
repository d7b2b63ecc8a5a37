// Turns field script text into bytecode. Docs/FieldScripts.md describes the text.
#pragma once

#include "fieldscript/text/AssembledScript.h"

namespace corvath {

struct AssemblyContext {
    /// Where the first byte will stand: 0 for a whole map, the end of the map's bytecode for a patch.
    u16 base = 0;
    /// Names and their texts, as if `define` lines stood before the first line.
    std::vector<std::pair<std::string, std::string>> definitions;
};

/// Stops at the first fault, whose sentence names its line. The lines are read first, then the operands, then
/// the `entry` targets, and a fault of an earlier pass wins wherever it stands.
Result<AssembledScript> assembleFieldScript(std::string_view text, const AssemblyContext& context = {});

} // namespace corvath
