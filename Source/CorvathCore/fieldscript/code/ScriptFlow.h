// Follows every thread of control through a bytecode without running it. Bytecode mixes instructions with data,
// and operands can look like opcodes, so this is the only safe way to find the instructions.
#pragma once

#include "base/Types.h"

#include <optional>
#include <string>

namespace corvath {

class EventScriptImage;

struct ScriptFlow {
    /// Every reached instruction, ascending. Each of them decodes.
    std::vector<u16> instructionStarts;
    /// Where a thread would stray, each behind its offset; sorted, without repeats.
    std::vector<std::string> problems;
};

/// From the entry points of all actors, or of one.
ScriptFlow checkScriptFlow(const EventScriptImage& image, std::optional<size_t> onlyActor = std::nullopt);

} // namespace corvath
