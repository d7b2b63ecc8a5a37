/*
 * Turns a disc map's loaded files into the map that the field plays, changing them in place. The
 * map's number is first turned into that of the disc map to read; once its files are there, a map
 * of its own or a whole map is built into them. Only then are the scripts parsed, and fixes and
 * patches go into that parsed image, while added messages go into the files. A mod that does not
 * fit is put on a list and loading goes on; an error, such as unreadable scripts, ends it.
 */
#include "mapmods/MapModLoad.h"

#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "field/map/MapFixes.h"
#include "field/map/MapScripts.h"
#include "mapmods/DiscTextSource.h"
#include "mapmods/MapModBuild.h"
#include "text/tables/TextFingerprints.h"

namespace corvath {

namespace {

/// Text overrides do not change it: it is taken over the disc's own messages.
std::optional<Sha1Digest> discDigestOf(const MapArchive& files)
{
    // An empty `discMessages` means that `messageBytes` stand for the disc's own.
    return hashMapContent(files.scriptBytes, files.discMessages.empty() ? files.messageBytes : files.discMessages);
}

Outcome takeEncounters(u32 from, MapArchive& files, const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(archive, readFieldMapArchive(disc, index, from));
    files.battleBlock = std::move(archive.section(MapSection::Battles));
    return {};
}

/// A map of its own, or a whole map, replaces the disc map's scripts.
Outcome buildInPlace(u32 map, MapArchive& files, const DiscImage& disc, const DiscFileIndex& index,
                     const MapModContext& context, DiscTextSource& source, MapModsNotOn& notOn)
{
    const Disc2Expansion& expansion = *context.expansion;
    if (const MapModEntry* own = expansion.ownMapEntry(map, context.include)) {
        if (own->mod.isMadeFrom())
            CORVATH_CHECK(buildModMap(*own, own->mod.baseMap, files, source));
        if (own->mod.encounters)
            CORVATH_CHECK(takeEncounters(*own->mod.encounters, files, disc, index));
        // A map laid over a disc map leaves here with its scripts as they were; `applyMapMods`
        // adds its code once the image is parsed.
        return {};
    }
    if (const MapModEntry* whole = expansion.wholeMapEntry(map, context.include)) {
        const std::optional<Sha1Digest> digest = discDigestOf(files);
        // Without the first test, a missing digest on both sides would compare as equal and let
        // the map through.
        if (digest && digest == whole->mod.disc)
            return buildModMap(*whole, map, files, source);
        notOn.push_back(whole);
    }
    return {};
}

} // namespace

u32 discMapNumberFor(u32 map, const MapModContext& context)
{
    const MapModEntry* own = context.expansion ? context.expansion->ownMapEntry(map, context.include) : nullptr;
    return own ? own->mod.baseMap : map;
}

Result<EventScriptImage> applyMapMods(u32 map, MapArchive& files, const DiscImage& disc, const DiscFileIndex& index,
                                      const MapModContext& context, MapModsNotOn& notOn)
{
    DiscTextSource source(disc, index);
    // This must come before the parse below, since it may replace `scriptBytes`.
    if (context.expansion)
        CORVATH_CHECK(buildInPlace(map, files, disc, index, context, source, notOn));

    Result<EventScriptImage> image = parseEventScriptSection(files.scriptBytes);
    if (image.failed())
        return failure(kUnreadableMap);
    // Taken before any patch adds its messages to `messageBytes`, which would change the digest.
    const std::optional<Sha1Digest> digest = discDigestOf(files);

    const MapModEntry* own = context.expansion ? context.expansion->ownMapEntry(map, context.include) : nullptr;
    if (own && own->mod.over) {
        // The instructions are still those of the disc map underneath, so the fixes go by its
        // number and not by `map`.
        applyMapScriptFixes(own->mod.baseMap, *image, *context.fixes);
        CORVATH_TRY(added,
                    addMapPatch(own->mod, *image, files.messageBytes, &source, std::nullopt).withContext(own->name));
        if (!added)
            notOn.push_back(own);
    } else {
        applyMapScriptFixes(map, *image, *context.fixes);
    }

    if (context.expansion)
        CORVATH_CHECK(
            context.expansion
                ->addPatches(map, *image, files.messageBytes, *context.fixes, context.include, &source, digest, &notOn)
                .withContext("an addition to it"));
    return image;
}

Outcome buildModMap(const MapModEntry& entry, u32 discMap, MapArchive& files, DiscTextSource& source)
{
    CORVATH_TRY(built, buildMapScripts(entry.mod, &source).withContext(entry.name));
    const Result<EventScriptImage> disc = parseEventScriptSection(files.scriptBytes);
    const Result<EventScriptImage> ours = parseEventScriptSection(built.scripts);
    if (disc.failed() || ours.failed())
        return failure(entry.name, ": its scripts or field map ", discMap, "'s cannot be read");
    // Every check stands before the first assignment, so a map that fails leaves `files` as they
    // were.
    if (ours->actorCount() > disc->actorCount())
        return failure(entry.name, ": ", ours->actorCount(), " script actors, more than the ", disc->actorCount(),
                       " of field map ", discMap);
    files.scriptBytes = std::move(built.scripts);
    files.messageBytes = std::move(built.messages);
    // Both belong to the messages just replaced; left in place, `discDigestOf` would hash the old
    // ones.
    files.textOverride = {};
    files.discMessages.clear();
    return {};
}

} // namespace corvath
