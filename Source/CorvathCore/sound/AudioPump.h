// Keeps the sound running in real time when no audio device pulls it, so that songs and effects still end and a
// movie's clock still moves.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

class SoundCore;

class AudioPump {
public:
    explicit AudioPump(SoundCore& core) : core_(&core) {}

    /// Renders that much sound and throws it away.
    void pump(double seconds);

private:
    static constexpr size_t kChunkFrames = 1024;

    SoundCore* core_;
    std::array<s16, 2 * kChunkFrames> scratch_{};
    double carriedFrame_ = 0;
};

} // namespace corvath
