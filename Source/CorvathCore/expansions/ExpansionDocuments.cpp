/*
 * Turns the text files of an expansion, or of the story folder, into the entries of one
 * Disc2Expansion. The folder readers walk the ".txt" files and pass each to addDocument, which
 * strips the byte order mark, counts and drops unedited exports, and picks a reader by the
 * document's first word. Each reader parses, checks the result against what the expansion already
 * holds, and only then stores it. The expandedDisc flag travels with the document from the folder
 * it was found in to its entry.
 */
#include "expansions/ExpansionDocuments.h"

#include "base/Folders.h"
#include "mods/ModFolderListing.h"
#include "text/tables/TextFingerprints.h"

#include <algorithm>

namespace corvath {

namespace fs = std::filesystem;

namespace {

/// The settings that a map mod may be added under, by the number of their fix switch.
struct NamedSwitch {
    std::string_view setting;
    s64 number;
};

constexpr NamedSwitch kNamedSwitches[] = {
    {"fix.rps_helper", 14},
    {"fix.wide_view_staging", 16},
    {"fix.swim_stroke", 17},
};

constexpr std::string_view kExpandedFolder = "disc2";

bool isDocumentBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Two whole texts for one event are refused, as neither could be said to win. Patches are not
// limited: several may name the same event, beside a whole text or without one.
Outcome addBattleText(Disc2Expansion& expansion, std::string_view name, bool expandedDisc, std::string_view text)
{
    CORVATH_TRY(read, parseBattleEventText(text).withContext(name));
    for (const BattleTextEntry& other : expansion.battleTexts) {
        if (read.whole && other.text.whole && other.text.event == read.event)
            return failure(name, ": battle event ", read.event, " is given whole by ", other.name, " already");
    }
    // Stored only after parsing and the duplicate check, so a refused document leaves the
    // expansion as it was.
    expansion.battleTexts.push_back({std::string(name), std::move(read), expandedDisc});
    return {};
}

Outcome addWorldMap(Disc2Expansion& expansion, std::string_view name, bool expandedDisc, std::string_view text)
{
    CORVATH_TRY(read, parseWorldMapDocument(text).withContext(name));
    expansion.worldMaps.push_back({std::string(name), std::move(read), expandedDisc});
    return {};
}

Outcome addWayBack(Disc2Expansion& expansion, std::string_view name, bool expandedDisc, std::string_view text)
{
    // One test covers two cases: a document from a folder other than the expanded disc's, and a
    // second one after wayBack has been filled.
    if (!expandedDisc || expansion.wayBack)
        return failure(name, ": the way back is the expanded second disc's, one document of its pack");
    CORVATH_TRY(rows, parseWayBackDocument(text).withContext(name));
    expansion.wayBack = std::move(rows);
    return {};
}

Outcome addSubtitles(Disc2Expansion& expansion, std::string_view name, bool expandedDisc, std::string_view text)
{
    if (!expandedDisc || expansion.subtitles)
        return failure(name, ": the subtitles are the expanded second disc's, one document of its pack");
    CORVATH_TRY(rows, parseSubtitlesDocument(text).withContext(name));
    expansion.subtitles = std::move(rows);
    return {};
}

// Gives -1 for a mod without an option and the switch's number for a known one, so
// "fix.swim_stroke" gives 17. An unknown name is an error, so a misspelt setting does not turn
// into a mod without a condition.
Result<s64> settingNumber(std::string_view name, const MapMod& mod)
{
    if (mod.option.empty())
        return s64{-1};
    for (const NamedSwitch& named : kNamedSwitches) {
        if (named.setting == mod.option)
            return named.number;
    }
    return failure(name, ": no setting is named '", mod.option, "'");
}

Outcome addMapMod(Disc2Expansion& expansion, std::string_view name, bool expandedDisc, std::string_view text)
{
    CORVATH_TRY(mod, readMapMod(text).withContext(name));
    // This loop runs through all entries before the next one starts, so a clash of two own maps is
    // reported as such even when an earlier entry also clashes as a whole map.
    for (const MapModEntry& other : expansion.maps) {
        if (mod.isOwnMap() && other.mod.isOwnMap() && other.mod.number == mod.number)
            return failure(name, ": map ", mod.number, " is made by ", other.name, " already");
    }
    for (const MapModEntry& other : expansion.maps) {
        if (mod.whole && other.mod.whole && other.mod.number == mod.number)
            return failure(name, ": map ", mod.number, " is given whole by ", other.name, " already");
    }
    // Worked out before the entry is built, because mod is moved from there and an unknown setting
    // must fail before anything is stored.
    CORVATH_TRY(setting, settingNumber(name, mod));
    expansion.maps.push_back({std::string(name), std::move(mod), setting, expandedDisc});
    return {};
}

using DocumentReader = Outcome (*)(Disc2Expansion&, std::string_view, bool, std::string_view);

struct DocumentKind {
    std::string_view firstWord;
    DocumentReader read;
};

constexpr DocumentKind kDocumentKinds[] = {
    {"battle", addBattleText},
    {"world", addWorldMap},
    {"way", addWayBack},
    {"subtitles", addSubtitles},
};

// The match is exact and minds case. Every other word, and an empty one, falls to the map mod
// reader, which then accepts or refuses the text.
DocumentReader readerFor(std::string_view firstWord)
{
    for (const DocumentKind& kind : kDocumentKinds) {
        if (kind.firstWord == firstWord)
            return kind.read;
    }
    return addMapMod;
}

} // namespace

std::string_view documentFirstWord(std::string_view bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        if (isDocumentBlank(bytes[at])) {
            ++at;
        } else if (bytes[at] == ';') {
            // Stops on the line break, not past it, and the blank branch steps over it. In ";
            // note\nbattle 5" the comment ends at 6, the word starts at 7 and ends at the space,
            // giving "battle". A comment with no line break runs to the end of the text.
            const size_t end = bytes.find('\n', at);
            at = end == std::string_view::npos ? bytes.size() : end;
        } else {
            break;
        }
    }
    size_t end = at;
    while (end < bytes.size() && !isDocumentBlank(bytes[end]))
        ++end;
    return bytes.substr(at, end - at);
}

Outcome addDocument(Disc2Expansion& expansion, std::string_view name, bool expandedDisc, std::string_view bytes)
{
    // The mark must go first: it is not a blank, so it would become part of the first word and no
    // kind would match.
    const std::string_view text = withoutByteOrderMark(bytes);
    // An untouched export is counted but adds no entry, so it also cannot clash with another
    // document for the same map or event.
    if (isUneditedExport(text)) {
        ++expansion.uneditedExports;
        return {};
    }
    return readerFor(documentFirstWord(text))(expansion, name, expandedDisc, text);
}

Outcome readDocumentFolder(const fs::path& folder, std::string_view label, const DocumentHandler& handler)
{
    for (const fs::path& file : listRegularFiles(folder)) {
        // The extension is compared as it stands, so a file ending in ".TXT" is passed over.
        if (file.extension() != ".txt")
            continue;
        const std::string fileName = file.filename().string();
        const std::optional<Bytes> bytes = readIfReadable(file);
        if (!bytes)
            return failure(label, "/", fileName, " cannot be read");
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        CORVATH_CHECK(handler(fileName, text));
    }
    return {};
}

Result<Disc2Expansion> readStoryDocuments(const fs::path& storyFolder)
{
    Disc2Expansion story;
    for (const fs::path& subfolder : listSubfolders(storyFolder)) {
        const std::string label = subfolder.filename().string();
        // Only the exact name "disc2" marks the expanded disc; documents in the other subfolders
        // are added with the flag off.
        const bool expandedDisc = label == kExpandedFolder;
        CORVATH_CHECK(readDocumentFolder(subfolder, label, [&](std::string_view file, std::string_view text) {
            return addDocument(story, concat(label, "/", file), expandedDisc, text);
        }));
    }
    return story;
}

Outcome readExpansionFolder(Disc2Expansion& expansion, const fs::path& disc2Folder, std::string_view folderName)
{
    // The label, such as "My Mod/disc2", goes in front of each file name, so errors and entries
    // name the document by its mod.
    const std::string label = concat(folderName, "/", kExpandedFolder);
    return readDocumentFolder(disc2Folder, label, [&](std::string_view file, std::string_view text) {
        return addDocument(expansion, concat(label, "/", file), true, text);
    });
}

} // namespace corvath
