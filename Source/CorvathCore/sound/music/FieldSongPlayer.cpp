/*
 * Starts, stops, keeps and resumes the field's song by coordinating the disc, the sound driver and
 * the shared resident bank. Requests just record a number and may stop the old song; `startSong`
 * then stops whatever still plays, reads the needed files without the lock, and takes the lock to
 * load banks and play. A stopped song is either removed from the driver or moved from `current_`
 * to `kept_`. `keepOnStop_` steers both halves of this: a stop of a playing song uses it up, and
 * if it is set when files are read, a kept song is resumed.
 */
#include "sound/music/FieldSongPlayer.h"

#include "disc/files/GameDirectories.h"
#include "sound/ResidentSounds.h"
#include "sound/SoundCore.h"

namespace corvath {

namespace {

constexpr s32 kForcedSong = 14;
constexpr s32 kFullVolume = 127;
constexpr s32 kResumeTicks = 240;

Failure noSuchSong(s32 song)
{
    return failure("the field has no song ", song);
}

} // namespace

/// Each is there only when the start needs it.
struct FieldSongPlayer::SongFiles {
    // An empty `sequence` tells `startSong` to resume the kept song instead of playing a new one.
    std::optional<InstrumentBank> bank;
    std::optional<InstrumentBank> sharedBank;
    std::optional<SongSequence> sequence;
};

FieldSongPlayer::FieldSongPlayer(SoundCore& core, ResidentSounds& resident, const DiscImage& disc,
                                 const DiscFileIndex& index, std::vector<FieldSong> songTable)
    : core_(core), resident_(resident), disc_(disc), index_(index), songTable_(std::move(songTable))
{
}

// The flag is cleared first so that the stop removes the song rather than keeping it; then an
// older kept song goes as well.
FieldSongPlayer::~FieldSongPlayer()
{
    const SoundDriverLock lock = lockSoundDriver(core_);
    keepOnStop_ = false;
    stopCurrentSong(*lock.driver);
    dropKeptSong(*lock.driver);
}

bool FieldSongPlayer::requestSong(s32 song)
{
    if (song != kNoSong && !hasSong(song))
        return false;
    // Asking again for the requested song changes nothing, so it neither restarts nor interrupts
    // it.
    if (song != requestedSong_) {
        stop();
        requestedSong_ = song;
        startPending_ = song != kNoSong;
    }
    return true;
}

void FieldSongPlayer::changeSong(s32 song)
{
    const SoundDriverLock lock = lockSoundDriver(core_);
    dropKeptSong(*lock.driver);
    if (song != requestedSong_) {
        stopCurrentSong(*lock.driver);
        // Set even for `kNoSong`; the start then clears it and plays nothing.
        startPending_ = true;
    }
    requestedSong_ = song;
}

void FieldSongPlayer::enterField(bool forceSong14)
{
    startPending_ = false;
    const SoundDriverLock lock = lockSoundDriver(core_);
    if (forceSong14)
        requestedSong_ = kForcedSong;
    if (forceSong14 || currentSong_ == requestedSong_)
        dropKeptSong(*lock.driver);
    if (currentSong_ == requestedSong_)
        return;
    stopCurrentSong(*lock.driver);
    startPending_ = requestedSong_ != kNoSong;
    // Set after the stop, which would otherwise have cleared it. No song is playing now, so the
    // stop at the head of `startSong` leaves the flag alone and the kept song is resumed.
    if (kept_.player)
        keepOnStop_ = true;
}

Result<bool> FieldSongPlayer::startRequested()
{
    return startPending_ ? startSong(requestedSong_) : false;
}

Result<bool> FieldSongPlayer::requestSongWithSilence(s32 song, bool silent)
{
    // Must come before the request, because it compares the song with `requestedSong_`, which the
    // request overwrites.
    setSilentStart(song, silent);
    if (!requestSong(song))
        return noSuchSong(song);
    return startRequested();
}

Result<bool> FieldSongPlayer::switchToSong(s32 song)
{
    if (song == currentSong_)
        return false;
    // The stop inside `startSong` uses this up by moving the song to `kept_`. The flag is then
    // clear again, so the new song's sequence is read.
    if (currentSong_ != kNotPlaying)
        keepOnStop_ = true;
    return restartSong(song);
}

Result<bool> FieldSongPlayer::restartSong(s32 song)
{
    requestedSong_ = song;
    return startSong(song);
}

void FieldSongPlayer::setSilentStart(s32 song, bool silent)
{
    // Without the fix, asking for the song that already plays leaves the flag to whichever song starts next.
    if (!silentStartOnlyForItsSong || song != requestedSong_ || startPending_)
        silentStart_ = silent;
}

void FieldSongPlayer::stop()
{
    stopCurrentSong(*lockSoundDriver(core_).driver);
}

Result<bool> FieldSongPlayer::restoreSharedBank()
{
    if (!sharedBankOut_)
        return false;
    // The song is stopped first because it may be using the shared bank's room. If the read then
    // fails, `sharedBankOut_` stays true and a later call can try again.
    stop();
    CORVATH_TRY(bank, readSongBank(disc_, index_, kSongDirectory, kSharedBankFile));
    resident_.banks[ResidentSounds::kSharedBank] = lockSoundDriver(core_)->loadBank(bank);
    sharedBankOut_ = false;
    return true;
}

Result<bool> FieldSongPlayer::startSong(s32 song)
{
    stop();
    // Cleared before anything can fail, so a failed start is not repeated by `startRequested`. The
    // old song has stopped by then in any case.
    startPending_ = false;
    if (song == kNoSong)
        return false;
    if (!hasSong(song))
        return noSuchSong(song);
    CORVATH_TRY(files, readSongFiles(song));

    const SoundDriverLock lock = lockSoundDriver(core_);
    loadBanks(*lock.driver, songTable_[song], files);
    if (files.sequence)
        playNewSong(*lock.driver, std::move(*files.sequence));
    else
        resumeKeptSong(*lock.driver);
    currentSong_ = song;
    silentStart_ = false;
    // True even if the driver gave no player, since the next stop unloads the song's bank only
    // while this is set.
    playing_ = true;
    return true;
}

Result<FieldSongPlayer::SongFiles> FieldSongPlayer::readSongFiles(s32 song) const
{
    const FieldSong& entry = songTable_[song];
    SongFiles files;
    if (entry.bank != FieldSong::kNoBank)
        CORVATH_ASSIGN(files.bank, readSongBank(disc_, index_, kSongDirectory, songBankFile(entry.bank)));
    if (entry.sharedBank == SharedBankUse::NeedsIt && sharedBankOut_)
        CORVATH_ASSIGN(files.sharedBank, readSongBank(disc_, index_, kSongDirectory, kSharedBankFile));
    if (!keepOnStop_ || !kept_.player)
        CORVATH_ASSIGN(files.sequence, readSongSequence(disc_, index_, kSongDirectory, songSequenceFile(song)));
    return files;
}

void FieldSongPlayer::loadBanks(SoundDriver& driver, const FieldSong& entry, const SongFiles& files)
{
    BankSlot*& shared = resident_.banks[ResidentSounds::kSharedBank];
    // The shared bank goes first so that its room is free when the song's own bank is loaded. Its
    // slot is set to null, which leaves no pointer to an unloaded bank in the resident table.
    if (entry.sharedBank == SharedBankUse::NeedsItsRoom && !sharedBankOut_) {
        if (shared)
            driver.unloadBank(*std::exchange(shared, nullptr));
        sharedBankOut_ = true;
    }
    if (files.bank) {
        if (bankHook)
            bankHook(driver);
        songBank_ = driver.loadBankOnce(*files.bank);
    }
    if (files.sharedBank) {
        shared = driver.loadBank(*files.sharedBank);
        sharedBankOut_ = false;
    }
}

void FieldSongPlayer::resumeKeptSong(SoundDriver& driver)
{
    // Taking the song out of `kept_` leaves it with one owner. With the flag cleared, an ordinary
    // stop will remove it.
    current_ = std::exchange(kept_, {});
    keepOnStop_ = false;
    driver.resumeSong(*current_.player, kFullVolume, kResumeTicks);
}

void FieldSongPlayer::playNewSong(SoundDriver& driver, SongSequence sequence)
{
    // The sequence is put on the heap before the driver is given a reference, so its address stays
    // the same when `current_` and `kept_` change places.
    current_.sequence = std::make_unique<SongSequence>(std::move(sequence));
    current_.player = driver.addSong(*current_.sequence);
    if (!current_.player)
        return;
    driver.playSong(*current_.player, silentStart_ ? 0 : kFullVolume, 0);
    if (silentStart_)
        driver.setSongVolume(*current_.player, 0, 0);
}

void FieldSongPlayer::stopCurrentSong(SoundDriver& driver)
{
    if (playing_) {
        if (current_.player) {
            driver.stopSong(*current_.player);
            if (keepOnStop_) {
                // At most one song is kept, so an older one is removed from the driver before the
                // swap.
                dropKeptSong(driver);
                std::swap(kept_, current_);
            } else {
                driver.removeSong(*current_.player);
            }
        }
        current_ = {};
        keepOnStop_ = false;
        // The bank goes even when the song is kept. The start that resumes it reads and loads a
        // bank again from the requested song's table entry.
        if (songBank_)
            driver.unloadBank(*std::exchange(songBank_, nullptr));
    }
    currentSong_ = kNotPlaying;
    playing_ = false;
}

void FieldSongPlayer::dropKeptSong(SoundDriver& driver)
{
    if (!kept_.player)
        return;
    // The player leaves the driver before the assignment below frees its sequence.
    driver.stopSong(*kept_.player);
    driver.removeSong(*kept_.player);
    kept_ = {};
}

} // namespace corvath
