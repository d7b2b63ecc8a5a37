/*
 * Clears the overlays of the playable discs, then lays one enabled mod over each, the translation
 * before Quillmark. Either path reads the disc's file index, gathers replacement entries and hands
 * them to the disc through makeModFiles. The translation also brings an executable amended for
 * this disc and, when its movie patch matches the image, that patch. A failure returned by either
 * path ends the whole pass at that disc.
 */
#include "mods/DiscSetAssembly.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/files/ExeImage.h"
#include "disc/identity/DiscIdentity.h"
#include "disc/identity/DiscSet.h"
#include "disc/overlays/MoviePatch.h"
#include "mods/ModList.h"
#include "mods/QuillmarkPlan.h"

#include <algorithm>

namespace corvath {

namespace {

/// The translation's executable was made for an image whose files have moved, so it is given this disc's records.
Result<Bytes> withFileRecordsOf(const ExeImage& own, Bytes translated, int discNumber)
{
    Result<ExeImage> executable = makeExeImage(std::move(translated));
    const ByteSpan records = own.bytesAt(kFileRecordsAddress, kFileRecordsSize);
    if (records.empty() || executable.failed() || !executable->contains(kFileRecordsAddress, kFileRecordsSize))
        return failure("the Italian translation's executable for disc ", discNumber, " holds no file index");
    // The copy tests no bounds itself: the check above has made sure that the translated
    // executable holds the whole range.
    std::ranges::copy(records, executable->bytes.begin() + executable->fileOffsetOf(kFileRecordsAddress));
    return std::move(executable->bytes);
}

Outcome applyTranslation(DiscImage& disc, int discNumber, ItalianTranslation& translation,
                         const ItalianSettings& settings)
{
    // A disc that cannot be identified or takes no translation stays without overlays, and that
    // counts as success.
    if (const Result<DiscIdentity> identity = identifyDisc(disc); identity.failed() || !identity->takesTranslation)
        return {};
    CORVATH_TRY(own, loadBootExecutable(disc));
    CORVATH_TRY(index, readDiscFileIndex(own, disc.knownDigests()));
    CORVATH_TRY(translated, italianExecutable(translation, settings, discNumber));
    CORVATH_TRY(executable, withFileRecordsOf(own, std::move(translated), discNumber));
    std::vector<ModEntry> entries = italianModFileEntries(translation, settings, discNumber);
    // italianModFileEntries leaves the executable out, so this amended one is the only entry for
    // its record.
    entries.push_back({.recordNumber = kExecutableRecord, .bytes = std::make_shared<Bytes>(std::move(executable))});

    CORVATH_TRY(patch, italianMoviePatch(translation, discNumber, settings.movies));
    disc.setModFiles(makeModFiles(index, discNumber, std::move(entries)));
    // The patch is null when the original movies are chosen or no patch file fills the slot.
    if (patch && patch->matchesImage(disc)) {
        // Damage is told now, and the movies play as they are; found at a movie, it would stop the game.
        CORVATH_CHECK(patch->checkRecords());
        const SectorRange movies = movieSectorRange(index.records);
        disc.setMoviePatch(patch, movies.first, movies.end);
    }
    return {};
}

Outcome applyQuillmark(DiscImage& disc, int discNumber, const QuillmarkFiles& mod, const QuillmarkSettings& settings)
{
    CORVATH_TRY(index, loadDiscFileIndex(disc));
    std::vector<ModEntry> entries = planQuillmarkFolders(mod, settings, discNumber);
    // The flags are worked out from the entries, so this has to come before they are moved away.
    const ModOptions options = quillmarkFlags(mod, settings, entries);
    disc.setModFiles(makeModFiles(index, discNumber, std::move(entries), options));
    return {};
}

} // namespace

Outcome assembleDiscSet(DiscSet& discs, ContentMods& mods, const ModSettings& settings)
{
    std::vector<DiscRelease> playable = discs.releases();
    std::erase_if(playable, [](DiscRelease release) { return !isUsaRelease(release); });
    // Clearing is a loop of its own because a failure in the next loop returns at once, and the
    // discs after it must not keep overlays from earlier settings.
    for (const DiscRelease release : playable) {
        discs.find(release)->setModFiles(nullptr);
        discs.find(release)->setMoviePatch(nullptr, 0, 0);
    }
    for (const DiscRelease release : playable) {
        DiscImage& disc = *discs.find(release);
        // An enabled translation shuts Quillmark out even on a disc that takes no translation.
        if (mods.italian && settings.italian.enabled)
            CORVATH_CHECK(applyTranslation(disc, discNumberOf(release), *mods.italian, settings.italian));
        else if (mods.quillmark && settings.quillmark.enabled)
            CORVATH_CHECK(applyQuillmark(disc, discNumberOf(release), *mods.quillmark, settings.quillmark));
    }
    return {};
}

} // namespace corvath
