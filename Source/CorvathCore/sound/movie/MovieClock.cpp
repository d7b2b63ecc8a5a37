#include "sound/movie/MovieClock.h"

#include <cstdlib>

namespace corvath {

namespace {

constexpr s64 kSoundFrame = 53'693'175;
constexpr s64 kSoundFramesPerPicture = 2'940;
constexpr s64 kMovieFrame = kSoundFramesPerPicture * kSoundFrame;
constexpr s64 kVblank = 39'584'997'900;

/// About 4 ms. A smaller drift is only the audio device taking its sound in blocks.
constexpr s64 kLeastDrift = 9'449'998'801;
constexpr s64 kEasing = 8;

/// Sound that has not moved for longer has stalled, and the pictures go on without it.
constexpr s64 kStallVblanks = 30;

} // namespace

s64 MovieClock::framesDue() const
{
    return time_ < 0 ? 1 : time_ / kMovieFrame + 1;
}

void MovieClock::stepVblank()
{
    ++vblanks_;
    time_ += kVblank;
}

void MovieClock::followSound(u64 queued, s64 latency)
{
    if (latency < 0 || pushed_ == 0)
        return;
    const u64 played = pushed_ > queued ? pushed_ - queued : 0;
    if (played != played_) {
        played_ = played;
        playedChangedAt_ = vblanks_;
    }
    if (queued == 0 || played == 0 || vblanks_ - playedChangedAt_ > kStallVblanks)
        return;

    const s64 drift = (static_cast<s64>(played) - latency + soundStart_) * kSoundFrame - time_;
    if (std::abs(drift) >= kMovieFrame)
        time_ += drift;
    else if (std::abs(drift) >= kLeastDrift)
        time_ += drift / kEasing;
}

void MovieClock::restartSound()
{
    soundStart_ = time_ / kSoundFrame;
    pushed_ = 0;
    played_ = 0;
    playedChangedAt_ = vblanks_;
}

void MovieClock::skipFrameOfSound()
{
    soundStart_ -= kSoundFramesPerPicture;
}

} // namespace corvath
