/*
 * Loads every mod folder once, at construction, and afterwards answers lookups by folder name.
 * Each folder's documents are read over a copy of the default content, and the entry ends with
 * either that content or a problem. Both lookups pass over entries without content but fall back
 * differently, one to another playable entry and the other to the default. What they return points
 * into the set and must not outlive it.
 */
#include "expansions/Disc2ExpansionSet.h"

#include "expansions/ExpansionDocuments.h"

#include <algorithm>

namespace corvath {

namespace {

Disc2ExpansionEntry readEntry(const Disc2Expansion& defaultContent, const ModFolder& folder)
{
    // Starting from the default content means that whatever the folder does not supply stays as
    // the default has it.
    Disc2ExpansionEntry entry{folder, defaultContent, std::nullopt, false, {}};
    // Clears the content and sets the problem together, so that an entry never has both.
    const auto drop = [&](std::string problem) {
        entry.content.reset();
        entry.problem = std::move(problem);
        return std::move(entry);
    };
    if (folder.folderName.size() > kLongestExpansionFolderName)
        return drop(
            concat("its folder's name is longer than a save can keep (", kLongestExpansionFolderName, " bytes)"));
    const Outcome read = readExpansionFolder(*entry.content, folder.disc2Folder, folder.folderName);
    if (read.failed())
        return drop(read.error());
    if (!entry.content->changesAnything()) {
        // The copy starts with the default's own count, so only a rise is the folder's doing: 3
        // before and 5 after means two unedited documents. This must be read before drop clears
        // the content.
        entry.asExported = entry.content->uneditedExports > defaultContent.uneditedExports;
        return drop(entry.asExported
                        ? "its documents are as Export Disc 2 wrote them, which changes nothing until one is edited"
                        : "its disc2 folder holds no document of the second disc's story");
    }
    return entry;
}

} // namespace

Disc2ExpansionSet::Disc2ExpansionSet(Disc2Expansion defaultContent, std::span<const ModFolder> folders)
    : defaultContent_(std::move(defaultContent))
{
    for (const ModFolder& folder : folders)
        entries_.push_back(readEntry(defaultContent_, folder));
}

const Disc2ExpansionEntry* Disc2ExpansionSet::findByName(const std::optional<std::string>& folderName) const
{
    if (!folderName)
        return nullptr;
    const Disc2ExpansionEntry* firstPresent = nullptr;
    for (const Disc2ExpansionEntry& entry : entries_) {
        if (!entry.content)
            continue;
        if (entry.folder.folderName == *folderName)
            return &entry;
        // Remembers the first playable entry in list order, in case the name is not found; with
        // none playable the result is null.
        firstPresent = firstPresent ? firstPresent : &entry;
    }
    return firstPresent;
}

const Disc2Expansion& Disc2ExpansionSet::contentNamed(std::string_view folderName) const
{
    for (const Disc2ExpansionEntry& entry : entries_) {
        // Another folder's content is never given in place of a missing one, unlike in findByName.
        if (entry.content && entry.folder.folderName == folderName)
            return *entry.content;
    }
    return defaultContent_;
}

void Disc2ExpansionSet::setNotes(std::string_view folderName, std::vector<std::string> notes)
{
    const auto named = std::ranges::find(entries_, folderName,
                                         [](const Disc2ExpansionEntry& entry) { return entry.folder.folderName; });
    // An unknown name is ignored. The first entry with the name gets the notes, playable or not,
    // and loses its earlier ones.
    if (named != entries_.end())
        named->notes = std::move(notes);
}

s32 documentCount(const Disc2Expansion& expansion)
{
    // Three maps, two battle texts, one world map and a way back count as 7.
    return static_cast<s32>(expansion.maps.size() + expansion.battleTexts.size() + expansion.worldMaps.size()) +
           (expansion.wayBack ? 1 : 0) + (expansion.subtitles ? 1 : 0);
}

} // namespace corvath
