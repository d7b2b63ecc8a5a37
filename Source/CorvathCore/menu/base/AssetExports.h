// The application's asset exports as the Menu's option pages see them: start one, follow its progress, cancel it.
// The Menu hands the service out through its port host; the jobs themselves run in the application.
#pragma once

#include "base/Types.h"

#include <string_view>

namespace corvath {

enum class ExportState : u8 {
    /// Nothing started yet.
    Ready,
    Working,
    Done,
    Cancelled,
    Failed,
    /// The disc the export needs is missing, or a dump has no asset folder.
    Unavailable,
};

enum class ExportKind : u8 { Textures, DiscAssets, MusicWavs, TextAndFont, Disc2, ShareableCopy };

/// Copied out whole.
struct ExportStatus {
    ExportState state = ExportState::Ready;
    /// Of the last export started.
    ExportKind kind = ExportKind::Textures;
    /// In the unit of the kind: songs for the music, steps for the others.
    u64 done = 0;
    /// 0 until the job has given it.
    u64 total = 0;
    /// Grows by one at each change that the pages must show.
    u64 revision = 0;

    bool operator==(const ExportStatus&) const = default;
};

class AssetExports {
public:
    virtual ~AssetExports() = default;
    virtual ExportStatus status() const = 0;
    /// True when the export started.
    virtual bool start(ExportKind kind) = 0;
    /// True only when the shareable copy of the expansion in the Mods folder `folderName` exists already and
    /// replacing it was not asked for.
    virtual bool makeShareable(std::string_view folderName, bool replace) = 0;
    /// Stops the running export after its current step.
    virtual void cancel() = 0;
};

} // namespace corvath
