/*
 * Turns a path into a disc image. A CUE sheet is searched for its first track that is not audio,
 * and that track's file goes through the same opener as any other path. The opener uses the
 * sheet's sector size or, when given 0, tells the kind from the bytes: first a CHD, then the
 * places where sector syncs fall. A file with subchannel data is wrapped in a view that leaves it
 * out, so that the image is built on raw sectors alone.
 */
#include "disc/image/ImageFile.h"

#include "disc/chd/ChdHeader.h"
#include "disc/chd/ChdImage.h"
#include "disc/image/CueSheet.h"
#include "disc/image/FileSource.h"

#include <algorithm>

namespace corvath {

namespace {

/// The raw sectors of a file that keeps the subchannel behind each.
class RawSectorView final : public ByteSource {
public:
    RawSectorView(std::shared_ptr<const ByteSource> inner, u64 start) : inner_(std::move(inner)), start_(start) {}

    u64 size() const override
    {
        // Only whole stored sectors count. The minimum gives size 0, not a wrapped difference,
        // when the start lies past the end.
        return (inner_->size() - std::min(start_, inner_->size())) / kSubchannelSectorSize * kRawSectorSize;
    }

    bool readAt(u64 offset, std::span<u8> buffer) const override
    {
        if (!holds(offset, buffer.size()))
            return false;
        while (!buffer.empty()) {
            const size_t within = offset % kRawSectorSize;
            const size_t length = std::min(buffer.size(), kRawSectorSize - within);
            // With 2352 raw bytes in each stored 2448, offset 2400 is byte 48 of the second
            // sector, at start_ + 2448 + 48. A read stops at each sector's end because subchannel
            // bytes follow there.
            const u64 sectorStart = start_ + offset / kRawSectorSize * kSubchannelSectorSize;
            if (!inner_->readAt(sectorStart + within, buffer.first(length)))
                return false;
            offset += length;
            buffer = buffer.subspan(length);
        }
        return true;
    }

private:
    std::shared_ptr<const ByteSource> inner_;
    u64 start_;
};

bool hasSyncAt(const ByteSource& source, u64 offset)
{
    std::array<u8, kSectorSync.size()> bytes{};
    return source.readAt(offset, bytes) && bytes == kSectorSync;
}

u32 sniffSectorSize(const ByteSource& source)
{
    // A file too short for a sync fails the read and also counts as plain data.
    if (!hasSyncAt(source, 0))
        return kSectorDataSize;
    // The raw size is tried first, and a file of one sector, with no second sync at either place,
    // counts as raw.
    if (!hasSyncAt(source, kRawSectorSize) && hasSyncAt(source, kSubchannelSectorSize))
        return kSubchannelSectorSize;
    return kRawSectorSize;
}

/// A sector size of 0 leaves it to the file's contents.
Result<DiscImage> openDataFile(const std::filesystem::path& path, u32 sectorSize, u64 dataOffset)
{
    CORVATH_TRY(file, openFileSource(path));
    if (sectorSize == 0 && isChdFile(*file))
        return openChdImage(file);
    if (sectorSize == 0)
        sectorSize = sniffSectorSize(*file);
    if (sectorSize == kSectorDataSize || sectorSize == kRawSectorSize)
        return makeDiscImage(file, sectorSize, dataOffset);
    // The view already begins at the data offset, so the image gets 0; passing the offset on would
    // skip it twice.
    if (sectorSize == kSubchannelSectorSize)
        return makeDiscImage(std::make_shared<RawSectorView>(file, dataOffset), kRawSectorSize, 0);
    return failure(path, ": unsupported sector size ", sectorSize);
}

} // namespace

Result<DiscImage> openDiscImage(const std::filesystem::path& path)
{
    if (lowerExtension(path) != ".cue")
        return openDataFile(path, 0, 0);
    CORVATH_TRY(tracks, readCueSheet(path));
    const auto track = std::ranges::find(tracks, false, &CueTrack::isAudio);
    if (track == tracks.end())
        return failure(path, " has no data track");
    // The start sector is widened before the product, which can pass 32 bits: sector 150 of 2352
    // bytes starts at byte 352800.
    return openDataFile(track->file, track->sectorSize, u64{track->sectorSize} * track->startSector);
}

std::string lowerExtension(const std::filesystem::path& path)
{
    return toLowerAscii(path.extension().native());
}

} // namespace corvath
