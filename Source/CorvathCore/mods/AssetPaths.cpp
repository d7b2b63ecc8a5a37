/*
 * Checks and prepares paths below an asset folder and writes files there. `checkAssetPath` is the
 * base: `prepareAssetPath` runs it before making folders, and `publishAsset` goes through that
 * before writing. The checks look at the disk as it is at that moment, so they are repeated for
 * each operation.
 */
#include "mods/AssetPaths.h"

#include "base/PlainFiles.h"

#include <fstream>

namespace corvath {

namespace fs = std::filesystem;

Result<bool> checkAssetPath(const fs::path& root, const fs::path& relative, PathCheck check)
{
    // Joining a path that has a root directory would discard `root` altogether.
    if (relative.empty() || relative.has_root_directory())
        return failure("invalid asset path");

    std::error_code error;
    // The root must be passed in resolved form, or it counts as moved.
    const bool moved = fs::weakly_canonical(root, error) != root.lexically_normal() || error;
    // Does not follow links, so a linked root is no directory here: a soft check answers false, a
    // strict one fails below.
    const fs::file_status rootStatus = fs::symlink_status(root, error);
    if (check == PathCheck::Soft && (moved || !fs::is_directory(rootStatus)))
        return false;
    if (moved)
        return failure("asset folder changed its resolved location");
    if (fs::is_symlink(rootStatus))
        return failure("asset folders cannot be symbolic links");

    fs::path joined = root;
    // Each level is inspected, since a link in the middle would lead the rest elsewhere. Levels
    // that do not exist yet are accepted, as exports create them.
    for (const fs::path& name : relative) {
        if (name == "." || name == "..")
            return failure("invalid asset path");
        joined /= name;
        const fs::file_status status = fs::symlink_status(joined, error);
        if (error && error != std::errc::no_such_file_or_directory)
            return failure("cannot inspect asset path: ", error.message());
        if (fs::is_symlink(status))
            return failure("asset paths cannot contain symbolic links: ", joined);
    }
    return true;
}

Outcome prepareAssetPath(const fs::path& root, const fs::path& relative)
{
    // Checked first so that no folder is made through a link.
    CORVATH_CHECK(checkAssetPath(root, relative, PathCheck::Strict));
    std::error_code error;
    fs::create_directories((root / relative).parent_path(), error);
    if (error)
        return failure("cannot create asset folder: ", error.message());
    return {};
}

Result<bool> assetExists(const fs::path& path, std::string_view what)
{
    std::error_code error;
    const bool exists = fs::exists(path, error);
    if (error)
        return failure("cannot inspect ", what, ": ", error.message());
    return exists;
}

Result<bool> publishAsset(const fs::path& root, const fs::path& relative, ByteSpan bytes,
                          std::string_view whenUnwritable)
{
    // The temporary file lies beside its target: "a/b.bin" is written as "a/b.bin.partial". A
    // leftover from an earlier run is overwritten.
    const fs::path partial = concat(relative, ".partial");
    CORVATH_CHECK(prepareAssetPath(root, partial));
    std::ofstream file(root / partial, std::ios::binary);
    file << asText(bytes);
    // Closing flushes the last bytes, so the stream is tested only afterwards.
    file.close();
    if (!file)
        return failure(whenUnwritable);
    return publishFile(root / partial, root / relative);
}

} // namespace corvath
