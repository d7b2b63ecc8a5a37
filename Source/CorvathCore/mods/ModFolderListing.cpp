/*
 * Lists and reads mod folders without reporting errors: an entry that cannot be examined fails its
 * test and drops out of the list. The listings filter listVisibleEntries through one of the two
 * tests.
 */
#include "mods/ModFolderListing.h"

#include "base/Folders.h"
#include "base/PlainFiles.h"

namespace corvath {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> listEntries(const fs::path& folder, bool (*wanted)(const fs::path&))
{
    std::vector<fs::path> entries = listVisibleEntries(folder);
    std::erase_if(entries, [wanted](const fs::path& entry) { return !wanted(entry); });
    return entries;
}

} // namespace

bool isFolder(const fs::path& path)
{
    // With an error code the query does not throw on a file system error but answers false.
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

bool isRegularFile(const fs::path& path)
{
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

std::vector<fs::path> listSubfolders(const fs::path& folder)
{
    return listEntries(folder, isFolder);
}

std::vector<fs::path> listRegularFiles(const fs::path& folder)
{
    return listEntries(folder, isRegularFile);
}

std::map<s32, fs::path> listNumberedFiles(const fs::path& folder)
{
    std::map<s32, fs::path> files;
    for (const fs::path& file : listRegularFiles(folder)) {
        const std::string name = file.filename();
        // A name without a dot is taken whole, since substr accepts npos as its length.
        const std::optional<s64> number = parseSigned(name.substr(0, name.find('.')));
        // Numbers beyond 32 bits are left out. Of two files with one number the later in byte
        // order stays: "38.bin" replaces "0038".
        if (number && std::in_range<s32>(*number))
            files[static_cast<s32>(*number)] = file;
    }
    return files;
}

std::optional<Bytes> readIfReadable(const fs::path& path)
{
    Result<std::optional<Bytes>> file = readFileIfPresent(path);
    // A failed read and an absent file both come out as none.
    return file.ok() ? std::move(*file) : std::nullopt;
}

} // namespace corvath
