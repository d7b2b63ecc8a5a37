/*
 * Builds a sound from the disc, holds it as prepared, and once it is kept puts it in the place of
 * the running one. Connecting hands its core to the device's callback, which renders samples on
 * demand, or, when the device fails to start, to a pump that `Tick` drives with the frame's time.
 * The pause flag belongs to the subsystem and so carries over from one sound to the next.
 */
#include "Audio/GameSoundSubsystem.h"

#include "CorvathLog.h"
#include "Platform/Audio/AudioOutput.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "worldmap/sound/WorldMapSound.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace corvath {

using platform::kAudioSampleRate;

void UGameSoundWave::OnGeneratePCMAudio(std::span<s16> samples) const
{
    Core->render(samples);
}

UGameSoundSubsystem::UGameSoundSubsystem(platform::AudioOutput& output) : output_(output) {}

UGameSoundSubsystem::~UGameSoundSubsystem()
{
    StopSound();
}

Result<GameSound*> UGameSoundSubsystem::StartSound(const DiscImage& disc)
{
    // The old sound ends before the new one is tried, so a failed start leaves silence.
    StopSound();
    CORVATH_CHECK(PrepareSound(disc));
    KeepPreparedSound(true);
    return sound_.get();
}

Result<GameSound*> UGameSoundSubsystem::PrepareSound(const DiscImage& disc)
{
    auto started = startGameSound(disc, &worldMapSoundFactory());
    if (started.failed()) {
        LogCorvath.error("The game's sound cannot start: %s", started.error().c_str());
        return failure("the game's sound cannot start: ", started.error());
    }
    prepared_ = *std::move(started);
    return prepared_.get();
}

void UGameSoundSubsystem::KeepPreparedSound(bool keep)
{
    // Moving it out empties `prepared_` either way, so a sound that is not kept is destroyed on
    // return.
    std::unique_ptr<GameSound> prepared = std::move(prepared_);
    if (!keep || !prepared)
        return;
    StopSound();
    sound_ = std::move(prepared);
    Connect(sound_->core());
}

void UGameSoundSubsystem::Connect(const std::shared_ptr<SoundCore>& core)
{
    // The callback holds its own share of the core.
    const auto latency = output_.start(std::bind_front(&UGameSoundWave::OnGeneratePCMAudio, UGameSoundWave{core}));
    if (!latency) {
        // Every boot starts the sound again, so the player would be told at each quick load.
        if (!std::exchange(toldSilent_, true))
            LogCorvath.warning("The game is silent: %s", latency.error().c_str());
        pump_.emplace(*core);
        return;
    }
    const u32 frames = OutputLatencyFrames(*latency);
    core->outputLatency = frames;
    LogCorvath.log("The game's sound is heard %u ms after it is made, besides the device's own latency",
                   frames * 1000 / kAudioSampleRate);
    // A sound started in the background, as by a restart there, starts paused.
    output_.setPaused(paused_);
}

void UGameSoundSubsystem::StopSound()
{
    // The device stops pulling first, and the pump, made from a reference to the core, goes before
    // the sound.
    output_.stop();
    pump_.reset();
    sound_.reset();
}

void UGameSoundSubsystem::SetPaused(bool paused)
{
    if (std::exchange(paused_, paused) != paused)
        output_.setPaused(paused);
}

void UGameSoundSubsystem::Tick(double seconds)
{
    if (pump_ && !paused_)
        pump_->pump(seconds);
}

u32 OutputLatencyFrames(const platform::AudioLatency& latency)
{
    // On average a sample waits half a pull besides the full buffers ahead of it.
    constexpr double kMarginFrames = 256;
    // Fewer than two buffers count as two. Two buffers of 512 frames at the game's own rate give
    // 2.5 * 512 + 256 = 1536 frames.
    const double buffers = std::max(2, latency.bufferCount) + 0.5;
    return static_cast<u32>(latency.bufferFrames * buffers * kAudioSampleRate / latency.sampleRate + kMarginFrames);
}

} // namespace corvath
