/*
 * Fills audio buffers in chunks that end where the next driver tick falls, so that what a tick
 * changes is heard from the right frame on. The audio thread comes in through render, the game
 * thread through setVolumes and lockSoundDriver, and each path takes the one mutex.
 */
#include "sound/SoundCore.h"

#include <algorithm>

namespace corvath {

namespace {

/// Squared, so that the steps of a setting sound about even.
s32 gainOf(s32 percentage)
{
    const s32 clamped = std::clamp(percentage, 0, 100);
    // 50 percent gives 2500 / 10000, a quarter of unity.
    return clamped * clamped * kUnityGain / 10000;
}

} // namespace

SoundCore::SoundCore(const DriverTables& tables, SoundDriverFixes fixes)
    : driver_(createSoundDriver(spu_, tables, fixes))
{
}

SoundDriverLock lockSoundDriver(SoundCore& core)
{
    return {std::unique_lock(core.mutex_), &core.driver_, &core.spu_};
}

void SoundCore::setVolumes(const SoundVolumes& volumes)
{
    const std::lock_guard lock(mutex_);
    masterGain_ = gainOf(volumes.master);
    groupGain_ = {gainOf(volumes.music), gainOf(volumes.effects), gainOf(volumes.voices)};
    spu_.setCdGain(gainOf(volumes.movies));
    applyVoiceGains();
}

void SoundCore::applyVoiceGains()
{
    for (u32 voice = 0; voice < kSpuVoiceCount; ++voice)
        spu_.setVoiceGain(voice, groupGain_[static_cast<size_t>(driver_.voiceGroup(voice))]);
}

void SoundCore::render(std::span<s16> out)
{
    while (out.size() >= 2)
        out = out.subspan(renderChunk(out));
}

/// Renders up to the next tick, and gives the number of samples.
size_t SoundCore::renderChunk(std::span<s16> out)
{
    const std::lock_guard lock(mutex_);
    if (tickCountdown_ <= 0) {
        driver_.tick();
        // Adds to what is left instead of starting over, so that the fraction of a frame carries
        // on. The first tick's 17641 counts take 184 frames, which are 17664 counts; the countdown
        // falls to -23, and the next tick comes due after 17618.
        tickCountdown_ += kCountsPerTick;
        // The tick may have given a voice to another volume group.
        applyVoiceGains();
    }

    const size_t frames = std::min<size_t>(divideRoundingUp(tickCountdown_, kCountsPerFrame), out.size() / 2);
    const std::span<s16> chunk = out.first(2 * frames);
    spu_.render(chunk);
    driver_.mixReplacements(chunk, groupGain_[static_cast<size_t>(VolumeGroup::Music)]);
    if (const s32 gain = masterGain_; gain != kUnityGain) {
        for (s16& sample : chunk)
            sample = wrap16(gain * sample >> 15);
    }
    tickCountdown_ -= kCountsPerFrame * static_cast<s32>(frames);
    return chunk.size();
}

} // namespace corvath
