// A recording: 16-bit PCM at its own rate, with at most one forward loop.
#pragma once

#include "base/Types.h"

namespace corvath {

struct WaveAudio {
    u32 rate = 0;
    u16 channels = 0;

    /// Interleaved by channel.
    std::vector<s16> samples;

    /// In frames; the end is the frame just after the loop.
    u32 loopStart = 0;
    u32 loopEnd = 0;
    bool hasLoop = false;
};

} // namespace corvath
