// Where each file of a disc is stored in its asset folder, and manifest.tsv, which writes that layout down so that
// files exported from one disc are never read in place of another's.
#pragma once

#include "base/Result.h"
#include "disc/files/DiscFileRecord.h"

#include <filesystem>

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

struct AssetRecord {
    DiscFileRecord onDisc;
    std::filesystem::path path; ///< Below the folder's root.
    u64 storedBytes = 0;

    /// A movie, stored as the image's own sectors.
    bool rawSectors = false;
};

struct AssetManifest {
    /// One for each record of the index that holds a file, in the index's order.
    std::vector<AssetRecord> records;
    std::string text;
};

AssetManifest describeAssets(std::string_view sourceName, const DiscImage& disc, const DiscFileIndex& index);

/// True when the folder's manifest is this text and false when it has none. Another text is a failure.
Result<bool> compareAssetManifest(const std::filesystem::path& root, std::string_view text);

Outcome writeAssetManifest(const std::filesystem::path& root, std::string_view text);

/// In decimal, with leading zeros up to `width`.
std::string formatPadded(u64 number, int width);

} // namespace corvath
