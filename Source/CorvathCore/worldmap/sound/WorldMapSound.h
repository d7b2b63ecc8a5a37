// The world map's music and sound effects. It owns nothing of the driver: it reads a scene group's sound files from
// the disc, hands them to the sound driver and keeps the driver's handles, so that the program, its tasks and its
// cutscenes change the song or play an effect with one call each. Every driver call is made under the driver's lock;
// no disc is read under it. A missing object means no sound, and callers skip every call.
#pragma once

#include "base/Result.h"
#include "sound/WorldMapSoundFactory.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace corvath {

class FieldSongPlayer;
class SoundCore;
class SoundDriver;
struct BankSlot;
struct DiscFileIndex;
struct DiscImage;
struct EffectFile;
struct InstrumentBank;
struct SongPlayer;
struct SongSequence;

/// A scene group G keeps its bank in file G + 4, its songs in G + 5, G + 7 and G + 8, and its effects in G + 6.
class WorldMapSound {
public:
    WorldMapSound(SoundCore& core, FieldSongPlayer* fieldSongs, const DiscImage& disc, const DiscFileIndex& index);
    virtual ~WorldMapSound();
    WorldMapSound(const WorldMapSound&) = delete;
    WorldMapSound& operator=(const WorldMapSound&) = delete;

    /// Another group empties the cache; nothing leaves the driver.
    virtual void setSceneGroup(s32 group);
    virtual void stopFieldSong();
    virtual void loadInstruments();
    virtual void loadEffects();
    virtual void dropEffects();
    /// Song 0, 1 or 2 becomes the current song, not yet playing.
    virtual void loadSong(s32 song);
    virtual void startSong(s32 level, s32 ticks);
    virtual void resumeSong(s32 level, s32 ticks);
    virtual void setSongVolume(s32 level, s32 ticks);
    virtual void dropSong();
    virtual void stopAllSongs();
    virtual void setSongAside();
    virtual void takeBackSongSetAside();
    virtual void playEffect(s32 effect);
    virtual void playEffectOnSecondLastSlot(s32 effect);
    virtual void stopAllEffects();
    virtual void setEffectVolume(s32 effect, s32 level);
    virtual void fadeEffectVolume(s32 effect, s32 level, s32 ticks);
    virtual void pause();
    virtual void resume();

    /// The first fault not yet taken, which is then cleared.
    Outcome takeFault();

    /// For the field song player's hook, inside its locked section: takes no lock.
    void releaseInstruments(SoundDriver& driver);

    s32 sceneGroup() const { return group_; }
    /// The Battle program keeps it as its song when a battle starts from the world map.
    SongPlayer* currentSong() const { return current_.player; }
    SongPlayer* songSetAside() const { return setAside_.player; }
    bool hasLoadedBank() const { return bank_ != nullptr; }
    bool hasRegisteredEffects() const { return registeredEffects_ != nullptr; }

private:
    struct HeldSong {
        SongPlayer* player = nullptr;
        std::shared_ptr<const SongSequence> file;
    };

    template <typename File>
    const std::shared_ptr<const File>* fetch(std::shared_ptr<const File>& entry, s32 offset);
    void record(std::string sentence);
    void removeSong(HeldSong& song);
    s32 effectRef(s32 effect) const;

    SoundCore& core_;
    FieldSongPlayer* fieldSongs_;
    const DiscImage& disc_;
    const DiscFileIndex& index_;
    s32 group_ = -1;
    std::shared_ptr<const InstrumentBank> bankFile_;
    std::shared_ptr<const EffectFile> effectFile_;
    std::array<std::shared_ptr<const SongSequence>, 3> songFiles_;
    BankSlot* bank_ = nullptr;
    std::shared_ptr<const EffectFile> registeredEffects_;
    HeldSong current_;
    HeldSong setAside_;
    std::optional<std::string> fault_;
};

/// What the game's sound makes this object with.
const WorldMapSoundFactory& worldMapSoundFactory();

} // namespace corvath
