// The battle's only way into the game's sound driver. The stage and the objects world hold it through this
// interface; the implementation takes the driver's lock for every call and keeps the first failure for the Battle
// program to take after the frame. No operation fails here.
#pragma once

#include "base/ByteReader.h"

#include <optional>
#include <string>

namespace corvath {

/// A "seds" effect set's id: its 16-bit value at byte 20, or 0 when it is shorter than 22 bytes.
inline u16 effectSetIdOf(ByteSpan set)
{
    return set.size() >= 22 ? loadAt<u16>(set, 20) : u16{0};
}

/// A "wds " sound bank's id: its 16-bit value at byte 32, or 0 when it is shorter than 34 bytes.
inline u16 soundBankIdOf(ByteSpan bank)
{
    return bank.size() >= 34 ? loadAt<u16>(bank, 32) : u16{0};
}

class SoundBridge {
public:
    virtual ~SoundBridge() = default;

    /// An effect reference is the effect number OR the set id shifted left 16.
    virtual void playEffect(u32 effect) = 0;
    virtual void playEffectOnLastSlot(u32 effect) = 0;
    virtual void stopEffect(u32 effect) = 0;
    virtual void playEffectInSlot(u32 first, u32 second) = 0;
    virtual void playEffectWith(u32 effect, s32 volume, s32 pan) = 0;
    virtual bool isEffectPlaying(u32 effect) = 0;
    virtual void setEffectVolume(u32 effect, s32 volume) = 0;
    virtual void fadeEffectVolume(u32 effect, s32 volume, s32 ticks) = 0;
    /// On the battle song, when there is one.
    virtual s32 setSongVolume(s32 volume, s32 ticks) = 0;
    /// Registers a "seds" effect set keyed by the address of `bytes`, which must outlive it.
    virtual void addEffectSet(const u8* bytes, u32 size) = 0;
    virtual void removeEffectSet(const u8* bytes) = 0;
    virtual void stopAllEffects() = 0;
    virtual void stopEffectsOfSet(const u8* bytes, u32 size) = 0;
    virtual bool hasEffectSet(u16 id) = 0;
    virtual void releaseSongBank() = 0;
    virtual void releaseSecondBank() = 0;
    virtual void loadSecondBank(const u8* bytes, u32 size) = 0;
    virtual void loadSecondBankAtOwnAddress(const u8* bytes, u32 size) = 0;
    virtual void loadSongBank(const u8* bytes, u32 size) = 0;
    virtual bool hasBank(u16 id) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;

    /// The first failure since the last take, or none.
    virtual std::optional<std::string> takeFault() = 0;
};

} // namespace corvath
