// How the field and its scripts ask for songs and shape them. Callers never hold the sound driver's lock.
#pragma once

#include "base/Result.h"

namespace corvath {

class FieldMusicService {
public:
    virtual ~FieldMusicService() = default;

    virtual void setSilentStart(s32 song, bool silent) = 0;
    virtual void changeSong(s32 song) = 0;
    virtual bool isStartPending() const = 0;
    virtual bool requestSong(s32 song) = 0;
    virtual void enterField(bool forceSong14) = 0;
    virtual Outcome startRequested() = 0;
    virtual s32 requestedSong() const = 0;
    virtual bool isPlaying() const = 0;

    /// These do nothing unless a song plays. With no ticks the change is made at once.
    virtual void setSongVolume(s32 level, s32 ticks) = 0;
    virtual void setSongTranspose(s32 semitones, s32 ticks) = 0;
    virtual void setSongTempoScale(s32 scale, s32 ticks) = 0;
    virtual void setSongPan(s32 pan, s32 ticks) = 0;
    virtual void setSongTrackMask(s32 mask) = 0;
};

} // namespace corvath
