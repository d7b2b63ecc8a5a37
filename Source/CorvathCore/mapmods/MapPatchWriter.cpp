/*
 * Writes a patch by building the whole map's text into scripts and messages, comparing them part
 * by part with the disc's, and joining the differing lines under a header with the disc map's
 * digest. The message plan comes first, because the script comparisons need it to turn the whole
 * map's message numbers into the patched map's. The finished text is then read back, laid on
 * copies of the disc's map and of the map as played, and the patched disc copy is compared with
 * the whole map. A step that fails ends the work with a reason, so no unproven text is returned.
 */
#include "mapmods/MapPatchWriter.h"

#include "field/map/EventScriptImage.h"
#include "fieldscript/code/Operands.h"
#include "mapmods/MapMod.h"
#include "mapmods/MapModBuild.h"
#include "mapmods/MapPatchParts.h"
#include "text/tables/MessageTable.h"
#include "text/tables/TextFingerprints.h"

#include <algorithm>
#include <cstdlib>

namespace corvath {

namespace {

// Both signs are allowed and the bound itself passes: an x of -12287 still looks like an entrance,
// while 12288 ends the count.
constexpr s32 kFurthestEntrance = 12287;
constexpr u8 kLastEntranceLayer = 3;

// The table holds no count that is read here, so a record is taken for an entrance by its ranges
// alone.
bool looksLikeEntrance(const Entrance& entrance)
{
    return std::abs(entrance.x) <= kFurthestEntrance && std::abs(entrance.z) <= kFurthestEntrance &&
           entrance.layer <= kLastEntranceLayer;
}

std::string octantWord(u8 octant)
{
    return octant == Entrance::kKeep ? std::string("keep") : concat(s32{octant});
}

std::string entranceLine(size_t index, const Entrance& entrance)
{
    return concat("entrance ", index, " x ", entrance.x, " z ", entrance.z, " layer ", s32{entrance.layer}, " camera ",
                  octantWord(entrance.cameraOctant), " facing ", octantWord(entrance.facingOctant), "\n");
}

// One byte precedes the records, so record 2 starts at 1 + 2 * kSize. Nothing here checks the
// index: callers keep it below countEntrances.
ByteSpan entranceBytes(const EventScriptImage& image, size_t index)
{
    return image.bytecode().subspan(1 + Entrance::kSize * index, Entrance::kSize);
}

/// Where no detour may be written: the disc's bytes that the map as played holds otherwise.
std::vector<bool> bytesThePlayChanges(const EventScriptImage& disc, const EventScriptImage& played)
{
    std::vector<bool> changed(disc.bytecodeLength());
    // The length is tested first, so a shorter played map is not read past its end and the disc's
    // bytes beyond it count as changed.
    for (size_t at = 0; at < changed.size(); ++at)
        changed[at] = at >= played.bytecodeLength() || played.bytecode()[at] != disc.bytecode()[at];
    return changed;
}

std::string scriptAt(size_t actor, size_t script, u32 offset)
{
    return concat("actor ", actor, "'s script ", script, " at ", hexUpper(offset, 4));
}

// Walks the whole map's actors and stops at the first script that differs. writeMapPatch has
// already refused a whole map whose actor count is not the disc's.
std::optional<std::string> compareScripts(const MapSide& whole, const MapSide& patched, const EventScriptImage& disc)
{
    for (size_t actor = 0; actor < whole.image.actorCount(); ++actor) {
        for (size_t script = 0; script < kEntriesPerActor; ++script) {
            const bool inWhole = whole.image.hasEntry(actor, script);
            const bool inPatched = actor < patched.image.actorCount() && patched.image.hasEntry(actor, script);
            const u16 wholeEntry = whole.image.entries[actor][script];
            // An entry that one side lacks is a difference in itself, reported at the offset of
            // the side that has it.
            if (inWhole != inPatched)
                return scriptAt(actor, script, inWhole ? wholeEntry : patched.image.entries[actor][script]);
            if (!inWhole)
                continue;
            const u16 patchedEntry = patched.image.entries[actor][script];
            // An entry without a node in the whole map's labels gives no flow to follow, so it
            // passes when the patched map still has the disc's own entry there.
            if (whole.labels.labelAt(wholeEntry) == kNoNode && actor < disc.actorCount() &&
                patchedEntry == disc.entries[actor][script])
                continue;
            // The flow is compared from two separate entries, so the same script may start at
            // different offsets in the two maps.
            if (const std::optional<u32> at =
                    firstFlowDifference(whole.labels, wholeEntry, patched.labels, patchedEntry))
                return scriptAt(actor, script, *at);
        }
    }
    return std::nullopt;
}

// MapSide refers to these members without owning them, so a ParsedMap must outlive the sides made
// from it.
struct ParsedMap {
    EventScriptImage image;
    MessageTable table;
};

// Fills `plan` for the caller as well, which needs the same numbering again to compare the patched
// map.
Result<std::string> writeBody(const MapMod& whole, const ParsedMap& wholeMap, const ParsedMap& discMap,
                              const EventScriptImage& played, MessagePlan& plan, InstructionFingerprints& fingerprints)
{
    plan = writeMessageLines(whole, wholeMap.table, discMap.table);
    // Messages are labelled by their number in the patched map, so that an instruction matches
    // although its message moved. If plan.numbers is {0, 40}, the whole map's message 1 is
    // labelled as 40; a number past the plan stays as it is.
    const ScriptLabels wholeLabels = ScriptLabels::build(wholeMap.image, fingerprints, [&](u16 message) {
        return message < plan.numbers.size() ? static_cast<u32>(plan.numbers[message]) : u32{message};
    });
    const ScriptLabels discLabels =
        ScriptLabels::build(discMap.image, fingerprints, [](u16 message) { return u32{message}; });
    const MapSide wholeSide{wholeMap.image, wholeLabels, wholeMap.table};
    const MapSide discSide{discMap.image, discLabels, discMap.table};
    CORVATH_TRY(entrances, writeEntranceLines(wholeSide, discSide));
    CORVATH_TRY(unsignedLine, writeUnsignedLine(wholeMap.image, discMap.image));
    CORVATH_TRY(code, writeCodeChanges(wholeSide, discSide, plan, bytesThePlayChanges(discMap.image, played)));
    return concat(plan.text, entrances, unsignedLine, code);
}

/// Lays the patch on copies of the disc's map, as the disc has it and as the game plays it.
Result<ParsedMap> proveGoesOn(const MapMod& patch, const ParsedMap& discMap, ByteSpan discMessages,
                              DiscTextSource* source, const EventScriptImage& played, const Sha1Digest& digest,
                              Bytes& patchedMessages)
{
    // The table stays empty here: the patched messages go out through `patchedMessages`, and the
    // caller parses them.
    ParsedMap patched{discMap.image, {}};
    patchedMessages.assign(discMessages.begin(), discMessages.end());
    CORVATH_TRY(onDisc, addMapPatch(patch, patched.image, patchedMessages, source, digest));
    EventScriptImage playedCopy = played;
    Bytes playedMessages(discMessages.begin(), discMessages.end());
    // The second laying tests only whether the patch also goes on the map as played; its results
    // are dropped. Both take the disc map's digest, the one the patch names.
    CORVATH_TRY(onPlayed, addMapPatch(patch, playedCopy, playedMessages, source, digest));
    if (!onDisc || !onPlayed)
        return failure("the patch written for it does not go on the disc's map");
    return patched;
}

} // namespace

size_t countEntrances(const MapSide& map)
{
    if (!map.image.hasEntranceTable() || map.image.bytecodeLength() == 0)
        return 0;
    // The first instruction bounds the table, since records cannot reach into code. Without any
    // nodes the room is 0 and no entrance is counted.
    const size_t first = map.labels.nodes().empty() ? 0 : map.labels.nodes().front().offset;
    const size_t room = std::min(map.image.bytecodeLength(), first);
    size_t count = 0;
    // A record must fit whole before it is read: a room of 1 + 2 * kSize bytes allows two, and one
    // byte less allows one. The first record that does not look like an entrance ends the count,
    // whatever follows it.
    while (1 + Entrance::kSize * (count + 1) <= room && looksLikeEntrance(*map.image.entrance(static_cast<s32>(count))))
        ++count;
    return count;
}

Result<std::string> writeEntranceLines(const MapSide& whole, const MapSide& disc)
{
    const size_t wholeCount = countEntrances(whole);
    const size_t discCount = countEntrances(disc);
    // A table on one side only is refused even when both counts are 0. Equal counts also let the
    // loop below use one index for both maps.
    if (whole.image.hasEntranceTable() != disc.image.hasEntranceTable() || wholeCount != discCount)
        return failure("it has ", wholeCount, " entrances where the disc's map has ", discCount,
                       ": a patch gives the disc's anew, never more or fewer");
    std::string text;
    for (size_t index = 0; index < wholeCount; ++index) {
        // The raw bytes decide, but the line gives all the entrance's values again, not just the
        // one that changed.
        if (!std::ranges::equal(entranceBytes(whole.image, index), entranceBytes(disc.image, index)))
            text += entranceLine(index, *whole.image.entrance(static_cast<s32>(index)));
    }
    return text;
}

Result<std::string> writeUnsignedLine(const EventScriptImage& whole, const EventScriptImage& disc)
{
    std::string addresses;
    for (u32 address = 0; address < kVariableAddressLimit; address += 2) {
        // The change goes one way: a variable unsigned on the disc and signed in the whole map
        // cannot be expressed, so the whole patch fails rather than leaving it out.
        if (disc.isUnsignedVariable(address) && !whole.isUnsignedVariable(address))
            return failure("it reads var[", hexUpper(address, 3),
                           "] signed where the disc's map reads it unsigned: a patch only marks variables unsigned");
        if (whole.isUnsignedVariable(address) && !disc.isUnsignedVariable(address))
            addresses += " " + hexUpper(address, 3);
    }
    // Each address brought its own leading space, so the word is joined without one, and no
    // addresses means no line at all.
    return addresses.empty() ? addresses : concat("unsigned", addresses, "\n");
}

// Checks scripts, messages, entrances and unsigned variables in that order and names the first
// that differs.
std::optional<std::string> compareMapPlay(const MapSide& whole, const MapSide& patched, const MessagePlan& plan,
                                          const EventScriptImage& disc)
{
    if (std::optional<std::string> scripts = compareScripts(whole, patched, disc))
        return scripts;
    for (s32 k = 0; k < whole.table.count(); ++k) {
        // A message is looked up under its planned number: with 40 messages on the disc, the first
        // added one is found at 40. Messages that only the patched map has are not compared, as
        // the whole map has nothing to set against them.
        const s32 number = static_cast<size_t>(k) < plan.numbers.size() ? plan.numbers[static_cast<size_t>(k)] : k;
        // The number is checked against the table's count before the message is read from it.
        if (number >= patched.table.count() || tableMessage(patched.table, number) != tableMessage(whole.table, k))
            return concat("message ", k);
    }
    const size_t count = countEntrances(whole);
    if (count != countEntrances(patched))
        return "its entrances";
    for (size_t index = 0; index < count; ++index) {
        if (!std::ranges::equal(entranceBytes(whole.image, index), entranceBytes(patched.image, index)))
            return "its entrances";
    }
    for (u32 address = 0; address < kVariableAddressLimit; address += 2) {
        if (whole.image.isUnsignedVariable(address) != patched.image.isUnsignedVariable(address))
            return "its unsigned variables";
    }
    return std::nullopt;
}

Result<std::string> writeMapPatch(const MapMod& whole, ByteSpan discScripts, ByteSpan discMessages,
                                  DiscTextSource* source, const EventScriptImage& played)
{
    const std::optional<Sha1Digest> digest = hashMapContent(discScripts, discMessages);
    if (!whole.whole)
        return failure("it does not give a disc map whole");
    // A missing digest is refused first, because it is dereferenced further down for the header
    // and the proof.
    if (!digest || whole.disc != digest)
        return failure("it was written for another disc's map than this disc's");
    CORVATH_TRY(built, buildMapScripts(whole, source));

    Result<EventScriptImage> wholeImage = parseEventScriptSection(built.scripts);
    Result<EventScriptImage> discImage = parseEventScriptSection(discScripts);
    Result<MessageTable> wholeTable = parseMessageTable(built.messages);
    Result<MessageTable> discTable = parseMessageTable(discMessages);
    if (wholeImage.failed() || discImage.failed() || wholeTable.failed() || discTable.failed())
        return failure("its scripts or messages, or the disc map's, cannot be read");
    // A patch has no way to add or drop an actor, and compareScripts counts on equal numbers.
    if (wholeImage->actorCount() != discImage->actorCount())
        return failure("it has ", wholeImage->actorCount(), " script actors where the disc's map has ",
                       discImage->actorCount(), ": a patch keeps the disc's");
    const ParsedMap wholeMap{std::move(*wholeImage), *wholeTable};
    const ParsedMap discMap{std::move(*discImage), *discTable};

    // The plan and the fingerprints are kept here because they serve twice: in writeBody for
    // writing the patch, and below for labelling the maps that are compared.
    MessagePlan plan;
    InstructionFingerprints fingerprints;
    CORVATH_TRY(body, writeBody(whole, wholeMap, discMap, played, plan, fingerprints));
    // Without changes there is nothing to prove, and a header alone would not be the empty string
    // that callers are promised.
    if (body.empty())
        return std::string();
    const std::string text = concat("map ", whole.number, "\ndisc ", sha1Hex(*digest), "\n", body);

    // The proof starts from the text itself, so a line that was written wrongly or cannot be read
    // is caught along with a wrong comparison.
    Result<MapMod> patch = readMapMod(text);
    if (patch.failed())
        return failure("the patch written for it cannot be read: ", patch.error());
    Bytes patchedMessages;
    CORVATH_TRY(patched, proveGoesOn(*patch, discMap, discMessages, source, played, *digest, patchedMessages));
    const Result<MessageTable> patchedTable = parseMessageTable(patchedMessages);
    // This reason stands when the patched messages cannot be parsed. Otherwise compareMapPlay
    // replaces it, with none when the maps play alike.
    std::optional<std::string> difference = "its messages";
    if (patchedTable.ok()) {
        // Must number messages just as writeBody did; otherwise instructions naming a moved
        // message would show up as differences.
        const auto mapped = [&](u16 message) {
            return message < plan.numbers.size() ? static_cast<u32>(plan.numbers[message]) : u32{message};
        };
        const ScriptLabels wholeLabels = ScriptLabels::build(wholeMap.image, fingerprints, mapped);
        const ScriptLabels patchedLabels =
            ScriptLabels::build(patched.image, fingerprints, [](u16 message) { return u32{message}; });
        difference = compareMapPlay({wholeMap.image, wholeLabels, wholeMap.table},
                                    {patched.image, patchedLabels, *patchedTable}, plan, discMap.image);
    }
    if (difference)
        return failure("the patch written for it would not play as it does (", *difference, ")");
    return text;
}

} // namespace corvath
