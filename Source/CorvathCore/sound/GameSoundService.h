// How the field plays effects in fixed slots of two channels, swaps the fourth resident bank and pauses all sound.
// Callers never hold the sound driver's lock.
#pragma once

#include "base/Types.h"

namespace corvath {

class GameSoundService {
public:
    virtual ~GameSoundService() = default;

    virtual void stopEffectSlot(s32 slot) = 0;
    virtual void playEffectInSlotWith(s32 slot, s32 effect, s32 volume, s32 pan) = 0;
    virtual void setSlotVolume(s32 slot, s32 volume) = 0;
    virtual void setSlotPan(s32 slot, s32 pan) = 0;
    virtual void fadeSlotVolume(s32 slot, s32 volume, s32 ticks) = 0;
    /// A bit for each voice that plays an effect.
    virtual u32 effectVoices() const = 0;

    /// The first unloads the fourth resident bank and reads its successor; the second loads that.
    virtual bool readExtraBank(s32 directory, s32 file) = 0;
    virtual bool loadHeldBank() = 0;

    virtual void pause() = 0;
    virtual void resume() = 0;
};

} // namespace corvath
