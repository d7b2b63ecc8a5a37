// An audio device that pulls on the test's thread, as the stepped clock moves, and keeps what it hears.
#pragma once

#include "Platform/Audio/AudioOutput.h"

#include <vector>

namespace corvath::test {

class CapturedAudio final : public platform::AudioOutput {
public:
    platform::Expected<platform::AudioLatency> start(platform::AudioSource source) override;
    void stop() override { source_ = nullptr; }
    void setPaused(bool paused) override { paused_ = paused; }
    void setVolume(float volume) override { volume_ = volume; }

    /// Pulls what a device would in that time.
    void advance(double seconds);

    /// The interleaved samples since the last call. A stream that is paused or stopped adds none.
    std::vector<std::int16_t> take();

    /// Without a device `start` fails.
    bool hasDevice = true;

private:
    platform::AudioSource source_;
    bool paused_ = false;
    float volume_ = 1;
    double framesDue_ = 0;
    std::vector<std::int16_t> heard_;
};

/// The root mean square, in sample units; 0 for no samples.
double loudness(std::span<const std::int16_t> samples);

} // namespace corvath::test
