/*
 * Lists a folder without its dot files and, from that listing, finds a folder whose name may
 * differ in letter case.
 */
#include "base/Folders.h"

#include "base/Strings.h"

#include <algorithm>

namespace corvath {

namespace fs = std::filesystem;

bool isHiddenEntry(const fs::path& path)
{
    return path.filename().native().starts_with('.');
}

std::vector<fs::path> listVisibleEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    // An error while stepping also ends the loop, and the entries gathered so far are returned.
    for (fs::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) {
        if (!isHiddenEntry(at->path()))
            entries.push_back(at->path());
    }
    // Directory order is unspecified; sorting makes findFolderIgnoringCase pick the same match
    // each time, "DATA" before "Data".
    std::ranges::sort(entries);
    return entries;
}

fs::path findFolderIgnoringCase(const fs::path& parent, std::string_view name)
{
    const fs::path exact = parent / name;
    std::error_code error;
    if (fs::is_directory(exact, error))
        return exact;
    for (const fs::path& entry : listVisibleEntries(parent)) {
        if (equalsIgnoringCase(entry.filename().native(), name) && fs::is_directory(entry, error))
            return entry;
    }
    return exact;
}

} // namespace corvath
