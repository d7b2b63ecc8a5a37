// Finds which instructions of a changed script are the disc's own, and where a detour (a `Jump` written over one
// of the disc's instructions) can lead into the new code. A mod can then be shared as patches alone.
#pragma once

#include "fieldscript/code/ScriptLabels.h"

namespace corvath {

struct ScriptMatch {
    /// For each node of the changed script, the disc's node that stands for it, or `kNoNode`.
    std::vector<s32> matchOf;
    /// For each node of the disc's script, the changed script's node that a detour there leads to, or `kNoNode`.
    std::vector<s32> detourOf;
};

/// `changed` has a flag for each byte of the disc's bytecode, set where no detour may be written.
ScriptMatch matchScriptLabels(const ScriptLabels& edited, const ScriptLabels& disc, const std::vector<bool>& changed);

} // namespace corvath
