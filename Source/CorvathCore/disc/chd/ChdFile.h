// An opened CHD file, as the logical bytes it stands for. It knows nothing of CDs.
#pragma once

#include "disc/chd/ChdMap.h"
#include "disc/chd/ChdMetadata.h"
#include "disc/chd/SideBySide.h"

#include <functional>
#include <memory>
#include <mutex>

namespace corvath {

class ChdHunkDecoder;

class ChdFile final : public ByteSource {
public:
    static ChdResult<std::unique_ptr<ChdFile>> open(std::shared_ptr<const ByteSource> input);
    ~ChdFile() override;

    const ChdHeader& header() const { return header_; }
    const std::vector<ChdMetadataEntry>& metadata() const { return metadata_; }

    u64 size() const override { return header_.logicalBytes; }

    /// Whole hunks are decoded straight into the buffer, long runs of them on several threads; hunks that are only
    /// partly wanted go through a small cache. Calls take turns.
    bool readAt(u64 offset, std::span<u8> buffer) const override;

    /// Decodes the `count` whole hunks from `first` as `readAt` decodes a long run of them, and hands each to `take`
    /// with its place in the run, on the thread that decoded it, so that what is done with a hunk runs beside the
    /// decoding of the others. The hunk's bytes last until `take` returns. Takes turns with `readAt`.
    bool forEachHunk(u32 first, u32 count, const std::function<void(size_t index, ByteSpan hunk)>& take) const;

private:
    struct CacheSlot {
        std::optional<u32> hunk;
        u64 lastUse = 0;
        Bytes bytes;
    };

    ChdFile(std::shared_ptr<const ByteSource> input, const ChdHeader& header, ChdMap map,
            std::vector<ChdMetadataEntry> metadata);

    bool readHunk(u32 hunk, std::span<u8> buffer, ChdHunkDecoder& decoder) const;
    bool readHunks(u32 first, std::span<u8> buffer) const;
    bool spreadHunks(size_t count, const std::function<bool(size_t index, ChdHunkDecoder& decoder)>& each) const;
    const Bytes* cachedHunk(u32 hunk) const;
    CacheSlot* findCached(u32 hunk) const;

    const std::shared_ptr<const ByteSource> input_;
    const ChdHeader header_;
    const ChdMap map_;
    const std::vector<ChdMetadataEntry> metadata_;

    /// Guards all that follows.
    mutable std::mutex mutex_;
    /// The calling thread's, then one for each worker that a read has needed.
    mutable std::vector<std::unique_ptr<ChdHunkDecoder>> decoders_;
    mutable std::array<CacheSlot, 4> cache_;
    mutable u64 useClock_ = 0;
    /// Last, so that its threads stop before what they read goes.
    mutable SideBySide workers_;
};

} // namespace corvath
