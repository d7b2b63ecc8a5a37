// The sound of one running game, made from the player's disc: the sound core, the resident banks and effects, and
// the objects through which the programs play. The disc must outlive it.
#pragma once

#include "disc/files/DiscFileIndex.h"
#include "sound/ResidentSounds.h"
#include "sound/SoundServices.h"
#include "sound/WorldMapSoundFactory.h"

namespace corvath {

struct SoundDriverFixes;
struct SoundVolumes;
enum class SoundOutput : u8;
class GameSound;

/// Without `worldMap` the game has no world map sound, which its callers take for silence.
Result<std::unique_ptr<GameSound>> startGameSound(const DiscImage& disc,
                                                  const WorldMapSoundFactory* worldMap = nullptr);

class GameSound {
public:
    ~GameSound();

    /// Shared with the audio device, which may render from it until it lets go.
    const std::shared_ptr<SoundCore>& core() const { return core_; }

    /// The program that plays from the effect file registers it with the driver.
    const ResidentSounds& residentEffects() const { return resident_; }
    FieldSongPlayer* songPlayer() const { return songPlayer_.get(); }
    FieldMusicService* fieldMusic() const { return fieldMusic_.get(); }
    GameSoundService* gameSoundService() const { return gameSoundService_.get(); }
    /// None when the game's sound was started without the world map's factory.
    WorldMapSound* worldMapSound() const { return worldMapSound_.get(); }

    void applySoundSettings(SoundOutput output, const SoundVolumes& volumes, const SoundDriverFixes& fixes,
                            bool silentStartOnlyForItsSong);

private:
    friend Result<std::unique_ptr<GameSound>> startGameSound(const DiscImage& disc,
                                                             const WorldMapSoundFactory* worldMap);
    GameSound(std::shared_ptr<SoundCore> core, DiscFileIndex fileIndex, ResidentSounds resident);

    std::shared_ptr<SoundCore> core_;
    DiscFileIndex fileIndex_;
    ResidentSounds resident_;
    std::unique_ptr<FieldSongPlayer> songPlayer_;
    std::unique_ptr<FieldMusicService> fieldMusic_;
    std::unique_ptr<GameSoundService> gameSoundService_;
    OwnedWorldMapSound worldMapSound_;
};

} // namespace corvath
