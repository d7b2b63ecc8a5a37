// The sound unit's mixer. It works on a run of frames at a time, one voice after another, which keeps each voice in
// the processor's registers. Registers cannot change inside a run, so the samples are those of a frame-by-frame mix.
#include "sound/spu/SpuState.h"

#include <algorithm>

namespace corvath {

using namespace spu;

namespace {

constexpr size_t kRunFrames = 192;

/// Runs are summed in whole groups of this many frames, for the compiler's vectors. The surplus is never heard.
constexpr size_t kGroupFrames = 8;

using Run = std::array<s16, kRunFrames>;
using RunSum = std::array<s32, kRunFrames>;

/// Each side's sums: what only is heard directly, and what goes into the reverb as well. What is heard directly is
/// their sum, which is the same in any order as the sums wrap. A voice that is as loud on both sides, as most are,
/// goes once into a sum that both sides hear.
struct Buses {
    std::array<RunSum, 3> direct{};
    std::array<RunSum, 3> wet{};

    std::array<RunSum, 3>& into(bool reverb) { return reverb ? wet : direct; }
};

/// Where a sum of `Buses` that both sides hear lies.
constexpr size_t kBothSides = 2;

void stepNoise(NoiseGenerator& noise, u16 control)
{
    noise.countdown -= 4 + static_cast<s32>(kNoiseStep.of(control));
    if (noise.countdown >= 0)
        return;
    const u32 level = noise.level;
    noise.level = static_cast<u16>(level << 1 | (~(level >> 15 ^ level >> 12 ^ level >> 11 ^ level >> 10) & 1));
    const s32 period = 0x20000 >> kNoiseShift.of(control);
    noise.countdown += period;
    if (noise.countdown < 0)
        noise.countdown += period;
}

/// The noise heard at each frame of `out`, the generator stepping once a frame. The countdown never ends a frame
/// below 0, and the level changes only where it falls below, so the frames in between take the level as it stands.
void runNoise(NoiseGenerator& noise, u16 control, std::span<s16> out)
{
    const s32 fall = 4 + static_cast<s32>(kNoiseStep.of(control));
    for (size_t frame = 0; frame < out.size();) {
        const size_t steady = std::min(out.size() - frame, static_cast<size_t>(std::max(noise.countdown, 0) / fall));
        std::fill_n(&out[frame], steady, wrap16(noise.level));
        noise.countdown -= static_cast<s32>(steady) * fall;
        frame += steady;
        if (frame == out.size())
            break;
        out[frame++] = wrap16(noise.level);
        stepNoise(noise, control);
    }
}

template <typename Step>
void forEachFrameInGroups(size_t frames, Step step)
{
    for (size_t group = 0; group < frames; group += kGroupFrames) {
        for (size_t frame = 0; frame < kGroupFrames; ++frame)
            step(group + frame);
    }
}

/// One side of a voice, scaled by its volume and gain, added to `sums`. Built into each build of `mixVoice`.
[[gnu::always_inline]] inline void mixVoiceSide(const Run& samples, size_t frames, SweptVolume& volume, s32 gain,
                                                RunSum& sums)
{
    if (!volume.sweeping && gain == kUnityGain) {
        const s16 level = volume.level;
        return forEachFrameInGroups(frames, [&](size_t frame) { sums[frame] += samples[frame] * level >> 15; });
    }
    for (size_t frame = 0; frame < frames; ++frame) {
        sums[frame] += gain * (samples[frame] * volume.level >> 15) >> 15;
        volume.tick();
    }
}

/// Both sides of a voice at once, where neither sweeps nor is turned down, the common case. Built twice, the one
/// for processors with the wider vectors taking twice the frames at a time.
__attribute__((target_clones("avx2", "default"))) void
mixVoice(const Run& samples, size_t frames, std::array<SweptVolume, 2>& volume, s32 gain, std::array<RunSum, 3>& sums)
{
    if (volume[0].sweeping || volume[1].sweeping || gain != kUnityGain) {
        for (size_t side = 0; side < 2; ++side)
            mixVoiceSide(samples, frames, volume[side], gain, sums[side]);
        return;
    }
    const s16 left = volume[0].level;
    const s16 right = volume[1].level;
    if (left == right)
        return mixVoiceSide(samples, frames, volume[0], gain, sums[kBothSides]);
    forEachFrameInGroups(frames, [&](size_t frame) {
        sums[0][frame] += samples[frame] * left >> 15;
        sums[1][frame] += samples[frame] * right >> 15;
    });
}

/// A silent voice adds nothing, but its volume goes on sweeping.
void sweepSilentSide(size_t frames, SweptVolume& volume)
{
    for (size_t frame = 0; frame < frames && volume.sweeping; ++frame)
        volume.tick();
}

void mixVoices(SpuState& state, size_t frames, Buses& buses)
{
    const u16 control = state.written(kControl);
    Run noise;
    runNoise(state.noise, control, std::span(noise).first(frames));

    // When a voice starts, `samples` still holds those of the voice before it, which modulates it.
    Run samples{};
    for (u32 index = 0; index < kSpuVoiceCount; ++index) {
        SpuVoice& voice = state.voices[index];
        const bool modulated = index > 0 && state.maskHas(kPitchModulationEnable, index);
        const bool silent =
            voice.render(state.ram, state.decodedBlocks, state.maskHas(kNoiseEnable, index) ? noise.data() : nullptr,
                         modulated ? samples.data() : nullptr, std::span(samples).first(frames));

        if (!silent)
            mixVoice(samples, frames, voice.volume, state.voiceGains[index],
                     buses.into(state.maskHas(kReverbEnable, index)));
        else
            for (SweptVolume& side : voice.volume)
                sweepSilentSide(frames, side);
    }
    if (!kUnmute.of(control))
        buses = {};
}

/// One side of a frame of the output: the sums heard directly and the reverb's output, scaled by the main volume.
inline s16 mixedOutput(const Buses& buses, const std::array<RunSum, 2>& wet,
                       const std::array<StereoFrame, kRunFrames>& reverbs, std::array<s16, 2> depth,
                       std::array<s16, 2> level, size_t frame, size_t side)
{
    const s32 dry = buses.direct[side][frame] + buses.direct[kBothSides][frame] + wet[side][frame];
    const s32 sum = std::clamp<s32>(dry + (depth[side] * reverbs[frame][side] >> 15), -0x8000, 0x7FFF);
    return static_cast<s16>(std::clamp<s32>(sum * level[side] >> 15, -0x8000, 0x7FFF));
}

/// Queued frames are used up whether or not the input is on.
void mixCdInput(SpuState& state, size_t frames, Buses& buses)
{
    CdInput& cd = state.cd;
    const u16 control = state.written(kControl);
    const std::array volume{wrap16(state.written(kCdVolumeLeft)), wrap16(state.written(kCdVolumeRight))};
    std::array<RunSum, 3>& sums = buses.into(kCdIntoReverb.of(control));
    for (size_t frame = 0; frame < frames && cd.queued > 0; ++frame) {
        for (size_t side = 0; side < 2 && kCdInputOn.of(control); ++side)
            sums[side][frame] += cd.gain * (volume[side] * cd.frames[cd.readIndex][side] >> 15) >> 15;
        cd.readIndex = (cd.readIndex + 1) % Spu::kCdInputFrames;
        --cd.queued;
    }
}

/// The sums of a run, the reverb's output beside them, scaled by the main volume into `out`, where it does not sweep.
/// Built twice, as `mixVoice` is.
__attribute__((target_clones("avx2", "default"))) void
mixSteadyOutput(const Buses& buses, const std::array<RunSum, 2>& wet,
                const std::array<StereoFrame, kRunFrames>& reverbs, std::array<s16, 2> depth, std::array<s16, 2> level,
                std::span<s16> out)
{
    // The sums stay far inside 32 bits, so they are clamped there, which the compiler can do for many frames at once.
    for (size_t frame = 0; frame < out.size() / 2; ++frame)
        for (size_t side = 0; side < 2; ++side)
            out[2 * frame + side] = mixedOutput(buses, wet, reverbs, depth, level, frame, side);
}

void mixOutput(SpuState& state, const Buses& buses, std::span<s16> out)
{
    const bool reverbWrites = kReverbWrites.of(state.written(kControl));
    const std::array depth{wrap16(state.written(kReverbVolumeLeft)), wrap16(state.written(kReverbVolumeRight))};
    const size_t frames = out.size() / 2;
    std::array<StereoFrame, kRunFrames> reverbs;
    std::array<RunSum, 2> wet;
    for (size_t side = 0; side < 2; ++side)
        forEachFrameInGroups(
            frames, [&](size_t frame) { wet[side][frame] = buses.wet[side][frame] + buses.wet[kBothSides][frame]; });
    const auto clamped = [](s32 sum) { return static_cast<s16>(std::clamp<s32>(sum, -0x8000, 0x7FFF)); };
    forEachFrameInGroups(frames, [&](size_t frame) {
        reverbs[frame] = {clamped(wet[0][frame]), clamped(wet[1][frame])};
    });
    state.reverb.processReverb(std::span(reverbs).first(frames), state.ram, reverbWrites);
    std::array<SweptVolume, 2>& volume = state.mainVolume;
    if (!volume[0].sweeping && !volume[1].sweeping)
        return mixSteadyOutput(buses, wet, reverbs, depth, {volume[0].level, volume[1].level}, out);
    for (size_t frame = 0; frame < frames; ++frame) {
        for (size_t side = 0; side < 2; ++side) {
            out[2 * frame + side] =
                mixedOutput(buses, wet, reverbs, depth, {volume[0].level, volume[1].level}, frame, side);
            volume[side].tick();
        }
    }
}

} // namespace

void Spu::render(std::span<s16> out)
{
    while (out.size() >= 2) {
        const size_t frames = std::min(out.size() / 2, kRunFrames);
        Buses buses;
        mixVoices(*state_, frames, buses);
        mixCdInput(*state_, frames, buses);
        mixOutput(*state_, buses, out.first(2 * frames));
        out = out.subspan(2 * frames);
    }
}

} // namespace corvath
