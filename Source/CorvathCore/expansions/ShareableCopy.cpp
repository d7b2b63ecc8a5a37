/*
 * Makes a copy of an expansion folder in which whole maps and whole battle texts are rewritten
 * against the disc's own data, so that they can be passed on. create checks the folder, takes the
 * disc snapshot and fixes the list of files. Each copyNext call then handles some files, holding
 * their new contents in output_, and a last call writes the folder. Nothing is written before
 * every file has been converted, so a document that cannot be shared leaves the disk untouched.
 * The maps seen as whole and as patched are gathered on the way and compared just before writing.
 */
#include "expansions/ShareableCopy.h"

#include "base/Folders.h"
#include "expansions/ExpansionDocuments.h"
#include "expansions/JobDisc.h"
#include "field/map/EventScriptImage.h"
#include "field/map/FieldArchive.h"
#include "field/map/MapFixes.h"
#include "kernel/settings/FixSettings.h"
#include "mapmods/MapPatchWriter.h"
#include "mods/AssetFolder.h"
#include "mods/ModFolderListing.h"
#include "text/tables/TextFingerprints.h"

#include <algorithm>

namespace corvath {

namespace fs = std::filesystem;

namespace {

constexpr size_t kFilesPerStep = 8;
constexpr size_t kLongestCopyName = 64;
constexpr u32 kDiscMaps = 730;

std::string lowerAscii(std::string text)
{
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

/// Directly inside a top folder named "disc2" in any case, with the extension ".txt".
bool isDocument(const fs::path& relative)
{
    // The parent must have exactly one part: "disc2/a.txt" counts, while "a.txt" has none and
    // "disc2/sub/a.txt" has two, so those are copied as plain files.
    const fs::path parent = relative.parent_path();
    return std::distance(parent.begin(), parent.end()) == 1 && lowerAscii(parent.string()) == "disc2" &&
           relative.extension() == ".txt";
}

std::string_view textOf(const Bytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

struct CopiedFiles {
    std::vector<fs::path> files;
    std::vector<fs::path> links;
};

/// Every regular file below the folder, as a path relative to it, in path order, and apart from them the symbolic
/// links, which are never followed, so that nothing outside the folder is reached. Hidden entries are passed over.
Result<CopiedFiles> listCopiedFiles(const fs::path& folder)
{
    std::error_code error;
    CopiedFiles listed;
    fs::recursive_directory_iterator walk(folder, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        const bool hidden = isHiddenEntry(entry.path());
        // Hidden entries are not tested for being links, so a hidden link is passed over without
        // being listed.
        const bool link = !hidden && entry.is_symlink(error);
        if (hidden || link) {
            if (link)
                listed.links.push_back(entry.path().lexically_relative(folder));
            // The walk would otherwise go into the folder on its next step, and the files below a
            // hidden folder would be listed.
            if (entry.is_directory(error))
                walk.disable_recursion_pending();
            continue;
        }
        if (entry.is_regular_file(error))
            listed.files.push_back(entry.path().lexically_relative(folder));
    }
    if (error)
        return failure(folder.filename().string(), " cannot be read");
    // A directory walk has no set order; sorting makes the steps, and the first error met, the
    // same from run to run.
    std::ranges::sort(listed.files);
    std::ranges::sort(listed.links);
    return listed;
}

/// A folder beside the copy that the Mods listing passes over, being hidden: a crash leaves no half copy there that
/// would show as an expansion.
fs::path besideCopy(const fs::path& copy, std::string_view suffix)
{
    // For "Mods/Foo (shareable)" and ".partial" this gives "Mods/.Foo (shareable).partial". Having
    // the same parent lets the finished folder be moved into place by a rename.
    return copy.parent_path() / concat(".", copy.filename().string(), suffix);
}

/// The folder under its own last name, the folders above it resolved. An expansion folder that is a link keeps its
/// name, so its copy lies beside the link, inside the Mods folder, not beside what the link points to.
fs::path placedFolder(const fs::path& folder)
{
    // A path ending in a separator has an empty last name: "Mods/Foo/" is taken as "Mods/Foo", so
    // that Foo and not an empty name is kept.
    const fs::path named = folder.has_filename() ? folder : folder.parent_path();
    std::error_code error;
    const fs::path parent = fs::weakly_canonical(named.parent_path(), error);
    return (error ? named.parent_path() : parent) / named.filename();
}

/// The disc's own table of the event, before the player's text overrides.
const Bytes& discTableOf(const BattleEventArchive& archive, size_t event)
{
    const bool overridden = event < archive.discMessages.size() && !archive.discMessages[event].empty();
    return overridden ? archive.discMessages[event] : archive.messages[event];
}

// A folder that does not exist is no error for remove_all, so callers need not test for it first.
Outcome removeFolder(const fs::path& folder, std::string_view sentence)
{
    std::error_code error;
    fs::remove_all(folder, error);
    if (error)
        return failure(sentence);
    return {};
}

} // namespace

fs::path shareableName(const fs::path& folder)
{
    return fs::path(concat(folder.string(), " (shareable)"));
}

// textSource_ is built from the members, as the parameters have been moved from by then. disc_ and
// fileIndex_ must therefore be initialised before it.
ShareableCopy::ShareableCopy(DiscImage disc, DiscFileIndex index, BattleEventArchive archive,
                             Disc2Expansion defaultContent, fs::path folder, std::vector<fs::path> files)
    : disc_(std::move(disc)), fileIndex_(std::move(index)), archive_(std::move(archive)),
      defaultContent_(std::move(defaultContent)), folder_(std::move(folder)), files_(std::move(files)),
      textSource_(disc_, fileIndex_)
{
}

Result<std::unique_ptr<ShareableCopy>> ShareableCopy::create(const DiscImage& disc, const DiscFileIndex& index,
                                                             const Disc2Expansion& defaultContent,
                                                             const fs::path& folder)
{
    CORVATH_CHECK(checkJobFolder(folder));
    const fs::path placed = placedFolder(folder);
    // The suffix takes 12 bytes, so an expansion's own folder name may have up to 52. The length
    // is that of the placed folder, whose name the copy really gets.
    const std::string copyName = shareableName(placed).filename().string();
    if (copyName.size() > kLongestCopyName)
        return failure("the copy's folder, ", copyName, ", is longer than a save can keep (", kLongestCopyName,
                       " bytes): shorten the expansion's folder name");
    DiscImage snapshot = snapshotForJob(disc);
    CORVATH_TRY(archive, loadBattleEventArchive(snapshot, index));
    // The list is taken once: a file added later is not copied, and one that has gone by the time
    // its turn comes makes that step fail.
    CORVATH_TRY(listed, listCopiedFiles(placed));
    auto copy = std::make_unique<ShareableCopy>(std::move(snapshot), index, std::move(archive), defaultContent, placed,
                                                std::move(listed.files));
    // A link does not stop the copy; it is named in leftOut_ with the reason it is missing.
    for (const fs::path& link : listed.links)
        copy->leftOut_.push_back(
            concat(copy->fileNameOf(link), ": it is a symbolic link, which the copy does not follow"));
    return copy;
}

std::string ShareableCopy::fileNameOf(const fs::path& relative) const
{
    return concat(folder_.filename().string(), "/", relative.generic_string());
}

Result<bool> ShareableCopy::copyNext()
{
    // The call that handles the last files still returns false, so writing gets a call of its own.
    // With 20 files the calls handle 8, 8 and 4, and the fourth writes the copy and returns true.
    if (done_ < files_.size()) {
        for (size_t handled = 0; handled < kFilesPerStep && done_ < files_.size(); ++handled) {
            CORVATH_CHECK(handle(files_[done_]));
            // Counted only after success, so a file that failed is tried again by the next call.
            ++done_;
        }
        return false;
    }
    if (!finished_) {
        // finished_ is set only once the copy stands, so a failed write can be repeated; after
        // that, further calls return true and write nothing.
        CORVATH_CHECK(writeCopy());
        finished_ = true;
    }
    return true;
}

Outcome ShareableCopy::handle(const fs::path& relative)
{
    const std::string fileName = fileNameOf(relative);
    const std::optional<Bytes> bytes = readIfReadable(folder_ / relative);
    if (!bytes)
        return failure(fileName, " cannot be read");
    // Everything that is not a document goes over byte for byte.
    if (!isDocument(relative)) {
        output_.emplace_back(relative, *bytes);
        return {};
    }
    // Documents lose their byte order mark here and are written without it.
    const std::string_view text = withoutByteOrderMark(textOf(*bytes));
    // An unedited export is left out of the copy, with no entry in leftOut_.
    if (isUneditedExport(text))
        return {};
    CORVATH_TRY(converted, convert(text, fileName));
    // Both kinds are only noted here. Files come in path order, so a patch may be read before the
    // whole map it clashes with, and the check has to wait for the last file.
    if (converted.wholeMap)
        wholeMaps_.insert(*converted.wholeMap);
    if (converted.patchedMap)
        patchedMaps_.insert(*converted.patchedMap);
    // No text means the document came out the same as what it was compared with, so the copy gets
    // no file for it.
    if (converted.text)
        output_.emplace_back(relative, bytesOf(*converted.text));
    return {};
}

Result<ShareableCopy::Converted> ShareableCopy::convert(std::string_view text, const std::string& fileName)
{
    const std::string_view firstWord = documentFirstWord(text);
    // These words must keep step with the kinds that addDocument knows. One added there but not
    // here would be read as a map mod.
    if (firstWord == "way" || firstWord == "world" || firstWord == "subtitles")
        return Converted{std::string(text), std::nullopt, std::nullopt};
    if (firstWord == "battle") {
        CORVATH_TRY(shared, convertBattleText(text, fileName));
        return Converted{std::move(shared), std::nullopt, std::nullopt};
    }
    return convertMapMod(text, fileName);
}

Result<std::optional<std::string>> ShareableCopy::convertBattleText(std::string_view text,
                                                                    const std::string& fileName) const
{
    CORVATH_TRY(read, parseBattleEventText(text).withContext(fileName));
    // A text that is not whole is passed on as written; only a whole one is reworked against the
    // disc's table.
    if (!read.whole)
        return std::optional(std::string(text));
    // The number comes from the document, so it is checked before it is used as an index into the
    // archive.
    if (read.event < 0 || static_cast<size_t>(read.event) >= archive_.messages.size())
        return failure(fileName, ": the disc has no battle event ", read.event);
    CORVATH_TRY(
        shared,
        shareBattleEventText(read, discTableOf(archive_, static_cast<size_t>(read.event))).withContext(fileName));
    return shared.empty() ? std::nullopt : std::optional(std::move(shared));
}

Result<ShareableCopy::Converted> ShareableCopy::convertMapMod(std::string_view text, const std::string& fileName)
{
    CORVATH_TRY(mod, readMapMod(text).withContext(fileName));
    if (mod.whole) {
        CORVATH_TRY(patch, shareWholeMap(mod).withContext(fileName));
        // With an empty patch the map number is not recorded either, so a patch of the same map in
        // another document raises no clash.
        if (patch.empty())
            return Converted{};
        return Converted{std::move(patch), std::pair(mod.number, fileName), std::nullopt};
    }
    std::optional<std::pair<u32, std::string>> patched;
    // Only patches of disc maps are noted for the clash check; an own map, or a number of 730 or
    // more, is not.
    if (!mod.isOwnMap() && mod.number < kDiscMaps)
        patched = std::pair(mod.number, fileName);
    return Converted{std::string(text), std::nullopt, std::move(patched)};
}

Result<std::string> ShareableCopy::shareWholeMap(const MapMod& whole)
{
    const u32 map = whole.number;
    const Result<FieldArchive> archive = readFieldMapArchive(disc_, fileIndex_, map);
    if (archive.failed())
        return failure("the disc holds no map ", map, ": it was written for another disc");
    const Bytes& scripts = archive->section(MapSection::Scripts);
    const Bytes& messages = archive->section(MapSection::Messages);
    Result<EventScriptImage> image = parseEventScriptSection(scripts);
    // Taken from the disc's bytes before the fixes and patches below, so that it names the disc's
    // content and not the changed script.
    const std::optional<Sha1Digest> digest = hashMapContent(scripts, messages);
    if (image.failed() || !digest)
        return failure("the disc's map ", map, " cannot be read");
    const FieldFixes fixes = everyFieldFixOn();
    // The fixes go on first and the default content's patches after them, so the patch writer gets
    // an image with both, beside the disc's untouched sections.
    applyMapScriptFixes(map, *image, fixes);
    // A copy, because addPatches works on the table while the disc's own messages are still needed
    // for the patch writer.
    Bytes table = messages;
    CORVATH_CHECK(defaultContent_.addPatches(map, *image, table, fixes, false, &textSource_, digest, nullptr));
    return writeMapPatch(whole, scripts, messages, &textSource_, *image);
}

Outcome ShareableCopy::writeCopy() const
{
    // Checked before the disk is touched, so a clash leaves an earlier copy and its neighbours
    // alone.
    for (const auto& [map, patching] : patchedMaps_) {
        if (const auto whole = wholeMaps_.find(map); whole != wholeMaps_.end())
            return failure(patching, ": it patches map ", map, ", which ", whole->second,
                           " gives whole, so it cannot be shared: make its change in that one");
    }
    // Written beside the copy and swapped in whole, so that a failure leaves any earlier copy as it was.
    const fs::path copy = shareableName(folder_);
    const fs::path staging = besideCopy(copy, ".partial");
    const fs::path replaced = besideCopy(copy, ".old");
    const std::string unreplaceable = concat(copy.filename().string(), " cannot be replaced");
    // Both side folders may remain from a run that was cut short. Files left in the staging folder
    // would otherwise end up in the new copy, and a leftover replaced folder would stand in the
    // way of the rename below.
    CORVATH_CHECK(removeFolder(staging, unreplaceable));
    CORVATH_CHECK(removeFolder(replaced, unreplaceable));
    // Where copies were staged before they were hidden; what a crash left there shows as an expansion.
    CORVATH_CHECK(removeFolder(concat(copy.string(), ".partial"), unreplaceable));
    CORVATH_CHECK(removeFolder(concat(copy.string(), ".old"), unreplaceable));
    std::error_code error;
    fs::create_directories(staging, error);
    if (error)
        return failure(unreplaceable);
    for (const auto& [relative, bytes] : output_) {
        const Result<bool> written = AssetFolder::writeFile(staging, relative, bytes);
        // The half-written folder is cleared away, and the result of that is dropped so that the
        // write's own error is the one reported.
        if (written.failed()) {
            (void)removeFolder(staging, unreplaceable);
            return failure(written.error());
        }
    }
    // An earlier copy is moved aside, not deleted, so that it can still be put back if the next
    // rename fails.
    const bool earlier = fs::exists(copy, error);
    if (earlier)
        fs::rename(copy, replaced, error);
    if (error)
        return failure(unreplaceable);
    fs::rename(staging, copy, error);
    if (error) {
        // Gives the earlier copy its name again; the call still reports failure, because the new
        // copy did not get there.
        if (earlier)
            fs::rename(replaced, copy, error);
        return failure(unreplaceable);
    }
    // The replaced copy goes only once the new one stands under the name. Without an earlier copy
    // there is nothing to remove, which counts as success.
    return removeFolder(replaced, unreplaceable);
}

} // namespace corvath
