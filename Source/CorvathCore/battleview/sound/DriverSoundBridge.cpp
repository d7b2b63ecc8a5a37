/*
 * Passes the battle's sound requests on to the sound driver and owns the parsed effect sets that
 * the driver refers to. New sets and banks arrive as raw bytes, are parsed before the lock is
 * taken, and are then offered to the driver. A failed parse or a lack of room goes through
 * keepFault, while requests about something absent mostly do nothing. The song bank's pointer
 * belongs to the caller and is changed in place; the second bank's pointer is kept here.
 */
#include "battleview/sound/DriverSoundBridge.h"

#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "sound/driver/EffectFile.h"
#include "sound/driver/InstrumentBank.h"
#include "sound/music/FieldSongPlayer.h"

#include <algorithm>
#include <utility>

namespace corvath {

namespace {

EffectReference reference(u32 effect)
{
    return static_cast<EffectReference>(effect);
}

} // namespace

// songBank is held by reference, so the caller's pointer variable must outlive the bridge.
DriverSoundBridge::DriverSoundBridge(SoundCore& core, BankSlot*& songBank, SongPlayer* battleSong)
    : core_(core), songBank_(songBank), battleSong_(battleSong)
{
}

DriverSoundBridge::~DriverSoundBridge()
{
    // The driver was given references to these files, so it must let go of them before effectSets_
    // frees them.
    for (const RegisteredSet& set : effectSets_)
        lockSoundDriver(core_)->removeEffectFile(*set.file);
}

void DriverSoundBridge::playEffect(u32 effect)
{
    lockSoundDriver(core_)->playEffect(reference(effect));
}

void DriverSoundBridge::playEffectOnLastSlot(u32 effect)
{
    lockSoundDriver(core_)->playEffectOnLastSlot(reference(effect));
}

void DriverSoundBridge::stopEffect(u32 effect)
{
    lockSoundDriver(core_)->stopEffect(reference(effect));
}

void DriverSoundBridge::playEffectInSlot(u32 first, u32 second)
{
    lockSoundDriver(core_)->playEffectInSlot(static_cast<s32>(first), reference(second));
}

void DriverSoundBridge::playEffectWith(u32 effect, s32 volume, s32 pan)
{
    lockSoundDriver(core_)->playEffectWith(reference(effect), volume, pan);
}

bool DriverSoundBridge::isEffectPlaying(u32 effect)
{
    return lockSoundDriver(core_)->effectVoiceMask(reference(effect)) != 0;
}

void DriverSoundBridge::setEffectVolume(u32 effect, s32 volume)
{
    lockSoundDriver(core_)->setEffectVolume(reference(effect), volume);
}

void DriverSoundBridge::fadeEffectVolume(u32 effect, s32 volume, s32 ticks)
{
    lockSoundDriver(core_)->fadeEffectVolume(reference(effect), volume, ticks);
}

s32 DriverSoundBridge::setSongVolume(s32 volume, s32 ticks)
{
    if (battleSong_)
        lockSoundDriver(core_)->setSongVolume(*battleSong_, volume, ticks);
    // The answer is 0 with or without a song.
    return 0;
}

void DriverSoundBridge::addEffectSet(const u8* bytes, u32 size)
{
    Result<EffectFile> parsed = parseSeds(Bytes(bytes, bytes + size));
    if (parsed.failed()) {
        keepFault(parsed.error());
        return;
    }
    // On the heap the file keeps its address when effectSets_ grows, which the driver's reference
    // depends on.
    auto file = std::make_unique<EffectFile>(std::move(parsed).value());
    const u16 id = file->id();
    bool taken = false;
    {
        SoundDriverLock driver = lockSoundDriver(core_);
        if (driver->addEffectFile(*file)) {
            effectSets_.push_back({bytes, std::move(file)});
            return;
        }
        // Asked under the same lock as the refused add, so no other thread can change the answer
        // in between. An id already registered is passed over silently; only a refusal for another
        // reason becomes a fault.
        taken = driver->findEffectFile(id) != nullptr;
    }
    if (!taken)
        keepFault("the sound driver has no room for the battle's effect set " + std::to_string(id));
}

void DriverSoundBridge::removeEffectSet(const u8* bytes)
{
    const auto found = std::ranges::find(effectSets_, bytes, &RegisteredSet::key);
    if (found == effectSets_.end())
        return;
    // The driver must drop the file first, because erase destroys it.
    lockSoundDriver(core_)->removeEffectFile(*found->file);
    effectSets_.erase(found);
}

void DriverSoundBridge::stopAllEffects()
{
    lockSoundDriver(core_)->stopAllEffects();
}

void DriverSoundBridge::stopEffectsOfSet(const u8* bytes, u32 size)
{
    // The id takes bytes 20 and 21. For anything shorter effectSetIdOf answers 0, which could
    // match a real set numbered 0.
    if (size < 22)
        return;
    const u16 id = effectSetIdOf(ByteSpan(bytes, size));
    // One lock covers lookup and stop, so the file found cannot be removed between them.
    SoundDriverLock driver = lockSoundDriver(core_);
    if (const EffectFile* file = driver->findEffectFile(id))
        driver->stopEffectsOfFile(*file);
}

bool DriverSoundBridge::hasEffectSet(u16 id)
{
    return lockSoundDriver(core_)->findEffectFile(id) != nullptr;
}

void DriverSoundBridge::releaseSongBank()
{
    // The exchange nulls the caller's pointer too, so a second release does nothing.
    if (songBank_)
        lockSoundDriver(core_)->unloadBank(*std::exchange(songBank_, nullptr));
}

void DriverSoundBridge::releaseSecondBank()
{
    if (secondBank_)
        lockSoundDriver(core_)->unloadBank(*std::exchange(secondBank_, nullptr));
}

void DriverSoundBridge::loadSecondBank(const u8* bytes, u32 size)
{
    // Overwrites the pointer without unloading what it named, so releaseSecondBank belongs before
    // a new load. A failed load leaves null.
    secondBank_ = loadBank(bytes, size, 0);
}

void DriverSoundBridge::loadSecondBankAtOwnAddress(const u8* bytes, u32 size)
{
    secondBank_ = loadBank(bytes, size, 1);
}

void DriverSoundBridge::loadSongBank(const u8* bytes, u32 size)
{
    songBank_ = loadBank(bytes, size, 0);
}

bool DriverSoundBridge::hasBank(u16 id)
{
    return lockSoundDriver(core_)->findBank(id) != nullptr;
}

void DriverSoundBridge::pause()
{
    lockSoundDriver(core_)->pause();
}

void DriverSoundBridge::resume()
{
    lockSoundDriver(core_)->resume();
}

std::optional<std::string> DriverSoundBridge::takeFault()
{
    // Emptying fault_ makes room for the next failure to be kept.
    return std::exchange(fault_, std::nullopt);
}

BankSlot* DriverSoundBridge::loadBank(const u8* bytes, u32 size, s32 mode)
{
    const Result<InstrumentBank> bank = parseInstrumentBank(ByteSpan(bytes, size));
    if (bank.failed()) {
        keepFault(bank.error());
        return nullptr;
    }
    BankSlot* slot = nullptr;
    {
        // The braces release the lock before any fault message is built.
        SoundDriverLock driver = lockSoundDriver(core_);
        slot = mode == 0 ? driver->loadBank(*bank) : driver->loadBankFlagged(*bank);
    }
    if (!slot)
        keepFault("the battle's sound bank " + std::to_string(bank->id) + " finds no room in sound memory");
    return slot;
}

void DriverSoundBridge::keepFault(std::string sentence)
{
    if (!fault_)
        fault_ = std::move(sentence);
}

std::unique_ptr<DriverSoundBridge> makeDriverSoundBridge(GameSound& sound, bool fromWorldMap, SongPlayer* worldMapSong)
{
    FieldSongPlayer& player = *sound.songPlayer();
    SongPlayer* const fieldSong = player.playing() ? player.current() : nullptr;
    // songBank() hands over the player's own pointer, so releasing or loading the song bank
    // through the bridge changes what the player sees.
    return std::make_unique<DriverSoundBridge>(*sound.core(), player.songBank(),
                                               fromWorldMap ? worldMapSong : fieldSong);
}

} // namespace corvath
