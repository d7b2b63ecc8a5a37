// Plays the field's one song at a time, by its number: reads its bank and sequence, makes room in sound RAM, and
// keeps an interrupted song in the driver so that it can go on where it was. Game thread only; the disc is read
// outside the driver's lock.
#pragma once

#include "sound/music/FieldSongTable.h"

#include <functional>
#include <memory>

namespace corvath {

class SoundCore;
class SoundDriver;
struct BankSlot;
struct ResidentSounds;
struct SongPlayer;
struct SongSequence;

/// Where an operation gives a `Result<bool>`, the value says whether it started or loaded anything.
class FieldSongPlayer {
public:
    static constexpr s32 kNoSong = 255;

    FieldSongPlayer(SoundCore& core, ResidentSounds& resident, const DiscImage& disc, const DiscFileIndex& index,
                    std::vector<FieldSong> songTable);
    ~FieldSongPlayer();

    // These only leave the song waiting for `startRequested`.
    /// False for a number that the table lacks.
    bool requestSong(s32 song);
    /// Also forgets a kept song. The number is not checked until the start.
    void changeSong(s32 song);
    /// A kept song is resumed by the next start, unless the requested song is playing already.
    void enterField(bool forceSong14);
    Result<bool> startRequested();

    // These start it at once.
    Result<bool> requestSongWithSilence(s32 song, bool silent);
    /// Keeps the song that it interrupts.
    Result<bool> switchToSong(s32 song);
    Result<bool> restartSong(s32 song);

    /// Whether the next start is at volume 0.
    void setSilentStart(s32 song, bool silent);
    void setRequestedSong(s32 song) { requestedSong_ = song; }
    void stop();

    /// Loads the shared resident bank again if a song has pushed it out, and stops that song.
    Result<bool> restoreSharedBank();

    s32 requestedSong() const { return requestedSong_; }
    bool startPending() const { return startPending_; }
    bool playing() const { return playing_; }
    s32 songCount() const { return static_cast<s32>(songTable_.size()); }

    /// The driver's player of the song, to be used under its lock. Null when none plays.
    SongPlayer* current() const { return current_.player; }

    /// The playing song's own bank, which another program may release and replace while the song plays on.
    BankSlot*& songBank() { return songBank_; }

    bool silentStartOnlyForItsSong = true;

    /// Called under the lock before a song's bank is loaded, so that another program's bank can make room.
    std::function<void(SoundDriver&)> bankHook;

private:
    static constexpr s32 kNotPlaying = -1;

    struct HeldSong {
        SongPlayer* player = nullptr;
        std::unique_ptr<SongSequence> sequence;
    };
    struct SongFiles;

    bool hasSong(s32 song) const { return song >= 0 && song < songCount(); }
    Result<bool> startSong(s32 song);
    Result<SongFiles> readSongFiles(s32 song) const;

    // Under the lock.
    void loadBanks(SoundDriver& driver, const FieldSong& entry, const SongFiles& files);
    void resumeKeptSong(SoundDriver& driver);
    void playNewSong(SoundDriver& driver, SongSequence sequence);
    void stopCurrentSong(SoundDriver& driver);
    void dropKeptSong(SoundDriver& driver);

    SoundCore& core_;
    ResidentSounds& resident_;
    const DiscImage& disc_;
    const DiscFileIndex& index_;
    std::vector<FieldSong> songTable_;

    s32 requestedSong_ = kNoSong;
    s32 currentSong_ = kNotPlaying;
    bool startPending_ = false;
    bool playing_ = false;
    bool silentStart_ = false;
    bool sharedBankOut_ = false;

    /// The next stop keeps the song, and the next start resumes a kept one.
    bool keepOnStop_ = false;
    HeldSong current_;
    HeldSong kept_;
    BankSlot* songBank_ = nullptr;
};

} // namespace corvath
