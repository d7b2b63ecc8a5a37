#include "disc/identity/KnownDigestFiles.h"

#include "base/PlainFiles.h"

namespace corvath {

LoadedDigests loadKnownDigests(const std::filesystem::path& contentFolder, const std::filesystem::path& gamesFolder)
{
    LoadedDigests loaded;
    for (const std::filesystem::path& folder : {contentFolder, gamesFolder}) {
        const std::filesystem::path path = folder / kKnownDigestsFileName;
        const Result<std::optional<Bytes>> file = readFileIfPresent(path);
        if (file.failed()) {
            loaded.problems.push_back(file.error());
        } else if (*file) {
            for (const std::string& problem : loaded.digests.addLines(asText(**file)))
                loaded.problems.push_back(concat(path, ": ", problem));
        }
    }
    return loaded;
}

} // namespace corvath
