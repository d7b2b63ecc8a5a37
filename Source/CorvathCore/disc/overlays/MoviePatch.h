// A PPF 3.0 patch of a disc's movies. The patched image is never written: the patch's bytes are laid over each
// sector as it is read.
#pragma once

#include "base/Result.h"
#include "disc/image/ByteSource.h"

#include <filesystem>
#include <future>
#include <memory>

namespace corvath {

struct DiscImage;

/// The magic and the encoding byte; the description follows.
constexpr std::string_view kPpfMagic = "PPF30\2";
constexpr size_t kPpfDescriptionSize = 50;

class MoviePatch {
public:
    /// Where the records lie in the file.
    struct Layout {
        u64 dataStart = 0;
        u64 dataEnd = 0;
        bool hasUndo = false;
    };

    /// The first record that touches a sector.
    struct IndexEntry {
        u32 sector = 0;
        u64 position = 0;
    };
    using SectorIndex = std::shared_future<Result<std::vector<IndexEntry>>>;

    MoviePatch(std::shared_ptr<const ByteSource> file, Layout layout, Bytes validationBlock, SectorIndex sectorIndex);

    /// Waits for the index, and says why when the records did not give one.
    Outcome checkRecords() const;

    /// Writes the patched bytes over `buffer`, which holds the front of a raw sector or all of it.
    /// False when the patch cannot be read or is damaged.
    bool readSector(u32 sector, std::span<u8> buffer) const;

    /// Whether the patch was made for this disc, as far as it says.
    bool matchesImage(const DiscImage& disc) const;

private:
    std::shared_ptr<const ByteSource> file_;
    Layout layout_;
    Bytes validationBlock_;
    SectorIndex sectorIndex_;
};

/// Checks the header and returns at once; the records are indexed in the background.
Result<std::shared_ptr<const MoviePatch>> openMoviePatch(const std::filesystem::path& path);

} // namespace corvath
