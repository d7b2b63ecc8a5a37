/*
 * Puts the example scenes into the Mods folder by way of a staging folder. The files are listed,
 * copied into the ".partial" folder, and swapped in by renames, with the old copy set aside as
 * ".old" meanwhile. All three folders are siblings, so the swap moves names within one parent. A
 * failure logs a warning, and the staged files are cleared away where there are any.
 */
#include "Shell/StoryDocuments.h"

#include "CorvathLog.h"
#include "base/Folders.h"
#include "base/PlainFiles.h"

namespace corvath {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCopyName = "Disc 2 examples";

fs::path besideIt(const fs::path& copy, std::string_view suffix)
{
    // For the suffix ".old" this gives "Disc 2 examples.old" in the same folder.
    return copy.parent_path() / (copy.filename().string() + std::string(suffix));
}

/// Whole, an empty file too.
bool copyFile(const fs::path& from, const fs::path& to)
{
    const Result<std::optional<Bytes>> bytes = readFileIfPresent(from);
    // A file that was listed but has gone since reads as an empty optional, and counts as a
    // failure here, since the copy would not be whole.
    if (bytes.failed() || !*bytes)
        return false;
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    return !error && writeAndSync(to, **bytes);
}

/// The staged copy, whole; on a failure nothing of it is left.
bool stageCopy(const fs::path& examples, const std::vector<fs::path>& files, const fs::path& stage,
               const fs::path& copy)
{
    std::error_code error;
    // Clears what an interrupted run may have left, which would otherwise be swapped in along with
    // the new files.
    fs::remove_all(stage, error);
    for (const fs::path& file : files) {
        if (!copyFile(examples / file, stage / file)) {
            LogCorvath.warning("The example scenes cannot be copied: %s to %s", file.string().c_str(),
                               copy.string().c_str());
            fs::remove_all(stage, error);
            return false;
        }
    }
    return true;
}

/// The old copy goes aside, the new one takes its name, and only then is the old one removed.
bool swapIn(const fs::path& stage, const fs::path& copy)
{
    std::error_code error;
    const fs::path old = besideIt(copy, ".old");
    fs::remove_all(old, error);
    // The link itself is asked about, so even one that points nowhere is moved aside and does not
    // block the new name.
    const bool hadCopy = fs::exists(fs::symlink_status(copy, error));
    // Asking about a missing copy may set the error, and the rename of the stage below would then
    // be skipped on a first copy.
    error.clear();
    if (hadCopy)
        fs::rename(copy, old, error);
    if (!error)
        fs::rename(stage, copy, error);
    if (error) {
        LogCorvath.warning("The example scenes' copy in %s cannot be removed to replace it", copy.string().c_str());
        std::error_code ignored;
        // The old copy goes back only when its name is free. If setting it aside was what failed,
        // it still stands there and nothing needs restoring.
        if (hadCopy && !fs::exists(fs::symlink_status(copy, ignored)))
            fs::rename(old, copy, ignored);
        fs::remove_all(stage, ignored);
        return false;
    }
    // The result is not looked at: the new copy is already in place, and the next swap begins by
    // removing ".old" again.
    fs::remove_all(old, error);
    return true;
}

} // namespace

fs::path ExamplesFolder(const fs::path& contentFolder)
{
    return contentFolder / "Examples";
}

bool HasExampleScenes(const fs::path& examplesFolder)
{
    std::error_code error;
    return fs::is_regular_file(examplesFolder / "mod.txt", error);
}

ExampleCopy CopyExampleScenes(const fs::path& examplesFolder, const fs::path& modsFolder, bool replace)
{
    const fs::path copy = modsFolder / kCopyName;
    std::error_code error;
    // Any entry of that name counts, a plain file or a dangling link too.
    if (fs::exists(fs::symlink_status(copy, error)) && !replace)
        return ExampleCopy::AlreadyThere;

    std::vector<fs::path> files;
    ListFilesRecursively(examplesFolder, {}, files);
    // Checked before anything in the Mods folder is touched, so an empty examples folder cannot
    // replace the player's copy with nothing.
    if (files.empty()) {
        LogCorvath.warning("The game has no example scenes to copy (%s)", examplesFolder.string().c_str());
        return ExampleCopy::Failed;
    }
    const fs::path stage = besideIt(copy, ".partial");
    // `swapIn` runs only after every file has been staged.
    if (!stageCopy(examplesFolder, files, stage, copy) || !swapIn(stage, copy))
        return ExampleCopy::Failed;
    LogCorvath.log("The example scenes copied into %s: %d files, played from the next start", copy.string().c_str(),
                   static_cast<int>(files.size()));
    return ExampleCopy::Copied;
}

void ListFilesRecursively(const fs::path& root, const fs::path& relative, std::vector<fs::path>& list)
{
    const std::vector<fs::path> entries = listVisibleEntries(relative.empty() ? root : root / relative);
    // Subfolders wait until this folder's own files are listed: "a/1.txt" and "z.txt" come out as
    // "z.txt", "a/1.txt".
    std::vector<fs::path> folders;
    for (const fs::path& entry : entries) {
        std::error_code error;
        // The status is that of the link itself, so a link is neither file nor folder here and
        // drops out. A link to a parent folder therefore cannot make the recursion endless.
        const fs::file_status status = fs::symlink_status(entry, error);
        const fs::path name = relative.empty() ? entry.filename() : relative / entry.filename();
        if (fs::is_regular_file(status))
            list.push_back(name);
        else if (fs::is_directory(status))
            folders.push_back(name);
    }
    for (const fs::path& folder : folders)
        ListFilesRecursively(root, folder, list);
}

} // namespace corvath
