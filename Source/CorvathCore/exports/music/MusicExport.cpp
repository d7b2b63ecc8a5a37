/*
 * Steps through the songs by number and completes at most one for each call of exportNext. The
 * file name decides first: a song whose file exists is passed over, otherwise its recording goes
 * on from where the last call left it. startMusicExport makes the first sound system, because the
 * song count comes from its player; it is dropped with the first recording, and the next song to
 * record makes a new one.
 */
#include "exports/music/MusicExport.h"

#include "base/Sha1.h"
#include "disc/files/GameDirectories.h"
#include "exports/music/SongRecorder.h"
#include "mods/AssetFolder.h"
#include "sound/GameSound.h"
#include "sound/music/FieldSongPlayer.h"
#include "sound/music/MusicReplacements.h"
#include "sound/music/WaveFile.h"

namespace corvath {

namespace fs = std::filesystem;

MusicExport::MusicExport(const DiscImage& disc, const DiscFileIndex& fileIndex, fs::path folder)
    : disc_(disc), fileIndex_(fileIndex), folder_(std::move(folder))
{
    disc_.dropOverlays();
}

// Defined here because the header only declares GameSound and SongRecorder, and the unique_ptr
// members need their full types to delete them.
MusicExport::~MusicExport() = default;

Result<bool> MusicExport::exportNext(u32 frameBudget)
{
    if (finished())
        return true;
    CORVATH_TRY(name, currentFileName());
    std::error_code error;
    const fs::file_status status = fs::status(folder_ / name, error);
    // The status is tested, not the error code: a file that does not exist may set the code too,
    // yet counts as known and means the song is still to be recorded.
    if (!fs::status_known(status))
        return failure("Cannot inspect exported music: ", error.message());

    if (!fs::exists(status)) {
        CORVATH_TRY(complete, recordCurrentSong(frameBudget));
        if (!complete)
            return false;
        CORVATH_TRY(file, writeWave(recorder_->audio()));
        CORVATH_CHECK(AssetFolder::writeFile(folder_, name, file));
    }
    // Also when the file appeared half-way: that recording must not run on under the next song's name.
    if (recorder_) {
        // The recorder goes first, since it holds a reference to the sound system.
        recorder_.reset();
        sound_.reset();
    }
    ++progress_.songsDone;
    return finished();
}

Result<fs::path> MusicExport::currentFileName() const
{
    const s32 song = progress_.songsDone;
    const DiscFileRecord* record = fileIndex_.find(kSongDirectory, songSequenceFile(song));
    if (!record || !record->holdsFile())
        return failure("Music export cannot find the song's source sequence.");
    CORVATH_TRY(sequence, disc_.readFileExact(*record));
    return fs::path(kOriginalMusicFolder) /
           formatText("song-%02d-%s.wav", song, formatHexKey(songKeyOf(sequence)).c_str());
}

Result<bool> MusicExport::recordCurrentSong(u32 frameBudget)
{
    if (!sound_)
        CORVATH_ASSIGN(sound_, startGameSound(disc_));
    if (!recorder_)
        CORVATH_ASSIGN(recorder_, SongRecorder::start(*sound_, progress_.songsDone));
    return recorder_->record(frameBudget);
}

Result<std::unique_ptr<MusicExport>> startMusicExport(const DiscImage& disc, const DiscFileIndex& fileIndex,
                                                      fs::path musicFolder)
{
    std::unique_ptr<MusicExport> job(new MusicExport(disc, fileIndex, std::move(musicFolder)));
    CORVATH_ASSIGN(job->sound_, startGameSound(job->disc_));
    job->progress_.songCount = job->sound_->songPlayer()->songCount();
    return job;
}

} // namespace corvath
