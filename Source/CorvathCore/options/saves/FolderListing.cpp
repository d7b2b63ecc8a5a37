/*
 * Walks the file system one folder at a time and keeps the result as a flat list of entries that a
 * page can show by index. Opening, activating a folder and going up all end in list(), which
 * replaces the folder and its entries together, so an index is good only until the next listing.
 * File-system queries here take an error code instead of throwing, and what fails is left out.
 */
#include "options/saves/FolderListing.h"

#include "base/Folders.h"
#include "base/Strings.h"
#include "options/rows/DisplayText.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace corvath {
namespace fs = std::filesystem;
namespace {

/// The extensions the common card tools and emulators give their images and single saves.
constexpr std::array<std::string_view, 17> kImportExtensions = {
    ".mc",  ".ps",  ".mcr", ".mcd", ".mem", ".vgs", ".gme", ".vm1", ".psm",
    ".ddf", ".srm", ".mcb", ".psv", ".mcs", ".psx", ".ps1", ".xps",
};

/// A folder named with a separator at its end is the folder without it.
fs::path withoutTrailingSeparator(fs::path path)
{
    // "/home/a/" has an empty file name, so its parent_path() is "/home/a". A bare root has no
    // relative path and is kept as it is.
    if (!path.has_filename() && path.has_relative_path())
        return path.parent_path();
    return path;
}

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<FolderEntry::Kind> kindOfEntry(const fs::directory_entry& entry)
{
    std::error_code error;
    // status() follows symbolic links, so a link to a folder is listed as a folder, and a link
    // whose target is gone is left out.
    const fs::file_status status = entry.status(error);
    if (error)
        return std::nullopt;
    if (fs::is_directory(status))
        return FolderEntry::Kind::Folder;
    if (fs::is_regular_file(status) && isImportableFile(entry.path().native()))
        return FolderEntry::Kind::File;
    return std::nullopt;
}

/// The entries that can be read, up to the first error.
std::vector<fs::directory_entry> readEntries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    fs::directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    // A failed increment sets the error and ends the loop; the entries gathered until then are
    // still returned.
    for (; !error && walk != fs::directory_iterator(); walk.increment(error))
        entries.push_back(*walk);
    return entries;
}

} // namespace

bool FolderEntry::lessByName(const FolderEntry& first, const FolderEntry& second)
{
    return toLowerAscii(first.name) < toLowerAscii(second.name);
}

void FolderListing::open(std::string_view start)
{
    fs::path path(start);
    while (!path.empty()) {
        if (isFolder(path)) {
            list(path.native());
            return;
        }
        // A root is its own parent, so without this check an unreadable root would loop forever. A
        // relative path shrinks to an empty one instead, which ends the loop.
        if (path.parent_path() == path)
            break;
        path = path.parent_path();
    }
    // Listing the empty path clears both folder and entries, which title() shows as "Drives".
    list({});
}

void FolderListing::list(std::string_view folderText)
{
    const fs::path folder = withoutTrailingSeparator(fs::path(folderText));
    folder_ = folder.native();
    entries_.clear();
    if (folder.empty())
        return;
    const fs::path parent = folder.parent_path();
    // A root equals its own parent and so gets no way up.
    if (parent != folder)
        entries_.push_back({FolderEntry::Kind::Up, "..", parent.native()});

    // Two lists keep every subfolder ahead of the files once each group is sorted by its shown
    // name.
    std::vector<FolderEntry> folders;
    std::vector<FolderEntry> files;
    for (const fs::directory_entry& entry : readEntries(folder)) {
        if (isHiddenEntry(entry.path()))
            continue;
        const std::optional<FolderEntry::Kind> kind = kindOfEntry(entry);
        if (!kind)
            continue;
        FolderEntry shown{*kind, displayText(entry.path().filename().native()), entry.path().native()};
        (*kind == FolderEntry::Kind::Folder ? folders : files).push_back(std::move(shown));
    }
    std::ranges::sort(folders, FolderEntry::lessByName);
    std::ranges::sort(files, FolderEntry::lessByName);
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
}

std::optional<std::string> FolderListing::activate(size_t index)
{
    if (index >= entries_.size())
        return std::nullopt;
    // A copy, because list() clears entries_ while this entry's path is being used.
    const FolderEntry entry = entries_[index];
    switch (entry.kind) {
    case FolderEntry::Kind::File: return entry.path;
    case FolderEntry::Kind::Folder: list(entry.path); break;
    case FolderEntry::Kind::Up: goUp(); break;
    }
    return std::nullopt;
}

bool FolderListing::goUp()
{
    if (folder_.empty())
        return false;
    const fs::path folder(folder_);
    const fs::path parent = folder.parent_path();
    // A relative folder of one part, such as "saves", has an empty parent; listing that would lose
    // the place, so the listing stays put.
    if (parent == folder || parent.empty())
        return false;
    list(parent.native());
    return true;
}

void FolderListing::close()
{
    if (!isOpen)
        return;
    entries_.clear();
    folder_.clear();
    isOpen = false;
}

std::string FolderListing::title() const
{
    if (folder_.empty())
        return "Drives";
    const fs::path folder(folder_);
    // A root has no file name, so its whole path is shown instead.
    return displayText(folder.has_filename() ? folder.filename().native() : folder.native());
}

bool isImportableFile(std::string_view path)
{
    const std::string name = fs::path(path).filename().native();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    // Only the part from the last dot counts, and it must match whole: "CARD.MCR" passes as
    // ".mcr", "card.mcr.bak" does not.
    const std::string extension = toLowerAscii(displayText(std::string_view(name).substr(dot)));
    return std::ranges::find(kImportExtensions, extension) != kImportExtensions.end();
}

} // namespace corvath
