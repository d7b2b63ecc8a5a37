/*
 * Gathers the text files below a folder, reads each one whole and hands them to
 * `buildTextOverrides` under their relative paths. The list is complete and sorted before the
 * first file is read, since the order of the files decides which of two texts for one message is
 * used.
 */
#include "text/overrides/TextFolder.h"

#include "base/Folders.h"
#include "disc/image/FileSource.h"

#include <algorithm>

namespace corvath {
namespace {

namespace fs = std::filesystem;

// 64 MiB. A larger file fails the load just as an unreadable one does.
constexpr u64 kLargestFile = 64 << 20;

Result<std::vector<fs::path>> listTextFiles(const fs::path& folder)
{
    std::vector<fs::path> paths;
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored))
        return paths;
    std::error_code error;
    // An error in the walk itself ends it and fails the listing, while a failed look at one
    // entry's type merely leaves that entry out.
    for (fs::recursive_directory_iterator walk(folder, error), end; !error && walk != end; walk.increment(error)) {
        const fs::path& path = walk->path();
        // Only a top-level "original" is skipped; "story/original" is read.
        if (isHiddenEntry(path) || (walk.depth() == 0 && path.filename() == "original"))
            walk.disable_recursion_pending();
        else if (walk->is_regular_file(ignored) && equalsIgnoringCase(path.extension().native(), ".txt"))
            paths.push_back(path);
    }
    if (error)
        return failure("cannot list the text overrides: ", error.message());
    // A directory is listed in no set order. Sorted, "b.txt" reliably wins over "a.txt" when both
    // give the same message.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<std::string> readTextFile(const fs::path& path)
{
    const auto opened = openFileSource(path);
    if (opened.failed() || (*opened)->size() > kLargestFile)
        return std::nullopt;
    Bytes bytes((*opened)->size());
    if (!(*opened)->readAt(0, bytes))
        return std::nullopt;
    return std::string(asText(bytes));
}

} // namespace

Result<std::shared_ptr<const TextOverrides>> loadTextOverrides(const fs::path& folder, const GameTextCodec& codec,
                                                               WarningListener listener, GlyphWidthMap glyphWidths)
{
    CORVATH_TRY(paths, listTextFiles(folder));
    std::vector<OverrideFile> files;
    for (const fs::path& path : paths) {
        const std::string relative = path.lexically_relative(folder).string();
        std::optional<std::string> contents = readTextFile(path);
        if (!contents)
            return failure("cannot read the text override ", relative);
        files.push_back({relative, std::move(*contents)});
    }
    return buildTextOverrides(files, codec, std::move(listener), std::move(glyphWidths));
}

} // namespace corvath
