/*
 * Turns elapsed test time into pulls from the audio source, gathers the samples at the set volume,
 * and hands them over on request.
 */
#include "Playthrough/Harness/CapturedAudio.h"

#include <array>
#include <cmath>
#include <utility>

namespace corvath::test {
namespace {

constexpr int kFramesPerPull = 512;

} // namespace

platform::Expected<platform::AudioLatency> CapturedAudio::start(platform::AudioSource source)
{
    if (!hasDevice)
        return platform::Error{"there is no audio device"};
    source_ = std::move(source);
    return platform::AudioLatency{kFramesPerPull, 2};
}

void CapturedAudio::advance(double seconds)
{
    if (!source_ || paused_)
        return;
    // Pulls are whole blocks, and what they take beyond the time due is carried over as a negative
    // rest: 1000 frames due need two pulls of 512 and leave -24, which the next call makes up
    // first.
    for (framesDue_ += seconds * platform::kAudioSampleRate; framesDue_ > 0; framesDue_ -= kFramesPerPull) {
        std::array<std::int16_t, kFramesPerPull * platform::kAudioChannels> samples{};
        source_(samples);
        for (const std::int16_t sample : samples)
            heard_.push_back(static_cast<std::int16_t>(sample * volume_));
    }
}

std::vector<std::int16_t> CapturedAudio::take()
{
    return std::exchange(heard_, {});
}

double loudness(std::span<const std::int16_t> samples)
{
    double sum = 0;
    for (const double sample : samples)
        sum += sample * sample;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

} // namespace corvath::test
