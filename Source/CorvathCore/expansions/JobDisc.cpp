/*
 * Prepares the disc copy and checks the target folder for background jobs.
 */
#include "expansions/JobDisc.h"

#include "mods/AssetFolder.h"

#include <algorithm>

namespace corvath {

DiscImage snapshotForJob(const DiscImage& disc)
{
    DiscImage copy = disc;
    // Copying the record copies only the pointer to the external assets, so an AssetFolder is
    // cloned; assets of another type stay shared.
    if (const auto folder = std::dynamic_pointer_cast<AssetFolder>(disc.externalAssets))
        copy.externalAssets = std::make_shared<AssetFolder>(*folder);
    return copy;
}

Outcome checkJobFolder(const std::filesystem::path& folder)
{
    const bool dotted =
        std::ranges::any_of(folder, [](const std::filesystem::path& part) { return part == "." || part == ".."; });
    if (!folder.is_absolute() || dotted)
        return failure("the folder ", folder.string(), " is not named by a path of its own from the root");
    return {};
}

} // namespace corvath
