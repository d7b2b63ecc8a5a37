/*
 * Reads a scene group's instrument bank, effect list and songs from the disc when asked, caches
 * them as shared files and hands them to the sound driver. setSceneGroup has to come first,
 * because every load adds a fixed offset to the group to find its file. loadSong fills the current
 * song, which the start, resume and volume calls act on, and one more song can be held aside. A
 * file that can't be read leaves a sentence for takeFault, while a play or volume call with
 * nothing loaded does nothing.
 */
#include "worldmap/sound/WorldMapSound.h"

#include "sound/SoundCore.h"
#include "sound/SoundFiles.h"
#include "sound/driver/SoundDriver.h"
#include "sound/music/FieldSongPlayer.h"
#include "worldmap/scene/WorldMapScene.h"

namespace corvath {

namespace {

constexpr s32 kBankFile = 4;
constexpr s32 kEffectFile = 6;
// Indexed by loadSong's song number: for group 33, song 1 is file 33 + 7 = 40.
constexpr std::array<s32, 3> kSongFiles{5, 7, 8};

// The unnamed last parameter is there for overload choice alone. The three readers differ
// otherwise just in their return type, which can't select one, so fetch passes a null pointer of
// the file type it wants.
Result<InstrumentBank> readFile(const DiscImage& disc, const DiscFileIndex& index, s32 file, const InstrumentBank*)
{
    return readSongBank(disc, index, kWorldMapDirectory, file);
}

Result<EffectFile> readFile(const DiscImage& disc, const DiscFileIndex& index, s32 file, const EffectFile*)
{
    return readEffectFile(disc, index, kWorldMapDirectory, file);
}

Result<SongSequence> readFile(const DiscImage& disc, const DiscFileIndex& index, s32 file, const SongSequence*)
{
    return readSongSequence(disc, index, kWorldMapDirectory, file);
}

// create hands out a bare pointer, so whoever holds the object has to end it through destroy.
constexpr WorldMapSoundFactory kFactory{
    .create = [](SoundCore& core, FieldSongPlayer& fieldSongs, const DiscImage& disc,
                 const DiscFileIndex& index) { return new WorldMapSound(core, &fieldSongs, disc, index); },
    .destroy = [](WorldMapSound* sound) { delete sound; },
    .releaseInstruments = [](WorldMapSound& sound, SoundDriver& driver) { sound.releaseInstruments(driver); },
};

} // namespace

WorldMapSound::WorldMapSound(SoundCore& core, FieldSongPlayer* fieldSongs, const DiscImage& disc,
                             const DiscFileIndex& index)
    : core_(core), fieldSongs_(fieldSongs), disc_(disc), index_(index)
{
}

// The bank stays in the driver, which the game's sound tears down after this.
WorldMapSound::~WorldMapSound()
{
    // Songs and effects leave the driver here, before the members that keep their files alive are
    // destroyed.
    removeSong(current_);
    removeSong(setAside_);
    dropEffects();
}

void WorldMapSound::record(std::string sentence)
{
    // While one sentence waits, later ones are dropped: two failed loads in a row report the
    // first.
    if (!fault_)
        fault_ = std::move(sentence);
}

Outcome WorldMapSound::takeFault()
{
    if (!fault_)
        return {};
    // The failure is built from the text before the reset destroys it.
    Outcome taken = failure(*fault_);
    fault_.reset();
    return taken;
}

// Returns the address of the cache entry, so null can mean failure and the caller copies the
// pointer when it wants a share of its own. The entry is filled on success only; after a failed
// read the next load tries the disc again. Callers run this before they take the driver's lock.
template <typename File>
const std::shared_ptr<const File>* WorldMapSound::fetch(std::shared_ptr<const File>& entry, s32 offset)
{
    if (entry)
        return &entry;
    if (group_ < 0) {
        record("the world map asked for its sound before naming its scene group");
        return nullptr;
    }
    Result<File> file = readFile(disc_, index_, group_ + offset, static_cast<const File*>(nullptr));
    if (file.failed()) {
        record(file.error());
        return nullptr;
    }
    entry = std::make_shared<const File>(std::move(file).value());
    return &entry;
}

void WorldMapSound::setSceneGroup(s32 group)
{
    // Naming the same group again keeps the cache, so the next loads need no disc.
    if (group == group_)
        return;
    group_ = group;
    // This gives up the cache's shares only. registeredEffects_ and the two held songs have shares
    // of their own, so what they registered from the old group keeps its file.
    bankFile_.reset();
    effectFile_.reset();
    songFiles_ = {};
}

void WorldMapSound::stopFieldSong()
{
    if (fieldSongs_)
        fieldSongs_->stop();
}

void WorldMapSound::loadInstruments()
{
    const auto* bank = fetch(bankFile_, kBankFile);
    if (!bank)
        return;
    SoundDriverLock lock = lockSoundDriver(core_);
    // The old bank goes first, so its room is free for the new one. If the new one still doesn't
    // fit, bank_ ends null and neither is loaded.
    if (bank_)
        lock->unloadBank(*bank_);
    bank_ = lock->loadBank(**bank);
    if (!bank_)
        record(concat("the world map's instruments (file ", group_ + kBankFile, ") find no room in sound memory"));
}

void WorldMapSound::loadEffects()
{
    const auto* effects = fetch(effectFile_, kEffectFile);
    if (!effects)
        return;
    // Needed even when the same list is loaded again, since its own id would still be in the
    // driver and refuse it. It resets registeredEffects_, not the cache entry that `effects`
    // points to.
    dropEffects();
    // A full list, or one that holds the same id, refuses it without a fault: the effects then play nothing.
    if (lockSoundDriver(core_)->addEffectFile(**effects))
        registeredEffects_ = *effects;
}

void WorldMapSound::dropEffects()
{
    if (!registeredEffects_)
        return;
    lockSoundDriver(core_)->removeEffectFile(*registeredEffects_);
    registeredEffects_.reset();
}

void WorldMapSound::loadSong(s32 song)
{
    const auto* file = fetch(songFiles_[song], kSongFiles[song]);
    if (!file)
        return;
    // A failed read has returned by now and left the earlier song in place. From here that song is
    // gone, even if the driver then has no room for the new one.
    removeSong(current_);
    current_.player = lockSoundDriver(core_)->addSong(**file);
    if (current_.player) {
        current_.file = *file;
        return;
    }
    record(concat("the world map's song (file ", group_ + kSongFiles[song], ") finds no room in the sound driver"));
}

void WorldMapSound::removeSong(HeldSong& song)
{
    // The lock ends with this statement, and the file's share is given up only after it, once the
    // driver has let the song go. An empty holder passes through, so callers needn't test for one.
    if (song.player)
        lockSoundDriver(core_)->removeSong(*song.player);
    song = HeldSong{};
}

void WorldMapSound::startSong(s32 level, s32 ticks)
{
    if (current_.player)
        lockSoundDriver(core_)->playSong(*current_.player, level, ticks);
}

void WorldMapSound::resumeSong(s32 level, s32 ticks)
{
    if (current_.player)
        lockSoundDriver(core_)->resumeSong(*current_.player, level, ticks);
}

void WorldMapSound::setSongVolume(s32 level, s32 ticks)
{
    if (current_.player)
        lockSoundDriver(core_)->setSongVolume(*current_.player, level, ticks);
}

void WorldMapSound::dropSong()
{
    removeSong(current_);
}

void WorldMapSound::stopAllSongs()
{
    lockSoundDriver(core_)->stopAllSongs();
}

void WorldMapSound::setSongAside()
{
    // There is one place for a song set aside, and its earlier holder is removed. A second call
    // with no loadSong between them therefore removes the song just set aside and leaves both
    // places empty.
    removeSong(setAside_);
    setAside_ = std::exchange(current_, HeldSong{});
}

void WorldMapSound::takeBackSongSetAside()
{
    // The current song has to leave the driver before its handle is overwritten. With nothing set
    // aside, no song is current afterwards.
    removeSong(current_);
    current_ = std::exchange(setAside_, HeldSong{});
}

s32 WorldMapSound::effectRef(s32 effect) const
{
    // Reads the registered list without a test, so each caller checks registeredEffects_ first.
    return effectReference(registeredEffects_->id(), static_cast<u16>(effect));
}

void WorldMapSound::playEffect(s32 effect)
{
    if (registeredEffects_)
        lockSoundDriver(core_)->playEffect(effectRef(effect));
}

void WorldMapSound::playEffectOnSecondLastSlot(s32 effect)
{
    if (registeredEffects_)
        lockSoundDriver(core_)->playEffectOnPair12(effectRef(effect));
}

void WorldMapSound::stopAllEffects()
{
    lockSoundDriver(core_)->stopAllEffects();
}

void WorldMapSound::setEffectVolume(s32 effect, s32 level)
{
    if (registeredEffects_)
        lockSoundDriver(core_)->setEffectVolume(effectRef(effect), level);
}

void WorldMapSound::fadeEffectVolume(s32 effect, s32 level, s32 ticks)
{
    if (registeredEffects_)
        lockSoundDriver(core_)->fadeEffectVolume(effectRef(effect), level, ticks);
}

void WorldMapSound::pause()
{
    lockSoundDriver(core_)->pause();
}

void WorldMapSound::resume()
{
    lockSoundDriver(core_)->resume();
}

void WorldMapSound::releaseInstruments(SoundDriver& driver)
{
    if (!bank_)
        return;
    driver.unloadBank(*bank_);
    // Cleared so that a later loadInstruments doesn't unload the same bank twice. The cached file
    // stays, and that load can use it if the group is unchanged.
    bank_ = nullptr;
}

const WorldMapSoundFactory& worldMapSoundFactory()
{
    return kFactory;
}

} // namespace corvath
