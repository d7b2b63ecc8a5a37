// The disc export: every file of a release's disc copied into its asset folder, a slice at a time, so that the
// window keeps drawing while it runs. A file appears under its name only when whole, and a file already there is
// never replaced. Game thread only.
#pragma once

#include "disc/image/DiscImage.h"
#include "mods/AssetManifest.h"

#include <fstream>
#include <memory>

namespace corvath {

class AssetFolder;

struct DiscExportProgress {
    u32 filesDone = 0; ///< Written, or found already there.
    u32 filesTotal = 0;
    u64 bytesDone = 0;
    u64 bytesTotal = 0;
    bool finished = false;
    bool cancelled = false;

    /// Below the folder's root: the record that the last call worked on.
    std::filesystem::path currentPath;
};

class DiscExport {
public:
    /// What the application hands each call.
    static constexpr u64 kTickBudget = 1'048'576;

    /// At most this many files are completed by one call, whatever their size.
    static constexpr u32 kFilesPerCall = 64;

    DiscExport(std::filesystem::path root, DiscImage disc, std::vector<AssetRecord> records);
    DiscExport(const DiscExport&) = delete;
    DiscExport& operator=(const DiscExport&) = delete;

    /// An unfinished export is cancelled.
    ~DiscExport();

    /// Writes up to about `budget` bytes, and at least one unit of the open file. True once every file is done,
    /// and from then on, as after a cancel.
    Result<bool> exportNext(u64 budget);

    /// Drops the unfinished file. A finished export is left alone.
    void cancel();

    const DiscExportProgress& progress() const { return progress_; }

private:
    struct Call {
        u64 bytes = 0;
        u32 files = 0;
    };

    /// False when the record's file is already there, which counts it done.
    Result<bool> openOutput(const AssetRecord& record, Call& call);
    Outcome writeSlice(const AssetRecord& record, u64 budget, Call& call);
    Outcome finishOutput(const AssetRecord& record, Call& call);
    void countDone(Call& call);

    std::filesystem::path root_;
    DiscImage disc_;
    std::vector<AssetRecord> records_;
    DiscExportProgress progress_;
    size_t nextRecord_ = 0;
    u64 written_ = 0; ///< Into the open file.
    std::filesystem::path partialPath_;
    std::ofstream output_;
    Bytes readBuffer_; ///< The sectors of one run, as stored.
};

/// Writes the folder's manifest first, and fails with its sentence when the folder holds another layout.
Result<std::unique_ptr<DiscExport>> startDiscExport(const AssetFolder& folder);

} // namespace corvath
