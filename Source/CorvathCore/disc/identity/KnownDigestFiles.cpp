/*
 * Reads two kinds of file from two folders, the content folder first, so that a games folder's
 * line for the same key replaces the shipped value.
 */
#include "disc/identity/KnownDigestFiles.h"

#include "base/PlainFiles.h"

namespace corvath {

LoadedDigests loadKnownDigests(const std::filesystem::path& contentFolder, const std::filesystem::path& gamesFolder)
{
    LoadedDigests loaded;
    // Generic in `into`, since `KnownDigests` and `KnownGearSprites` both offer `addLines` with a
    // list of problems as its result.
    const auto read = [&](std::string_view name, auto& into) {
        for (const std::filesystem::path& folder : {contentFolder, gamesFolder}) {
            const std::filesystem::path path = folder / name;
            // A file that is absent is passed over in silence; one that fails to read adds a
            // problem, and loading goes on with the next.
            const Result<std::optional<Bytes>> file = readFileIfPresent(path);
            if (file.failed()) {
                loaded.problems.push_back(file.error());
            } else if (*file) {
                for (const std::string& problem : into.addLines(asText(**file)))
                    loaded.problems.push_back(concat(path, ": ", problem));
            }
        }
    };
    read(kKnownDigestsFileName, loaded.digests);
    read(kKnownGearSpritesFileName, loaded.gearSprites);
    return loaded;
}

// Has to name the same files and folders as `loadKnownDigests`.
std::vector<std::filesystem::path> knownDigestPaths(const std::filesystem::path& contentFolder,
                                                    const std::filesystem::path& gamesFolder)
{
    std::vector<std::filesystem::path> paths;
    for (const std::string_view name : {kKnownDigestsFileName, kKnownGearSpritesFileName}) {
        for (const std::filesystem::path& folder : {contentFolder, gamesFolder})
            paths.push_back(folder / name);
    }
    return paths;
}

} // namespace corvath
