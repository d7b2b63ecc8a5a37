/*
 * Presents an opened CHD as a disc image. A file with 2,048-byte units is passed on whole, while
 * one made of CD frames is wrapped in a `ChdTrackSource`, which turns offsets within one data
 * track into frames of the file. Short reads there go through `ChdFile::readAt` and a scratch
 * buffer; long ones go through `forEachHunk` and are copied out as hunks are decoded. A `ChdError`
 * from opening the file or laying out its tracks becomes a message on the way out.
 */
#include "disc/chd/ChdImage.h"

#include "base/Arithmetic.h"
#include "disc/chd/ChdFile.h"
#include "disc/image/CdSector.h"

#include <algorithm>

namespace corvath {

namespace {

/// The sectors of one track, cut out of the file's frames.
class ChdTrackSource final : public ByteSource {
public:
    // Takes the file over and copies the track, whose list is gone once `openDataTrack` returns.
    ChdTrackSource(std::unique_ptr<ChdFile> file, const ChdTrack& track) : file_(std::move(file)), track_(track) {}

    // The subtraction cannot wrap, because `readChdTracks` refuses a track that skips more frames
    // than it has.
    u64 size() const override { return u64{track_.frames - track_.skippedFrames()} * track_.dataBytes; }

    bool readAt(u64 offset, std::span<u8> buffer) const override
    {
        // The file's own bounds would not do: past the track's end lie padding or the next track,
        // which `file_` would read without complaint.
        if (!holds(offset, buffer.size()))
            return false;
        if (buffer.size() >= kLongRead)
            return readLong(offset, buffer);
        // With 2,048-byte sectors, offset 5,000 falls in the track's third frame (5,000 / 2,048 =
        // 2), at byte 904 of its data.
        u64 nextFrame = track_.firstFrame + track_.skippedFrames() + offset / track_.dataBytes;
        size_t within = offset % track_.dataBytes;
        // Worked out anew for each pass from what is left. The number never grows, so the scratch
        // buffer sized by the first call fits every later one.
        const auto framesWanted = [&] {
            return std::min(kFramesAtOnce, divideRoundingUp(within + buffer.size(), track_.dataBytes));
        };

        const auto scratch = std::make_unique_for_overwrite<u8[]>(framesWanted() * kSubchannelSectorSize);
        while (!buffer.empty()) {
            const std::span<u8> frames(scratch.get(), framesWanted() * kSubchannelSectorSize);
            if (!file_->readAt(nextFrame * kSubchannelSectorSize, frames))
                return false;
            // Only the first frame can start inside a sector, hence `within` drops to 0 after it;
            // only the last can end inside one, which the `min` handles.
            for (size_t start = 0; start < frames.size(); start += kSubchannelSectorSize, ++nextFrame, within = 0) {
                const size_t taken = std::min(buffer.size(), track_.dataBytes - within);
                std::copy_n(frames.begin() + start + within, taken, buffer.begin());
                buffer = buffer.subspan(taken);
            }
        }
        return true;
    }

private:
    static constexpr u64 kFramesAtOnce = 2048;
    /// From this length a read is worth several threads, and goes a hunk at a time rather than through the cache.
    static constexpr size_t kLongRead = 128 * 1024;

    /// The frames' sectors are copied out of each hunk by the thread that decoded it, beside the decoding of the
    /// others, so that no copy of the whole waits for the last hunk.
    bool readLong(u64 offset, std::span<u8> buffer) const
    {
        const u64 sectorBytes = track_.dataBytes;
        // Exact and never zero: this class is made only for files whose unit is one frame, and the
        // header check demands that a hunk be a multiple of its unit.
        const u64 framesPerHunk = file_->header().hunkBytes / kSubchannelSectorSize;
        const u64 trackFrame = track_.firstFrame + track_.skippedFrames();
        const u64 end = offset + buffer.size();
        const u64 firstFrame = trackFrame + offset / sectorBytes;
        const u64 endFrame = trackFrame + divideRoundingUp(end, sectorBytes);
        // Rounds outwards to whole hunks. With 8 frames to a hunk, frames 10 up to but not
        // including 70 need hunks 1 to 8, which hold frames 8 to 71.
        const u64 firstHunk = firstFrame / framesPerHunk;
        const u64 hunks = divideRoundingUp(endFrame, framesPerHunk) - firstHunk;
        return file_->forEachHunk(
            static_cast<u32>(firstHunk), static_cast<u32>(hunks), [&](size_t index, ByteSpan hunk) {
                // Calls for different hunks may overlap in time. Each writes only the part of
                // `buffer` that its own frames cover, and the values they share do not change.
                const u64 hunkFrame = (firstHunk + index) * framesPerHunk;
                for (u64 frame = std::max(hunkFrame, firstFrame); frame < std::min(hunkFrame + framesPerHunk, endFrame);
                     ++frame) {
                    // Positions from here on are bytes within the track. Clamping to `offset` and
                    // `end` trims the first and last sectors, and `from - sector` is what was
                    // trimmed at the front.
                    const u64 sector = (frame - trackFrame) * sectorBytes;
                    const u64 from = std::max(sector, offset);
                    const u64 to = std::min(sector + sectorBytes, end);
                    std::copy_n(hunk.begin() +
                                    static_cast<ptrdiff_t>((frame - hunkFrame) * kSubchannelSectorSize + from - sector),
                                to - from, buffer.begin() + static_cast<ptrdiff_t>(from - offset));
                }
            });
    }

    std::unique_ptr<ChdFile> file_;
    ChdTrack track_;
};

Failure describe(ChdError error)
{
    switch (error) {
    case ChdError::readFailed: return failure("the CHD cannot be read");
    case ChdError::oldVersion: return failure("a CHD of an old version (chdman's copy command makes a new one of it)");
    case ChdError::unsupportedCodec: return failure("a CHD packed in a way the game cannot unpack");
    case ChdError::needsParent:
        return failure("a CHD that holds only its differences from another CHD, where the game needs a whole one");
    case ChdError::truncated: return failure("the CHD ends too soon: still being copied, or a copy cut short");
    case ChdError::notChd:
    case ChdError::inconsistent: break;
    }
    // Both remaining errors end here, `notChd` sharing the text for damage.
    return failure("a damaged CHD: what it says of itself does not hold");
}

template <typename T>
Result<T> withSentence(ChdResult<T> result)
{
    if (const ChdError* const error = std::get_if<ChdError>(&result))
        return describe(*error);
    return std::get<T>(std::move(result));
}

Result<DiscImage> openDataTrack(std::unique_ptr<ChdFile> file)
{
    CORVATH_TRY(tracks, withSentence(readChdTracks(file->header(), file->metadata())));
    // The tracks arrive sorted by number, so this is the lowest-numbered data track; later ones
    // are not used. An empty list ends in the same failure as a disc of audio alone.
    const auto track =
        std::ranges::find_if(tracks, [](const ChdTrack& each) { return each.kind != CdTrackKind::Audio; });
    if (track == tracks.end())
        return failure("a CHD of a CD with no data track");
    // This turns away tracks that store 2,336 or 2,324 bytes a sector, though `readChdTracks`
    // accepts them.
    if (track->dataBytes != kSectorDataSize && track->dataBytes != kRawSectorSize)
        return failure("a CHD whose data track keeps ", track->dataBytes,
                       " bytes of each sector, where the game reads 2352 or 2048");
    return makeDiscImage(std::make_shared<ChdTrackSource>(std::move(file), *track), track->dataBytes, 0);
}

} // namespace

Result<DiscImage> openChdImage(std::shared_ptr<const ByteSource> source)
{
    CORVATH_TRY(file, withSentence(ChdFile::open(std::move(source))));
    switch (file->header().unitBytes) {
    // The unit size has been read by the time `file` is moved from.
    case kSubchannelSectorSize: return openDataTrack(std::move(file));
    case kSectorDataSize: return makeDiscImage(std::move(file), kSectorDataSize, 0);
    default: return failure("a CHD of something other than a CD");
    }
}

} // namespace corvath
