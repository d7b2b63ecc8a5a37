/*
 * Renders elapsed time as whole frames in chunks, and carries the fraction of a frame into the
 * next call so that many short calls lose no time.
 */
#include "sound/AudioPump.h"

#include "sound/SoundCore.h"

#include <algorithm>

namespace corvath {

void AudioPump::pump(double seconds)
{
    // Written as a negation so that NaN returns here too.
    if (!(seconds > 0))
        return;
    const double due = seconds * kSoundSampleRate + carriedFrame_;
    u64 frames = static_cast<u64>(due);
    carriedFrame_ = due - static_cast<double>(frames);
    while (frames > 0) {
        const size_t chunk = std::min<u64>(frames, kChunkFrames);
        core_->render(std::span(scratch_).first(2 * chunk));
        frames -= chunk;
    }
}

} // namespace corvath
