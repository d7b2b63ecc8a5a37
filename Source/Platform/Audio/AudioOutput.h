// The way to the loudspeakers: one 16-bit stereo stream that the device pulls. A test can put its own in its place.
#pragma once

#include "Platform/Expected.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace platform {

inline constexpr int kAudioSampleRate = 44'100;
inline constexpr int kAudioChannels = 2;

/// Fills silent, interleaved left and right samples. It runs on the audio thread.
using AudioSource = std::function<void(std::span<std::int16_t> samples)>;

/// What lies between the source and the device.
struct AudioLatency {
    int bufferFrames = 0; ///< Stereo frames in one pull.
    int bufferCount = 0;
    int sampleRate = kAudioSampleRate;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Opens the device ahead of the first `start`, which then plays through it, or gives the failure kept here. Any
    /// thread may call it once, before `start`, while no other part of SDL is being started.
    virtual void openAhead() {}
    /// Plays `source` in place of any earlier one. Fails when there is no device or it cannot be opened.
    virtual Expected<AudioLatency> start(AudioSource source) = 0;
    /// When this returns the source has been called for the last time, and is destroyed. A device opened ahead stays
    /// open for the first `start`.
    virtual void stop() = 0;

    /// A paused stream is not pulled. Like the volume, this outlasts `stop` and may be set before `start`.
    virtual void setPaused(bool paused) = 0;
    /// From 0 to 1. A silent stream is still pulled.
    virtual void setVolume(float volume) = 0;
};

/// The system's default device, which is not touched until `openAhead` or `start`.
std::unique_ptr<AudioOutput> makeSystemAudioOutput();

} // namespace platform
