// What the assembler makes of a text, and the way from there to a map's event script section.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

#include <functional>
#include <map>

namespace corvath {

/// Where one of an actor's scripts begins.
struct ScriptStart {
    s32 actor = 0;
    s32 script = 0;
    u16 offset = 0;
};

struct AssembledScript {
    s32 actorCount = 0;
    /// Whether an `actors` line gave the count; a patch has none.
    bool hasActorCount = false;
    /// In the order given, repeats kept.
    std::vector<u16> unsignedAddresses;
    /// The script lines, then the `entry` lines.
    std::vector<ScriptStart> scripts;
    /// The offset of the first byte in the final bytecode. Every offset here includes it.
    u16 base = 0;
    Bytes bytecode;
    std::map<std::string, u16, std::less<>> labels;

    std::optional<u16> findLabel(std::string_view name) const;
};

/// The bytes of the section that `parseEventScriptSection` reads.
Result<Bytes> buildScriptImage(const AssembledScript& script);

} // namespace corvath
