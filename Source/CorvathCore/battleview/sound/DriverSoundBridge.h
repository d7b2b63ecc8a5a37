// The sound bridge over the game's sound driver. Every operation takes the driver's lock for its one driver call, so
// the audio thread never sees the driver half-changed; failures wait, the first one only, for `takeFault`.
#pragma once

#include "battleview/sound/SoundBridge.h"

#include <memory>
#include <vector>

namespace corvath {

class GameSound;
class SoundCore;
struct BankSlot;
struct EffectFile;
struct SongPlayer;

class DriverSoundBridge final : public SoundBridge {
public:
    /// `songBank` is the music's bank, which the battle may release and replace; `battleSong` is the song that plays
    /// on into the battle, or null.
    DriverSoundBridge(SoundCore& core, BankSlot*& songBank, SongPlayer* battleSong);

    /// Removes every effect set still registered; the banks loaded through it stay with the driver.
    ~DriverSoundBridge() override;

    void playEffect(u32 effect) override;
    void playEffectOnLastSlot(u32 effect) override;
    void stopEffect(u32 effect) override;
    void playEffectInSlot(u32 first, u32 second) override;
    void playEffectWith(u32 effect, s32 volume, s32 pan) override;
    bool isEffectPlaying(u32 effect) override;
    void setEffectVolume(u32 effect, s32 volume) override;
    void fadeEffectVolume(u32 effect, s32 volume, s32 ticks) override;
    s32 setSongVolume(s32 volume, s32 ticks) override;
    void addEffectSet(const u8* bytes, u32 size) override;
    void removeEffectSet(const u8* bytes) override;
    void stopAllEffects() override;
    void stopEffectsOfSet(const u8* bytes, u32 size) override;
    bool hasEffectSet(u16 id) override;
    void releaseSongBank() override;
    void releaseSecondBank() override;
    void loadSecondBank(const u8* bytes, u32 size) override;
    void loadSecondBankAtOwnAddress(const u8* bytes, u32 size) override;
    void loadSongBank(const u8* bytes, u32 size) override;
    bool hasBank(u16 id) override;
    void pause() override;
    void resume() override;

    std::optional<std::string> takeFault() override;

    /// The bank in the driver, or null; mode 0 loads it plainly, any other mode flagged.
    BankSlot* loadBank(const u8* bytes, u32 size, s32 mode);

    BankSlot* secondBank() const { return secondBank_; }
    size_t effectSetCount() const { return effectSets_.size(); }

private:
    struct RegisteredSet {
        const u8* key;
        std::unique_ptr<EffectFile> file;
    };

    void keepFault(std::string sentence);

    SoundCore& core_;
    BankSlot*& songBank_;
    SongPlayer* battleSong_;
    std::vector<RegisteredSet> effectSets_;
    BankSlot* secondBank_ = nullptr;
    std::optional<std::string> fault_;
};

/// The bridge over the game's sound, with the song that plays into the battle: a battle that the world map asked for
/// carries `worldMapSong` (the world map sound's current song, or none), any other the field's song when one plays.
std::unique_ptr<DriverSoundBridge> makeDriverSoundBridge(GameSound& sound, bool fromWorldMap, SongPlayer* worldMapSong);

} // namespace corvath
