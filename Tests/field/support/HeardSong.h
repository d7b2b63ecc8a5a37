// Field music that plays nothing, but remembers the song that the scripts last asked for.
#pragma once

#include "sound/FieldMusicService.h"

namespace corvath::test {

struct HeardSong final : FieldMusicService {
    static constexpr s32 kNone = 255;

    void setSilentStart(s32, bool) override {}
    void changeSong(s32 wanted) override { song = wanted; }
    bool isStartPending() const override { return false; }
    // Takes each request at once, and with isStartPending false no song is ever left waiting to
    // start.
    bool requestSong(s32 wanted) override
    {
        song = wanted;
        return true;
    }
    void enterField(bool) override {}
    Outcome startRequested() override { return {}; }
    s32 requestedSong() const override { return song; }
    // True from the first request on, as no song ends here. Asking for 255 itself reads as
    // silence.
    bool isPlaying() const override { return song != kNone; }
    void setSongVolume(s32, s32) override {}
    void setSongTranspose(s32, s32) override {}
    void setSongTempoScale(s32, s32) override {}
    void setSongPan(s32, s32) override {}
    void setSongTrackMask(s32) override {}

    // Written by both changeSong and requestSong, the later call winning; enterField does not
    // clear it.
    s32 song = kNone;
};

} // namespace corvath::test
