// Every Disc 2 expansion found at start-up: the system's own story documents, and one entry for each folder of
// the mod list with its documents when it can be played, or the sentence that says why not.
#pragma once

#include "mapmods/Disc2Expansion.h"
#include "mods/ModList.h"

namespace corvath {

/// A save keeps at most this many bytes of the folder's name, by which it names the expansion.
inline constexpr size_t kLongestExpansionFolderName = 64;

struct Disc2ExpansionEntry {
    ModFolder folder;
    std::optional<Disc2Expansion> content; ///< The default content and the folder's documents, when playable.
    std::optional<std::string> problem;    ///< Exactly when there is no content.
    bool asExported = false;               ///< Its documents are unedited exports.
    std::vector<std::string> notes;        ///< Documents that do not fit this disc, after the trial.
};

class Disc2ExpansionSet {
public:
    /// Never fails: each entry carries its own problem.
    Disc2ExpansionSet(Disc2Expansion defaultContent, std::span<const ModFolder> folders);

    const Disc2Expansion& defaultContent() const { return defaultContent_; }
    const std::vector<Disc2ExpansionEntry>& entries() const { return entries_; }

    /// None without a name; the first playable entry when none has it.
    const Disc2ExpansionEntry* findByName(const std::optional<std::string>& folderName) const;
    /// The default content when no playable entry has the name.
    const Disc2Expansion& contentNamed(std::string_view folderName) const;
    void setNotes(std::string_view folderName, std::vector<std::string> notes);

private:
    Disc2Expansion defaultContent_;
    std::vector<Disc2ExpansionEntry> entries_;
};

/// As the start-up log counts them: maps, battle texts and world maps, and one for a way back and for subtitles.
s32 documentCount(const Disc2Expansion& expansion);

} // namespace corvath
