/*
 * Indexes the WAVE files below a folder by the 64-bit key that ends each name, and loads one of
 * them on request. Listing looks only at names; a file's size and contents matter first in
 * readMusicReplacement, so an unusable recording does not spoil the list for the others.
 */
#include "sound/music/MusicReplacements.h"

#include "base/Folders.h"
#include "base/Sha1.h"
#include "disc/image/FileSource.h"

#include <algorithm>

namespace corvath {

namespace fs = std::filesystem;

namespace {

constexpr u64 kLargestReplacement = 512 << 20;

Result<std::vector<fs::path>> findWaveFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code forms do not throw for a file system error; one ends the walk, and the
    // partial list is dropped below.
    for (fs::recursive_directory_iterator walk(folder, error), end; !error && walk != end; walk.increment(error)) {
        const fs::path& path = walk->path();
        std::error_code unknownKind;
        // Only at the top level is the export folder left out; a deeper folder of that name is
        // searched.
        if (isHiddenEntry(path) || (walk.depth() == 0 && path.filename() == kOriginalMusicFolder))
            walk.disable_recursion_pending();
        else if (fs::is_regular_file(walk->symlink_status(unknownKind)) &&
                 equalsIgnoringCase(path.extension().native(), ".wav"))
            files.push_back(path);
    }
    if (error)
        return failure("cannot list the music replacements: ", error.message());
    // Directory order is unspecified. Sorting settles which file try_emplace meets first, and it
    // keeps that one.
    std::ranges::sort(files);
    return files;
}

} // namespace

u64 songKeyOf(ByteSpan sequenceFile)
{
    return sha1Key(sequenceFile);
}

Result<std::shared_ptr<const MusicReplacementMap>> listMusicReplacements(const fs::path& folder)
{
    const auto replacements = std::make_shared<MusicReplacementMap>();
    if (std::error_code missing; !fs::is_directory(folder, missing))
        return replacements;
    CORVATH_TRY(files, findWaveFiles(folder));
    for (const fs::path& file : files)
        if (const std::optional<u64> key = parseHexKeySuffix(file.stem().native()))
            replacements->try_emplace(*key, file);
    return replacements;
}

// An absent key is no error and gives nullopt; a listed file that cannot be used gives a failure.
Result<std::optional<Bytes>> readMusicReplacement(const MusicReplacementMap& replacements, u64 key)
{
    const auto found = replacements.find(key);
    if (found == replacements.end())
        return std::nullopt;
    const fs::path& path = found->second;
    CORVATH_TRY(source, openFileSource(path));
    if (source->size() == 0 || source->size() > kLargestReplacement)
        return failure("music replacement has an invalid size: ", path);
    Bytes bytes(source->size());
    if (!source->readAt(0, bytes))
        return failure("cannot read music replacement: ", path);
    return bytes;
}

} // namespace corvath
