// Says which frame of a movie is due. It runs on the vertical blanks and is drawn toward the sound that has really
// been played, so that pictures and sound stay together whatever the audio device's own clock does.
#pragma once

#include "base/Types.h"

namespace corvath {

class MovieClock {
public:
    /// How many frames should have been shown by now.
    s64 framesDue() const;

    void stepVblank();

    /// `queued` frames of sound still wait in the sound unit. A negative `latency` means that nothing is heard.
    void followSound(u64 queued, s64 latency);

    /// The sound that is pushed from here on starts now.
    void restartSound();
    void addPushedSound(u64 frames) { pushed_ += frames; }

    /// For a picture that is dropped while its sound plays.
    void skipFrameOfSound();

private:
    /// In units of 1 / (44,100 x 53,693,175) s, which divide all three of the rates.
    s64 time_ = 0;
    s64 vblanks_ = 0;

    // In frames of sound.
    s64 soundStart_ = 0;
    u64 pushed_ = 0;
    u64 played_ = 0;
    s64 playedChangedAt_ = 0; ///< In vertical blanks.
};

} // namespace corvath
