/*
 * Builds a game's sound from the disc, each part after those it is made from, and takes it apart
 * in a set order. startGameSound identifies the disc, reads the tables, loads the resident banks
 * into a new core, then makes the song player, the services and, given a factory, the world map's
 * sound. All of them work on that one core.
 */
#include "sound/GameSound.h"

#include "disc/files/ExeImage.h"
#include "disc/identity/DiscIdentity.h"
#include "disc/image/DiscImage.h"
#include "kernel/settings/SoundSettings.h"
#include "sound/SoundCore.h"
#include "sound/music/FieldSongPlayer.h"

namespace corvath {

namespace {

OutputMode outputModeOf(SoundOutput output)
{
    switch (output) {
    case SoundOutput::Mono: return OutputMode::Mono;
    case SoundOutput::WideStereo: return OutputMode::RightInverted;
    // Stereo, and any value without a case of its own.
    default: return OutputMode::Stereo;
    }
}

} // namespace

GameSound::GameSound(std::shared_ptr<SoundCore> core, DiscFileIndex fileIndex, ResidentSounds resident)
    : core_(std::move(core)), fileIndex_(std::move(fileIndex)), resident_(std::move(resident))
{
}

GameSound::~GameSound()
{
    // The songs stop before the effects they may call on leave the driver.
    gameSoundService_.reset();
    fieldMusic_.reset();
    // The player's bankHook holds a bare pointer to the object in worldMapSound_, so the player
    // goes first.
    songPlayer_.reset();
    {
        const SoundDriverLock driver = lockSoundDriver(*core_);
        // Removes the effects only if the driver's entry for their id is this object's own;
        // another file registered under that id stays.
        if (driver->findEffectFile(resident_.effects.id()) == &resident_.effects)
            driver->removeEffectFile(resident_.effects);
    }
    // It takes the lock itself to take its songs and effects out of the driver.
    worldMapSound_.reset();
}

void GameSound::applySoundSettings(SoundOutput output, const SoundVolumes& volumes, const SoundDriverFixes& fixes,
                                   bool silentStartOnlyForItsSong)
{
    songPlayer_->silentStartOnlyForItsSong = silentStartOnlyForItsSong;
    core_->setVolumes(volumes);

    const SoundDriverLock driver = lockSoundDriver(*core_);
    driver->setFixes(fixes);
    if (const OutputMode mode = outputModeOf(output); mode != driver->outputMode())
        driver->setOutputMode(mode);
}

Result<std::unique_ptr<GameSound>> startGameSound(const DiscImage& disc, const WorldMapSoundFactory* worldMap)
{
    CORVATH_TRY(identity, identifyDisc(disc));
    if (!isUsaRelease(identity.release))
        return failure("playing requires a USA or supported undub disc");
    CORVATH_TRY(executable, loadBootExecutable(disc));
    CORVATH_TRY(fileIndex, readDiscFileIndex(executable, disc.knownDigests()));
    CORVATH_TRY(tables, loadSoundDriver(executable));
    CORVATH_TRY(songTable, readFieldSongTable(disc, fileIndex, tableReleaseOf(identity.release)));

    const auto core = std::make_shared<SoundCore>(tables);
    CORVATH_TRY(resident, loadResidentSounds(*core, disc, fileIndex));

    // The constructor is private and open to this friend, so make_unique could not call it.
    std::unique_ptr<GameSound> sound(new GameSound(core, std::move(fileIndex), std::move(resident)));
    // What is made from here on gets the members, since the locals are moved from; the members
    // keep their addresses when the unique_ptr is returned.
    sound->songPlayer_ =
        std::make_unique<FieldSongPlayer>(*core, sound->resident_, disc, sound->fileIndex_, std::move(songTable));
    sound->fieldMusic_ = makeFieldMusicService(*sound->songPlayer_, *core);
    sound->gameSoundService_ = makeGameSoundService(*core, sound->resident_, disc, sound->fileIndex_);
    // Without a factory worldMapSound_ stays null and no bankHook is set here.
    if (worldMap) {
        sound->worldMapSound_ = OwnedWorldMapSound(
            worldMap->create(*core, *sound->songPlayer_, disc, sound->fileIndex_), {worldMap->destroy});
        // The world map's bank leaves sound memory before a field song's comes in.
        sound->songPlayer_->bankHook = [worldMapSound = sound->worldMapSound_.get(),
                                        release = worldMap->releaseInstruments](SoundDriver& driver) {
            release(*worldMapSound, driver);
        };
    }
    return sound;
}

} // namespace corvath
