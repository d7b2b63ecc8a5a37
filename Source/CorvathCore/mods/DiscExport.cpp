/*
 * Copies a disc's files into the asset folder in small steps, so that the caller can do other work
 * between calls. Each `exportNext` continues where the last one stopped: `nextRecord_` names the
 * record, and a non-empty `partialPath_` means its file is half written, with `written_` bytes
 * done. A file grows under a temporary name and gets its real one only when complete. `Call`
 * counts the work of a single call, `progress_` that of the whole export.
 */
#include "mods/DiscExport.h"

#include "base/PlainFiles.h"
#include "mods/AssetFolder.h"
#include "mods/AssetPaths.h"

#include <algorithm>

namespace corvath {

namespace fs = std::filesystem;

namespace {

/// The unit a record is read and written in: a whole stored sector for a movie, else a sector's user data.
u64 unitOf(const AssetRecord& record, const DiscImage& disc)
{
    return record.rawSectors ? disc.sectorSize : kSectorDataSize;
}

/// A slice is read a few sectors at a time into one buffer that the export keeps: small enough to stay in the
/// processor's cache from the read through the check to the write, and never taken from the heap again.
constexpr u64 kReadRun = 32 * kSectorDataSize;

} // namespace

// The buffer is sized from the member `disc_`, because the parameter has been moved from; `disc_`
// must therefore be declared before `readBuffer_`.
DiscExport::DiscExport(fs::path root, DiscImage disc, std::vector<AssetRecord> records)
    : root_(std::move(root)), disc_(std::move(disc)), records_(std::move(records)),
      readBuffer_(disc_.storedBytes(kReadRun))
{
    progress_.filesTotal = u32(records_.size());
    for (const AssetRecord& record : records_)
        progress_.bytesTotal += record.storedBytes;
}

// Dropping an unfinished export removes its temporary file; files already published stay.
DiscExport::~DiscExport()
{
    cancel();
}

void DiscExport::cancel()
{
    if (progress_.finished || progress_.cancelled)
        return;
    // Closed before the removal, since Windows can refuse to delete a file that is still open.
    output_.close();
    if (!partialPath_.empty()) {
        std::error_code ignored;
        fs::remove(partialPath_, ignored);
    }
    partialPath_.clear();
    progress_.cancelled = true;
}

Result<bool> DiscExport::exportNext(u64 budget)
{
    // True means that there is nothing more to do, also after a cancel; `progress_` tells the two
    // apart.
    if (progress_.finished || progress_.cancelled)
        return true;
    Call call;
    while (nextRecord_ < records_.size()) {
        const AssetRecord& record = records_[nextRecord_];
        progress_.currentPath = record.path;
        bool writing = !partialPath_.empty();
        if (!writing) {
            CORVATH_TRY(opened, openOutput(record, call));
            writing = opened;
        }
        if (writing)
            CORVATH_CHECK(writeSlice(record, budget, call));
        // Small or skipped files are limited by their count, large ones by bytes. A budget of 0
        // still copies one unit, so each successful call makes progress.
        if (call.files >= kFilesPerCall || (call.bytes != 0 && call.bytes >= budget))
            break;
    }
    progress_.finished = nextRecord_ == records_.size();
    return progress_.finished;
}

Result<bool> DiscExport::openOutput(const AssetRecord& record, Call& call)
{
    CORVATH_CHECK(prepareAssetPath(root_, record.path));
    std::error_code error;
    const fs::file_status status = fs::status(root_ / record.path, error);
    if (error && error != std::errc::no_such_file_or_directory)
        return failure("cannot inspect exported asset: ", error.message());
    // An existing file counts as done whatever it holds, which keeps the player's edits and lets a
    // repeated export fill in only what is missing. Its bytes go into the progress but not into
    // `call`, as nothing was copied.
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status))
            return failure("asset output is not a regular file");
        countDone(call);
        progress_.bytesDone += record.storedBytes;
        return false;
    }

    const fs::path partial = concat(record.path, ".partial");
    // The temporary name needs its own check, because opening it would follow a link and empty the
    // file behind it.
    CORVATH_CHECK(prepareAssetPath(root_, partial));
    partialPath_ = root_ / partial;
    output_.open(partialPath_, std::ios::binary | std::ios::trunc);
    if (!output_)
        return failure("cannot create asset output: ", record.path);
    written_ = 0;
    return true;
}

Outcome DiscExport::writeSlice(const AssetRecord& record, u64 budget, Call& call)
{
    const u64 unit = unitOf(record, disc_);
    const u64 left = budget > call.bytes ? budget - call.bytes : 0;
    // Whole units only, and at least one. Were the unit 2,048 bytes, 5,000 left would give 4,096,
    // and 100 left would still give 2,048, so a call can exceed its budget by at most one unit.
    // The record's remainder caps the slice.
    const u64 slice = std::min(std::max(unit, left) / unit * unit, record.storedBytes - written_);
    const u32 first = record.onDisc.firstSector + u32(written_ / unit);

    if (record.rawSectors) {
        for (u64 sector = 0; sector * unit < slice; ++sector) {
            CORVATH_TRY(bytes, disc_.readRawSector(first + u32(sector)));
            output_ << asText(bytes);
        }
    } else {
        // A slice of 70 sectors is read as 32, 32 and 6.
        for (u64 at = 0; at < slice; at += kReadRun) {
            CORVATH_TRY(bytes,
                        disc_.readSectorsInto(first + u32(at / unit), std::min(kReadRun, slice - at), readBuffer_));
            output_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    // Tested before the counters move, so a failed slice is never reported as done.
    if (!output_)
        return failure("cannot write asset output: ", record.path);

    written_ += slice;
    progress_.bytesDone += slice;
    call.bytes += slice;
    if (written_ == record.storedBytes)
        return finishOutput(record, call);
    return {};
}

Outcome DiscExport::finishOutput(const AssetRecord& record, Call& call)
{
    // The close writes out what is still buffered, so a full disk may show only here, before the
    // file gets its real name.
    output_.close();
    if (!output_)
        return failure("cannot finish asset output: ", record.path);
    // A name taken while the file was written keeps what is there.
    CORVATH_CHECK(publishFile(partialPath_, root_ / record.path));
    // Tells `exportNext` to open the next record, and `cancel` that there is nothing to remove.
    partialPath_.clear();
    countDone(call);
    return {};
}

// The only place that moves on to the next record. Bytes are added by the callers: all at once for
// a skipped file, slice by slice for a copied one.
void DiscExport::countDone(Call& call)
{
    ++progress_.filesDone;
    ++nextRecord_;
    ++call.files;
}

Result<std::unique_ptr<DiscExport>> startDiscExport(const AssetFolder& folder)
{
    // The manifest comes first, so a folder that belongs to another disc is refused before any
    // file is written. The export then works on its own copies and does not need `folder` to stay
    // alive.
    CORVATH_CHECK(writeAssetManifest(folder.root(), folder.manifestText()));
    return std::make_unique<DiscExport>(folder.root(), folder.disc(), folder.records());
}

} // namespace corvath
