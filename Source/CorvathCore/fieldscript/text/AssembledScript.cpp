/*
 * Packs assembled text into the bytes of a map's script section: the unsigned-variable table, the
 * actor count, the actors' entry tables and then the bytecode, in that order.
 */
#include "fieldscript/text/AssembledScript.h"

#include "base/ByteWriter.h"
#include "field/map/EventScriptImage.h"

namespace corvath {

std::optional<u16> AssembledScript::findLabel(std::string_view name) const
{
    const auto label = labels.find(name);
    if (label == labels.end())
        return std::nullopt;
    return label->second;
}

Result<Bytes> buildScriptImage(const AssembledScript& script)
{
    // A patch has no actor count, so it can't become a section by itself.
    if (!script.hasActorCount || script.base != 0)
        return failure("a script section needs its actor count and bytecode from offset 0");

    EventScriptImage tables;
    for (const u16 address : script.unsignedAddresses)
        tables.markUnsignedVariable(address);
    tables.entries.resize(script.actorCount);
    for (const ScriptStart& start : script.scripts) {
        if (start.actor >= script.actorCount)
            return failure("a script of actor ", start.actor, " among ", script.actorCount, " actors");
        // Entries that no script names keep the value that resize gave them.
        tables.entries[start.actor][start.script] = start.offset;
    }

    ByteWriter out;
    out.array<u32>(tables.unsignedVariables);
    out.write<u32>(script.actorCount);
    out.array<EventScriptImage::ActorEntries>(tables.entries);
    out.bytes(script.bytecode);
    return out.take();
}

} // namespace corvath
