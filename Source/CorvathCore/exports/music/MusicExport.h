// Writes every field song of a disc as a WAVE file named by its number and its key, a little at each step. Each song
// plays in a sound system of its own over the plain disc, so the player hears nothing of it and no replacement is
// recorded.
#pragma once

#include "disc/files/DiscFileIndex.h"
#include "disc/image/DiscImage.h"

#include <filesystem>

namespace corvath {

class GameSound;
class SongRecorder;

struct MusicExportProgress {
    s32 songsDone = 0;
    s32 songCount = 0;
};

class MusicExport {
public:
    ~MusicExport();

    MusicExportProgress progress() const { return progress_; }

    /// Renders at most that many frames, and gives true once the last song is done. A song whose file exists is
    /// skipped, so a second export goes on where the first one stopped.
    Result<bool> exportNext(u32 frameBudget);

private:
    friend Result<std::unique_ptr<MusicExport>> startMusicExport(const DiscImage&, const DiscFileIndex&,
                                                                 std::filesystem::path);
    MusicExport(const DiscImage& disc, const DiscFileIndex& fileIndex, std::filesystem::path folder);

    bool finished() const { return progress_.songsDone == progress_.songCount; }
    Result<std::filesystem::path> currentFileName() const;
    Result<bool> recordCurrentSong(u32 frameBudget);

    DiscImage disc_;
    DiscFileIndex fileIndex_;
    std::filesystem::path folder_;
    std::unique_ptr<GameSound> sound_;
    std::unique_ptr<SongRecorder> recorder_;
    MusicExportProgress progress_;
};

/// The files go to "original" inside `musicFolder`.
Result<std::unique_ptr<MusicExport>> startMusicExport(const DiscImage& disc, const DiscFileIndex& fileIndex,
                                                      std::filesystem::path musicFolder);

} // namespace corvath
