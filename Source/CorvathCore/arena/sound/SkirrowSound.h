// The arena's only road to the sound driver. It registers the arena's effect file for as long as it lives, passes
// each request on under the driver's lock, one driver call a lock, and reaches the song that played when the arena
// started, to stop it or change its tempo. The host makes it for a visit and destroys it after the arena.
#pragma once

#include "base/Types.h"

namespace corvath {

class SoundCore;
struct EffectFile;
struct SongPlayer;

class SkirrowSound {
public:
    /// `song` is the field's song when one was playing, else null. Whether the effects found room is
    /// `effectsRegistered`.
    SkirrowSound(SoundCore& core, const EffectFile& effects, SongPlayer* song);
    virtual ~SkirrowSound();
    SkirrowSound(const SkirrowSound&) = delete;
    SkirrowSound& operator=(const SkirrowSound&) = delete;

    /// A slot names a pair of effect channels; volume and pan are bytes.
    virtual void playEffectInSlot(s32 slot, u32 effect, s32 volume, s32 pan);
    virtual void setSlotPan(s32 slot, s32 pan);
    virtual void setSlotVolume(s32 slot, s32 volume);
    virtual void stopSlot(s32 slot);
    virtual void stopAllEffects();
    /// Both do nothing without a song.
    virtual void stopSong();
    /// 256 is the song's own tempo; the change is at once.
    virtual void setSongTempo(s32 scale);
    /// A bit for each effect channel that plays the effect.
    virtual u32 effectVoiceMask(u32 effect);

    bool effectsRegistered() const { return registered_; }

private:
    SoundCore& core_;
    const EffectFile& effects_;
    SongPlayer* song_;
    bool registered_ = false;
};

} // namespace corvath
