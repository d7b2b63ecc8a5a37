/*
 * Forwards each request to the shared driver through a temporary lock that ends with its
 * statement, so two calls in a row are not one atomic step.
 */
#include "arena/sound/SkirrowSound.h"

#include "sound/SoundCore.h"

namespace corvath {

SkirrowSound::SkirrowSound(SoundCore& core, const EffectFile& effects, SongPlayer* song)
    : core_(core), effects_(effects), song_(song)
{
    // The result is kept so that the destructor removes only a file that was accepted. The core
    // and the effect file are held by reference and must outlive this object.
    registered_ = lockSoundDriver(core_)->addEffectFile(effects_);
}

SkirrowSound::~SkirrowSound()
{
    if (registered_)
        lockSoundDriver(core_)->removeEffectFile(effects_);
}

void SkirrowSound::playEffectInSlot(s32 slot, u32 effect, s32 volume, s32 pan)
{
    // The arena carries effect references as plain numbers, which become the driver's type only
    // here.
    lockSoundDriver(core_)->playEffectInSlotWith(slot, static_cast<EffectReference>(effect), volume, pan);
}

void SkirrowSound::setSlotPan(s32 slot, s32 pan)
{
    lockSoundDriver(core_)->setSlotPan(slot, pan);
}

void SkirrowSound::setSlotVolume(s32 slot, s32 volume)
{
    lockSoundDriver(core_)->setSlotVolume(slot, volume);
}

void SkirrowSound::stopSlot(s32 slot)
{
    lockSoundDriver(core_)->stopEffectSlot(slot);
}

void SkirrowSound::stopAllEffects()
{
    lockSoundDriver(core_)->stopAllEffects();
}

void SkirrowSound::stopSong()
{
    if (song_ != nullptr)
        lockSoundDriver(core_)->stopSong(*song_);
}

void SkirrowSound::setSongTempo(s32 scale)
{
    if (song_ != nullptr)
        lockSoundDriver(core_)->setSongTempoScale(*song_, scale, 0);
}

u32 SkirrowSound::effectVoiceMask(u32 effect)
{
    return lockSoundDriver(core_)->effectVoiceMask(static_cast<EffectReference>(effect));
}

} // namespace corvath
