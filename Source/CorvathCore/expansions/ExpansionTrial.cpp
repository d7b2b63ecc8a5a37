/*
 * Applies an expansion's battle texts, and tries out on a given disc each map and battle event
 * that the expanded disc's documents change. tryExpansion gathers the numbers concerned, then
 * loads each map and patches each event much as play would, throwing the results away. What it
 * keeps is the trial: names of documents that did not go on, and errors from maps that failed to
 * load. A bad map therefore does not end the trial; the others are still tried.
 */
#include "expansions/ExpansionTrial.h"

#include "battle/events/BattleEventArchive.h"
#include "expansions/DiscMaps.h"
#include "field/map/EventScriptImage.h"
#include "field/map/FieldArchive.h"
#include "field/map/MapArchive.h"
#include "mapmods/MapModLoad.h"
#include "text/tables/TextFingerprints.h"

#include <set>

namespace corvath {

namespace {

// With include off, only texts that do not belong to the expanded disc go on.
bool takesEffect(const BattleTextEntry& entry, bool include)
{
    return include || !entry.expandedDisc;
}

void note(BattleTextsNotOn* notOn, const BattleTextEntry& entry)
{
    if (notOn)
        notOn->push_back(&entry);
}

// A set gives each number once and in rising order, so a map named by three documents is tried
// once, and the reports come out sorted by number.
template <typename Entry, typename NumberOf>
std::set<s64> expandedNumbers(const std::vector<Entry>& entries, NumberOf numberOf)
{
    std::set<s64> numbers;
    for (const Entry& entry : entries) {
        if (entry.expandedDisc)
            numbers.insert(numberOf(entry));
    }
    return numbers;
}

template <typename Entry>
void appendExpandedNames(const std::vector<const Entry*>& entries, std::vector<std::string>& names)
{
    for (const Entry* entry : entries) {
        if (entry->expandedDisc)
            names.push_back(entry->name);
    }
}

/// The map's files as the field reads them, without the player's text overrides.
Result<MapArchive> mapFilesOf(const DiscImage& disc, const DiscFileIndex& index, u32 map)
{
    CORVATH_TRY(archive, readFieldMapArchive(disc, index, map));
    MapArchive files;
    files.scriptBytes = std::move(archive.section(MapSection::Scripts));
    files.battleBlock = std::move(archive.section(MapSection::Battles));
    files.messageBytes = std::move(archive.section(MapSection::Messages));
    return files;
}

Outcome loadMap(u32 map, u32 discMap, const DiscImage& disc, const DiscFileIndex& index, const MapModContext& context,
                MapModsNotOn& notOn)
{
    // The files are a local copy that ends with this call; the caller learns only of success or
    // failure and of the mods gathered in notOn.
    CORVATH_TRY(files, mapFilesOf(disc, index, discMap));
    CORVATH_CHECK(applyMapMods(map, files, disc, index, context, notOn));
    return {};
}

void tryMap(const Disc2Expansion& expansion, u32 map, const DiscImage& disc, const DiscFileIndex& index,
            const MapModContext& context, ExpansionTrial& trial)
{
    // The two numbers may differ: the files are read from discMap, while the mods are looked up
    // and reported under map.
    const u32 discMap = discMapNumberFor(map, context);
    // With no disc map to load, every document of the expanded disc for this map is listed and no
    // load is tried, so the map adds nothing to stops.
    if (discLacksFieldMap(disc, index, discMap)) {
        for (const MapModEntry& entry : expansion.maps) {
            if (entry.expandedDisc && entry.mod.number == map)
                trial.forAnotherDisc.push_back(entry.name);
        }
        return;
    }
    MapModsNotOn notOn;
    const Outcome loaded = loadMap(map, discMap, disc, index, context, notOn);
    if (loaded.failed())
        trial.stops.push_back(concat("field map ", map, ": ", loaded.error()));
    // Done after a failed load too, so one map can appear in both lists.
    appendExpandedNames(notOn, trial.forAnotherDisc);
}

void tryBattleEvent(const Disc2Expansion& expansion, s64 event, const BattleEventArchive& archive,
                    ExpansionTrial& trial)
{
    // Checked before the number is used as an index: with 100 tables, event 100 is already out of
    // range, and its documents are listed as not fitting.
    if (event < 0 || static_cast<size_t>(event) >= archive.messages.size()) {
        for (const BattleTextEntry& entry : expansion.battleTexts) {
            if (entry.expandedDisc && entry.text.event == event)
                trial.forAnotherDisc.push_back(entry.name);
        }
        return;
    }
    const size_t at = static_cast<size_t>(event);
    const Bytes& table = archive.messages[at];
    const Bytes& discTable =
        at < archive.discMessages.size() && !archive.discMessages[at].empty() ? archive.discMessages[at] : table;
    // Only the list of refused texts is wanted here, so the patched table is dropped.
    BattleTextsNotOn notOn;
    (void)patchBattleEventTexts(expansion, static_cast<s32>(event), table, true, discTable, &notOn);
    appendExpandedNames(notOn, trial.forAnotherDisc);
}

} // namespace

std::optional<Bytes> patchBattleEventTexts(const Disc2Expansion& expansion, s32 event, ByteSpan table, bool include,
                                           ByteSpan discTable, BattleTextsNotOn* notOn)
{
    // The digest is that of the disc's table, not of the table being patched. It stays the same
    // for every patch, whatever earlier ones have changed.
    const std::optional<Sha1Digest> discDigest = hashMessageTable(discTable);
    std::optional<Bytes> result;
    // Whole texts go first, wherever they stand in the list, so that patches land on top of them.
    // A patch applied earlier would be lost when the whole text replaced the table.
    for (const BattleTextEntry& entry : expansion.battleTexts) {
        if (entry.text.event != event || !entry.text.whole || !takesEffect(entry, include))
            continue;
        result = applyWholeBattleEventText(entry.text, discTable);
        if (!result)
            note(notOn, entry);
    }
    for (const BattleTextEntry& entry : expansion.battleTexts) {
        if (entry.text.event != event || entry.text.whole || !takesEffect(entry, include))
            continue;
        // Each patch builds on the result so far, or on the game's table while nothing has gone
        // on. With patches A, B and C where B is refused, C is applied to the result of A, and B
        // is noted.
        std::optional<Bytes> applied = applyBattleEventText(entry.text, result ? ByteSpan(*result) : table, discDigest);
        if (applied)
            result = std::move(applied);
        else
            note(notOn, entry);
    }
    // Empty when no text went on, which tells the caller to keep its own table.
    return result;
}

Result<ExpansionTrial> tryExpansion(const Disc2Expansion& expansion, const DiscImage& disc, const DiscFileIndex& index,
                                    const FieldFixes& fixes)
{
    CORVATH_TRY(archive, loadBattleEventArchive(disc, index));
    const MapModContext context{&expansion, &fixes, true};
    ExpansionTrial trial;
    for (const s64 map : expandedNumbers(expansion.maps, [](const MapModEntry& entry) { return entry.mod.number; }))
        tryMap(expansion, static_cast<u32>(map), disc, index, context, trial);
    for (const s64 event :
         expandedNumbers(expansion.battleTexts, [](const BattleTextEntry& entry) { return entry.text.event; }))
        tryBattleEvent(expansion, event, archive, trial);
    return trial;
}

} // namespace corvath
