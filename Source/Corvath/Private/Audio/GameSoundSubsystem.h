// Starts the game's sound and keeps it running: pulled by the audio device, or without one pumped from the frames.
#pragma once

#include "base/Result.h"
#include "sound/AudioPump.h"

#include <memory>
#include <optional>
#include <span>

namespace platform {
class AudioOutput;
struct AudioLatency;
} // namespace platform

namespace corvath {

class GameSound;
struct DiscImage;

/// What the audio thread pulls. It shares the core, which therefore outlives the last pull.
struct UGameSoundWave {
    void OnGeneratePCMAudio(std::span<s16> samples) const;

    std::shared_ptr<SoundCore> Core;
};

class UGameSoundSubsystem {
public:
    explicit UGameSoundSubsystem(platform::AudioOutput& output);
    ~UGameSoundSubsystem();

    /// Ends the sound that is running. The new one lives until the next call; a failure says why it cannot start.
    Result<GameSound*> StartSound(const DiscImage& disc);
    /// A sound made beside the running one, which goes on being heard until `KeepPreparedSound` says whether the new
    /// one takes its place or is dropped.
    Result<GameSound*> PrepareSound(const DiscImage& disc);
    void KeepPreparedSound(bool keep);

    /// Paused, the sound stands still and later goes on where it was.
    void SetPaused(bool paused);
    void Tick(double seconds);

private:
    void StopSound();
    void Connect(const std::shared_ptr<SoundCore>& core);

    platform::AudioOutput& output_;
    std::unique_ptr<GameSound> sound_;
    /// Made, and not heard yet.
    std::unique_ptr<GameSound> prepared_;
    std::optional<AudioPump> pump_;
    bool paused_ = false;
    bool toldSilent_ = false;
};

/// The frames, at the game's rate, between a sample's making and its reaching the device.
u32 OutputLatencyFrames(const platform::AudioLatency& latency);

} // namespace corvath
