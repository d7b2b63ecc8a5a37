/*
 * Reads the contents of a CHD file, which is stored in hunks of equal size that may each be
 * compressed. Whole hunks go straight to the reader's buffer, spread over several threads, while
 * parts of a hunk go through a small cache. readAt and forEachHunk take the lock for their whole
 * run; the private methods below them rely on it and take none.
 */
#include "disc/chd/ChdFile.h"

#include "disc/chd/ChdHunkDecoder.h"
#include "disc/codecs/Checksums.h"

#include <algorithm>
#include <atomic>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace corvath {

namespace {

constexpr size_t kMaxThreads = 16;
constexpr size_t kBytesWorthAThread = 65536;

/// The processors that this process may run on, which a process held to a few of them counts as fewer than the
/// machine has.
size_t processorsAllowed()
{
#if defined(__linux__)
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return static_cast<size_t>(CPU_COUNT(&allowed));
#endif
    // May be 0 when the count is unknown, which threadsFor raises to 1.
    return std::thread::hardware_concurrency();
}

size_t threadsFor(size_t bytes)
{
    // Below this size one thread does the work. The test also keeps the upper bound of the clamp
    // at 2 or more, never under its lower bound. For 196608 bytes that bound is 3, so 8 processors
    // still give 3 threads.
    if (bytes < 2 * kBytesWorthAThread)
        return 1;
    static const size_t processors = processorsAllowed();
    return std::clamp<size_t>(processors, 1, std::min(kMaxThreads, bytes / kBytesWorthAThread));
}

} // namespace

ChdResult<std::unique_ptr<ChdFile>> ChdFile::open(std::shared_ptr<const ByteSource> input)
{
    CORVATH_TRY_CHD(header, readChdHeader(*input));
    CORVATH_TRY_CHD(map, readChdMap(*input, header));
    CORVATH_TRY_CHD(metadata, readChdMetadata(*input, header));
    return std::unique_ptr<ChdFile>(new ChdFile(std::move(input), header, std::move(map), std::move(metadata)));
}

ChdFile::ChdFile(std::shared_ptr<const ByteSource> input, const ChdHeader& header, ChdMap map,
                 std::vector<ChdMetadataEntry> metadata)
    : input_(std::move(input)), header_(header), map_(std::move(map)), metadata_(std::move(metadata))
{
    // cachedHunk uses the front decoder, so there must be one from the start.
    decoders_.push_back(std::make_unique<ChdHunkDecoder>());
}

ChdFile::~ChdFile() = default;

bool ChdFile::readAt(u64 offset, std::span<u8> buffer) const
{
    if (!holds(offset, buffer.size()))
        return false;
    const std::scoped_lock lock(mutex_);
    while (!buffer.empty()) {
        const u32 hunk = static_cast<u32>(offset / header_.hunkBytes);
        const size_t within = offset % header_.hunkBytes;
        // A full hunk can be taken only when the offset is on a hunk's edge. With hunks of 4096, a
        // read of 10000 bytes at 1000 takes 3096 from the cache, 4096 as a whole hunk and the last
        // 2808 from the cache. After a failure the buffer may be partly filled.
        size_t taken = std::min(buffer.size(), header_.hunkBytes - within);
        if (taken == header_.hunkBytes) {
            taken = buffer.size() - buffer.size() % header_.hunkBytes;
            if (!readHunks(hunk, buffer.first(taken)))
                return false;
        } else if (const Bytes* const decoded = cachedHunk(hunk)) {
            std::copy_n(decoded->begin() + within, taken, buffer.begin());
        } else {
            return false;
        }
        offset += taken;
        buffer = buffer.subspan(taken);
    }
    return true;
}

bool ChdFile::readHunk(u32 hunk, std::span<u8> buffer, ChdHunkDecoder& decoder) const
{
    const ChdMapEntry& entry = map_[hunk];
    switch (entry.kind) {
    // Here the entry's offset is the number of another hunk, not a place in the file.
    case HunkKind::SameAsEarlier: return readHunk(static_cast<u32>(entry.offset), buffer, decoder);
    case HunkKind::Zeros: std::ranges::fill(buffer, 0); return true;
    case HunkKind::StoredUnchecked: return input_->readAt(entry.offset, buffer);
    case HunkKind::Stored: return input_->readAt(entry.offset, buffer) && crc16Ccitt(buffer) == entry.crc;
    default:
        // The kind itself is the index of the compressor. The checksum covers the decompressed
        // bytes, so it is tested last.
        decoder.compressed.resize(entry.length);
        return input_->readAt(entry.offset, decoder.compressed) &&
               decoder.decompress(header_.compressors[static_cast<size_t>(entry.kind)], decoder.compressed, buffer) &&
               crc16Ccitt(buffer) == entry.crc;
    }
}

/// Reads the cache but never fills it, so the workers share nothing that changes but two counters and a flag.
bool ChdFile::readHunks(u32 first, std::span<u8> buffer) const
{
    return spreadHunks(buffer.size() / header_.hunkBytes, [&](size_t index, ChdHunkDecoder& decoder) {
        const std::span<u8> piece = buffer.subspan(index * header_.hunkBytes, header_.hunkBytes);
        if (const CacheSlot* const slot = findCached(first + static_cast<u32>(index))) {
            std::ranges::copy(slot->bytes, piece.begin());
            return true;
        }
        return readHunk(first + static_cast<u32>(index), piece, decoder);
    });
}

bool ChdFile::forEachHunk(u32 first, u32 count, const std::function<void(size_t, ByteSpan)>& take) const
{
    // Added in 64 bits, since a 32-bit sum could wrap round and pass the test.
    if (u64{first} + count > map_.size())
        return false;
    const std::scoped_lock lock(mutex_);
    // `take` is called from several threads at once and in no fixed order. Its bytes hold only
    // during the call, as the decoder's buffer is used again for the next hunk.
    return spreadHunks(count, [&](size_t index, ChdHunkDecoder& decoder) {
        if (const CacheSlot* const slot = findCached(first + static_cast<u32>(index))) {
            take(index, slot->bytes);
            return true;
        }
        decoder.decoded.resize(header_.hunkBytes);
        if (!readHunk(first + static_cast<u32>(index), decoder.decoded, decoder))
            return false;
        take(index, decoder.decoded);
        return true;
    });
}

/// Runs `each` for every hunk of the run, on as many threads as the run's size is worth, each thread with a decoder
/// of its own, until one gives false.
bool ChdFile::spreadHunks(size_t count, const std::function<bool(size_t index, ChdHunkDecoder& decoder)>& each) const
{
    const size_t threads = threadsFor(count * header_.hunkBytes);
    // Grown before the workers start, because adding to the vector could move it while they index
    // it. The decoders stay for later runs.
    while (decoders_.size() < threads)
        decoders_.push_back(std::make_unique<ChdHunkDecoder>());

    std::atomic<size_t> nextDecoder = 0;
    std::atomic<size_t> nextIndex = 0;
    std::atomic<bool> failed = false;
    workers_.run(threads, [&] {
        ChdHunkDecoder& decoder = *decoders_[nextDecoder++];
        // Each thread draws the next free index, so slow hunks do not hold up the others. After a
        // failure, hunks already begun are still finished.
        for (size_t index = nextIndex++; index < count && !failed; index = nextIndex++) {
            if (!each(index, decoder))
                failed = true;
        }
    });
    return !failed;
}

const Bytes* ChdFile::cachedHunk(u32 hunk) const
{
    CacheSlot* const found = findCached(hunk);
    // On a miss the slot unused for longest is overwritten.
    CacheSlot& slot = found ? *found : *std::ranges::min_element(cache_, {}, &CacheSlot::lastUse);
    slot.lastUse = ++useClock_;
    if (!found) {
        slot.bytes.resize(header_.hunkBytes);
        // A failed read leaves the slot without a number, so its partly written bytes are never
        // found as a hunk.
        slot.hunk = readHunk(hunk, slot.bytes, *decoders_.front()) ? std::optional(hunk) : std::nullopt;
    }
    return slot.hunk ? &slot.bytes : nullptr;
}

ChdFile::CacheSlot* ChdFile::findCached(u32 hunk) const
{
    const auto slot = std::ranges::find(cache_, std::optional(hunk), &CacheSlot::hunk);
    return slot == cache_.end() ? nullptr : &*slot;
}

} // namespace corvath
