/*
 * Adapts the field's music and sound interfaces to the song player and the driver. Song choice
 * goes straight to the player, while changes to a current song and calls for effects run under the
 * driver's lock, taken anew for each call. A new extra bank comes in by two steps: readExtraBank
 * unloads the old one and keeps the file's contents, then loadHeldBank gives them to the driver.
 */
#include "sound/SoundServices.h"

#include "sound/ResidentSounds.h"
#include "sound/SoundCore.h"
#include "sound/music/FieldSongPlayer.h"

namespace corvath {

namespace {

class DriverMusicService final : public FieldMusicService {
public:
    DriverMusicService(FieldSongPlayer& player, SoundCore& core) : player_(player), core_(core) {}

    void setSilentStart(s32 song, bool silent) override { player_.setSilentStart(song, silent); }
    void changeSong(s32 song) override { player_.changeSong(song); }
    bool isStartPending() const override { return player_.startPending(); }
    bool requestSong(s32 song) override { return player_.requestSong(song); }
    void enterField(bool forceSong14) override { player_.enterField(forceSong14); }
    s32 requestedSong() const override { return player_.requestedSong(); }
    bool isPlaying() const override { return player_.playing(); }

    Outcome startRequested() override
    {
        CORVATH_CHECK(player_.startRequested());
        return {};
    }

    void setSongVolume(s32 level, s32 ticks) override { shape(&SoundDriver::setSongVolume, level, ticks); }
    void setSongTranspose(s32 by, s32 ticks) override { shape(&SoundDriver::setSongTranspose, by, ticks); }
    void setSongTempoScale(s32 scale, s32 ticks) override { shape(&SoundDriver::setSongTempoScale, scale, ticks); }
    void setSongPan(s32 pan, s32 ticks) override { shape(&SoundDriver::setSongPan, pan, ticks); }
    void setSongTrackMask(s32 mask) override { shape(&SoundDriver::setSongTrackMask, mask); }

private:
    // Does nothing when there is no current song. The temporary lock lives to the end of the whole
    // statement, so the change runs inside it.
    template <typename... Values>
    void shape(void (SoundDriver::*change)(SongPlayer&, Values...), Values... values)
    {
        if (SongPlayer* song = player_.current())
            (lockSoundDriver(core_).driver->*change)(*song, values...);
    }

    FieldSongPlayer& player_;
    SoundCore& core_;
};

class DriverSoundService final : public GameSoundService {
public:
    DriverSoundService(SoundCore& core, ResidentSounds& resident, const DiscImage& disc, const DiscFileIndex& index)
        : core_(core), extraBank_(resident.banks[ResidentSounds::kExtraBank]), disc_(disc), index_(index)
    {
    }

    void stopEffectSlot(s32 slot) override { driver()->stopEffectSlot(slot); }
    void setSlotVolume(s32 slot, s32 volume) override { driver()->setSlotVolume(slot, volume); }
    void setSlotPan(s32 slot, s32 pan) override { driver()->setSlotPan(slot, pan); }
    void fadeSlotVolume(s32 slot, s32 volume, s32 ticks) override { driver()->fadeSlotVolume(slot, volume, ticks); }
    u32 effectVoices() const override { return driver()->effectVoiceMask(kAnyEffect); }
    void pause() override { driver()->pause(); }
    void resume() override { driver()->resume(); }

    void playEffectInSlotWith(s32 slot, s32 effect, s32 volume, s32 pan) override
    {
        driver()->playEffectInSlotWith(slot, effect, volume, pan);
    }

    // The disc read runs without the driver's lock, so that rendering need not wait for it. When
    // it fails, the old bank is already gone and none is held.
    bool readExtraBank(s32 directory, s32 file) override
    {
        // The entry is emptied as its bank is unloaded, so no pointer to an unloaded bank stays in
        // it.
        if (extraBank_)
            driver()->unloadBank(*std::exchange(extraBank_, nullptr));
        // Dropped before the read, so that after a failure loadHeldBank cannot load an earlier
        // file.
        heldBank_.reset();
        if (auto bank = readSongBank(disc_, index_, directory, file); bank.ok())
            heldBank_ = std::move(*bank);
        return heldBank_.has_value();
    }

    bool loadHeldBank() override
    {
        if (!heldBank_)
            return false;
        extraBank_ = driver()->loadBank(*heldBank_, BankPlacement::Anywhere);
        // The held copy goes whether or not the driver took the bank, so a second call without a
        // new read gives false.
        heldBank_.reset();
        return extraBank_ != nullptr;
    }

private:
    // Holds the mutex until the end of the statement that calls it. Two of these in one expression
    // would lock the same mutex twice on one thread.
    SoundDriverLock driver() const { return lockSoundDriver(core_); }

    SoundCore& core_;
    // Refers to the entry in the resident banks itself, so that whoever reads that array sees the
    // swap too.
    BankSlot*& extraBank_;
    const DiscImage& disc_;
    const DiscFileIndex& index_;
    std::optional<InstrumentBank> heldBank_;
};

} // namespace

std::unique_ptr<FieldMusicService> makeFieldMusicService(FieldSongPlayer& player, SoundCore& core)
{
    return std::make_unique<DriverMusicService>(player, core);
}

std::unique_ptr<GameSoundService> makeGameSoundService(SoundCore& core, ResidentSounds& resident, const DiscImage& disc,
                                                       const DiscFileIndex& index)
{
    return std::make_unique<DriverSoundService>(core, resident, disc, index);
}

} // namespace corvath
