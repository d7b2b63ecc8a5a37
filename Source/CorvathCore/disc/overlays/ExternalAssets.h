// The player's asset folder as a disc image consults it. `AssetFolder` is the one that does the work.
#pragma once

#include "base/Result.h"
#include "disc/files/DiscFileRecord.h"

#include <memory>

namespace corvath {

struct FontOverride;
struct TextOverrides;

/// Every question is answered with nothing while the folder is switched off or lacks the thing.
class ExternalAssets {
public:
    virtual ~ExternalAssets() = default;

    virtual Result<std::optional<Bytes>> readFile(const DiscFileRecord& record) const = 0;

    /// Fills `buffer`, which has the image's sector size, and says whether it did.
    virtual Result<bool> readMovieReplacement(u32 sector, std::span<u8> buffer) = 0;

    virtual Result<std::optional<Bytes>> readMusicReplacement(u64 songKey) const = 0;
    virtual std::shared_ptr<const TextOverrides> textOverrides() const = 0;
    virtual std::shared_ptr<const FontOverride> fontOverride() const = 0;
};

} // namespace corvath
