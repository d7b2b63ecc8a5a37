/*
 * Builds a map's scripts and messages from a map mod, or adds a mod as a patch to a loaded map. A
 * patch first has its expected instructions compared with the bytecode, then its messages placed,
 * its script assembled for the address behind the existing code, and its detours, entry points and
 * entrances written. An error means that the mod is faulty or cannot be taken, while false means
 * that it does not fit this map.
 */
#include "mapmods/MapModBuild.h"

#include "field/map/EventScriptImage.h"
#include "fieldscript/code/ScriptFlow.h"
#include "fieldscript/text/Assembler.h"
#include "mapmods/MapMod.h"

namespace corvath {

namespace {

/// The script machine's jump, with a 16-bit target.
constexpr u8 kJumpOpcode = 0x01;
constexpr size_t kDetourLength = 3;

// The target is stored low byte first: 0x1234 gives 01 34 12.
Bytes detourJump(u16 target)
{
    return {kJumpOpcode, static_cast<u8>(target), static_cast<u8>(target >> 8)};
}

/// Whether every expectation and detour finds its instruction where it says.
Result<bool> findExpectedInstructions(const MapMod& mod, const EventScriptImage& image)
{
    for (const MapPatch& patch : mod.patches) {
        const std::string text = concat(std::string(patch.line - 1, '\n'), patch.instruction);
        CORVATH_TRY(assembled, assembleFieldScript(text, {.base = patch.offset}));
        const Bytes& bytes = assembled.bytecode;
        // The jump overwrites three bytes, so over a shorter instruction it would run into the
        // next one.
        if (!patch.label.empty() && bytes.size() < kDetourLength)
            return failure(formatLineError(patch.line, "a detour takes an instruction of three bytes or more"));
        const ByteSpan bytecode = image.bytecode();
        // The length test comes first and keeps the comparison from reading past the bytecode.
        if (patch.offset + bytes.size() > bytecode.size() ||
            !std::equal(bytes.begin(), bytes.end(), bytecode.begin() + patch.offset))
            return false;
    }
    return true;
}

struct PatchMessages {
    Bytes table;
    s64 firstNew = 0;
};

/// The table with the messages given anew in their places and the others behind it; none when they do not fit it.
Result<std::optional<PatchMessages>> patchMessages(const MapMod& mod, ByteSpan table, DiscTextSource* source)
{
    std::vector<MessageEntry> entries;
    CORVATH_TRY(gathered, gatherMapModMessages(mod, source, entries));
    if (!gathered)
        return std::optional<PatchMessages>();

    std::vector<MessageReplacement> anew;
    std::vector<MessageEntry> added;
    // `entries` runs parallel to `mod.messages`, so one index serves both. Each entry is moved out
    // and must not be used from `entries` again.
    for (size_t index = 0; index < mod.messages.size(); ++index) {
        if (mod.messages[index].anew)
            anew.push_back({static_cast<s32>(mod.messages[index].anewNumber), std::move(entries[index])});
        else
            added.push_back(std::move(entries[index]));
    }

    PatchMessages patched{Bytes(table.begin(), table.end())};
    if (!anew.empty()) {
        // A table that cannot be parsed, or that lacks a message to be replaced, means that the
        // patch does not fit, which is no error.
        const Result<MessageTable> parsed = parseMessageTable(table);
        if (parsed.failed() || hasAnewBeyondTable(anew, *parsed))
            return std::optional<PatchMessages>();
        std::optional<Bytes> replaced = replaceMessages(table, anew);
        if (!replaced)
            return failure("the map's message table cannot take the messages given anew");
        patched.table = std::move(*replaced);
    }
    // Appending comes after the replacing. The number of the first added message is kept, because
    // the script's message labels are counted from it.
    const std::optional<u32> first = appendMessages(patched.table, added);
    if (!first)
        return failure("the map's message table cannot take the patch's messages");
    patched.firstNew = *first;
    return std::optional<PatchMessages>(std::move(patched));
}

Outcome writeDetours(const MapMod& mod, const AssembledScript& assembled, EventScriptImage& image)
{
    for (const MapPatch& patch : mod.patches) {
        if (patch.label.empty())
            continue;
        const std::optional<u16> target = assembled.findLabel(patch.label);
        if (!target)
            return failure(formatLineError(patch.line, concat("no label is named '", patch.label, "'")));
        // The bytes to be replaced are read from the image just before, so this expectation holds
        // by itself; the real comparison was made in findExpectedInstructions.
        const ByteSpan there = image.bytecode().subspan(patch.offset, kDetourLength);
        image.replaceExpectedBytes(patch.offset, Bytes(there.begin(), there.end()), detourJump(*target));
    }
    return {};
}

// Points the entries of the scripts that the patch defines at the new code; scripts it does not
// define keep their offsets.
Outcome writeEntryPoints(const AssembledScript& assembled, EventScriptImage& image)
{
    for (const ScriptStart& start : assembled.scripts) {
        if (static_cast<size_t>(start.actor) >= image.actorCount())
            return failure("a script of actor ", start.actor, ", which the map does not have");
        image.entries[static_cast<size_t>(start.actor)][static_cast<size_t>(start.script)] = start.offset;
    }
    return {};
}

} // namespace

// The table stands ahead of the code, so the first instruction start bounds it. Without any
// instructions the whole bytecode counts.
size_t entranceTableEnd(const EventScriptImage& image)
{
    const ScriptFlow flow = checkScriptFlow(image);
    return flow.instructionStarts.empty() ? image.bytecodeLength() : flow.instructionStarts.front();
}

bool MapMod::applyEntrances(EventScriptImage& image) const
{
    if (entrances.empty())
        return true;
    const size_t end = entranceTableEnd(image);
    // Work goes on in a copy, so that an entrance past the table leaves no earlier ones behind in
    // the image.
    EventScriptImage changed = image;
    for (const MapEntrance& entrance : entrances) {
        // One byte precedes the records. With records of seven bytes, entrance 2 begins at 15 and
        // needs the table to reach at least 22.
        const size_t offset = Entrance::kSize * entrance.entrance + 1;
        if (image.bytecodeLength() == 0 || !image.hasEntranceTable() || offset + Entrance::kSize > end)
            return false;
        const ByteSpan there = changed.bytecode().subspan(offset, Entrance::kSize);
        changed.replaceExpectedBytes(offset, Bytes(there.begin(), there.end()), entrance.bytes);
    }
    image = std::move(changed);
    return true;
}

// Nothing stands before a built map's code or messages, so addresses and message numbers both
// start at 0, unlike in addMapPatch. A missing disc message is an error here, where a patch would
// merely not fit.
Result<BuiltMap> buildMapScripts(const MapMod& mod, DiscTextSource* source)
{
    if (mod.isAdded())
        return failure("a patch is added to its map, not built as one");
    std::vector<MessageEntry> entries;
    CORVATH_TRY(gathered, gatherMapModMessages(mod, source, entries));
    if (!gathered)
        return failure("the disc lacks a message the map names of its own");
    std::optional<Bytes> messages = buildMessageTable(entries);
    if (!messages)
        return failure("the map's messages do not make a message table");
    CORVATH_TRY(assembled, assembleFieldScript(mod.scriptText, {.base = 0, .definitions = messageLabelsOf(mod, 0)}));
    CORVATH_TRY(scripts, buildScriptImage(assembled));
    return BuiltMap{std::move(scripts), std::move(*messages)};
}

Result<bool> addMapPatch(const MapMod& mod, EventScriptImage& image, Bytes& messages, DiscTextSource* source,
                         const std::optional<Sha1Digest>& discDigest)
{
    if (mod.isMadeFrom())
        return failure("a map made from a disc map is built, not added to another map");
    if (mod.whole)
        return failure("a whole map is built in place of the disc's, not added to it");
    // A mod that names its disc map is also turned away when no digest was given to compare; one
    // that names none skips the test.
    if (mod.disc && (!discDigest || *discDigest != *mod.disc))
        return false;
    CORVATH_TRY(found, findExpectedInstructions(mod, image));
    if (!found)
        return false;
    CORVATH_TRY(patched, patchMessages(mod, messages, source));
    if (!patched)
        return false;

    // The new code starts where the old ends, and that length becomes the 16-bit base from which
    // the patch's labels get their addresses. The limit is tested before the value is narrowed.
    const size_t length = image.bytecodeLength();
    if (length >= kMaxBytecodeLength)
        return failure("the map's bytecode leaves no room after it");
    const AssemblyContext context{.base = static_cast<u16>(length),
                                  .definitions = messageLabelsOf(mod, patched->firstNew)};
    CORVATH_TRY(assembled, assembleFieldScript(mod.scriptText, context));
    if (assembled.hasActorCount)
        return failure("a patch does not change a map's actor count");

    // From here on the steps change only this copy, so a failure or a misfit halfway leaves the
    // caller's image and messages untouched.
    EventScriptImage changed = image;
    if (!changed.appendBytecode(assembled.bytecode))
        return failure("the map's bytecode cannot take the patch's");
    CORVATH_CHECK(writeDetours(mod, assembled, changed));
    CORVATH_CHECK(writeEntryPoints(assembled, changed));
    for (const u16 address : assembled.unsignedAddresses)
        changed.markUnsignedVariable(address);
    // A misfit can still show up this late; the code already appended goes away with the copy.
    if (!mod.applyEntrances(changed))
        return false;

    // Scripts and messages are handed over together, since the new code refers to messages by
    // their numbers in the new table.
    image = std::move(changed);
    messages = std::move(patched->table);
    return true;
}

} // namespace corvath
