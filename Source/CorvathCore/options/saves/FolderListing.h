// The folder browser of the saves manager: one folder of the computer at a time, its subfolders and the files that
// may hold saves, so that the pad can walk down, go up and pick a file. It draws nothing, and never fails aloud: an
// unreadable folder lists only its way up, unreadable entries are left out.
#pragma once

#include "base/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvath {

struct FolderEntry {
    enum class Kind : u8 { Up, Folder, File };

    Kind kind = Kind::Up;
    /// As the game's font shows it; ".." for the way up.
    std::string name;
    /// The whole path; for the way up, the parent folder.
    std::string path;

    /// By name, letter case aside; a name that begins another comes first.
    static bool lessByName(const FolderEntry& first, const FolderEntry& second);

    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

class FolderListing {
public:
    /// Lists the nearest existing folder at or above `start`; none at all when there is none.
    void open(std::string_view start);
    /// The way up (unless the folder is a root), then the subfolders, then the importable files, each group by name.
    void list(std::string_view folder);
    /// The chosen file's path; a folder or the way up is listed instead, and gives none.
    std::optional<std::string> activate(size_t index);
    /// True when the listing moved to the parent folder.
    bool goUp();
    void close();

    std::string title() const;
    /// Empty when no folder could be found.
    const std::string& folder() const { return folder_; }
    const std::vector<FolderEntry>& entries() const { return entries_; }

    /// Set by the page that opened the listing; tells it where an import came from.
    bool isOpen = false;

private:
    std::string folder_;
    std::vector<FolderEntry> entries_;
};

/// The file name's extension is that of a memory-card image or a save file, whatever its letter case.
bool isImportableFile(std::string_view path);

} // namespace corvath
