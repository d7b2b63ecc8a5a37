// The one sound system of a running game: the sound unit, the driver that plays it, the player's volumes, and the
// mutex through which the game thread and the audio thread share them.
#pragma once

#include "sound/driver/SoundDriver.h"
#include "sound/spu/Spu.h"

#include <array>
#include <mutex>

namespace corvath {

/// Percentages, as the settings hold them.
struct SoundVolumes {
    s32 master = 100;
    s32 music = 100;
    s32 effects = 100;
    s32 voices = 100;
    s32 movies = 100;
};

/// The way to the driver and the sound unit, for as long as it lives. The mutex is not recursive.
struct SoundDriverLock {
    std::unique_lock<std::mutex> guard;
    SoundDriver* driver;
    Spu* spu;

    /// For a single call: `lockSoundDriver(core)->playEffect(effect);`
    SoundDriver* operator->() const { return driver; }
};

class SoundCore {
public:
    explicit SoundCore(const DriverTables& tables, SoundDriverFixes fixes = {});
    virtual ~SoundCore() = default;

    /// Overwrites `out` with interleaved stereo frames at 44,100 Hz, ticking the driver on the way. It holds the
    /// lock for at most one tick's frames at a time and allocates nothing.
    virtual void render(std::span<s16> out);

    void setVolumes(const SoundVolumes& volumes);

    /// Frames between rendering and hearing; -1 without an audio device. It belongs to the game thread.
    s64 outputLatency = -1;

private:
    friend SoundDriverLock lockSoundDriver(SoundCore& core);

    /// A driver tick lasts 17,641 / 96 frames.
    static constexpr s32 kCountsPerTick = 17641;
    static constexpr s32 kCountsPerFrame = 96;

    size_t renderChunk(std::span<s16> out);
    void applyVoiceGains();

    std::mutex mutex_;
    Spu spu_;
    SoundDriver driver_;
    s32 tickCountdown_ = kCountsPerTick;
    s32 masterGain_ = kUnityGain;

    /// By `VolumeGroup`.
    std::array<s32, 3> groupGain_{kUnityGain, kUnityGain, kUnityGain};
};

[[nodiscard]] SoundDriverLock lockSoundDriver(SoundCore& core);

} // namespace corvath
