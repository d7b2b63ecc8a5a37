// The sound unit's mixer. It works on a run of frames at a time, one voice after another, which keeps each voice in
// the processor's registers. Registers cannot change inside a run, so the samples are those of a frame-by-frame mix.
#include "sound/spu/SpuState.h"

namespace corvath {

using namespace spu;

namespace {

constexpr size_t kRunFrames = 192;

/// Runs are summed in whole groups of this many frames, for the compiler's vectors. The surplus is never heard.
constexpr size_t kGroupFrames = 8;

using Run = std::array<s16, kRunFrames>;
using RunSum = std::array<s32, kRunFrames>;

/// Each side's sums: what is heard directly, and what goes into the reverb.
struct Buses {
    std::array<RunSum, 2> dry{};
    std::array<RunSum, 2> wet{};
};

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

template <typename Step>
void forEachFrameInGroups(size_t frames, Step step)
{
    for (size_t group = 0; group < frames; group += kGroupFrames) {
        for (size_t frame = 0; frame < kGroupFrames; ++frame)
            step(group + frame);
    }
}

/// One side of a voice, scaled by its volume and gain, added to the dry sums and, when `wet` is given, to the
/// reverb's.
void mixVoiceSide(const Run& samples, size_t frames, SweptVolume& volume, s32 gain, RunSum& dry, RunSum* wet)
{
    const auto add = [&](const auto& scaled) {
        if (wet)
            forEachFrameInGroups(frames, [&](size_t frame) {
                const s32 sample = scaled(frame);
                dry[frame] += sample;
                (*wet)[frame] += sample;
            });
        else
            forEachFrameInGroups(frames, [&](size_t frame) { dry[frame] += scaled(frame); });
    };

    if (!volume.sweeping && gain == kUnityGain) {
        const s16 level = volume.level;
        return add([&](size_t frame) { return samples[frame] * level >> 15; });
    }
    RunSum scaled{};
    for (size_t frame = 0; frame < frames; ++frame) {
        scaled[frame] = gain * (samples[frame] * volume.level >> 15) >> 15;
        volume.tick();
    }
    add([&](size_t frame) { return scaled[frame]; });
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
    for (size_t frame = 0; frame < frames; ++frame) {
        noise[frame] = wrap16(state.noise.level);
        stepNoise(state.noise, control);
    }

    // When a voice starts, `samples` still holds those of the voice before it, which modulates it.
    Run samples{};
    for (u32 index = 0; index < kSpuVoiceCount; ++index) {
        SpuVoice& voice = state.voices[index];
        const bool modulated = index > 0 && state.maskHas(kPitchModulationEnable, index);
        const bool silent =
            voice.render(state.ram, state.decodedBlocks, state.maskHas(kNoiseEnable, index) ? noise.data() : nullptr,
                         modulated ? samples.data() : nullptr, std::span(samples).first(frames));

        const bool intoReverb = state.maskHas(kReverbEnable, index);
        for (size_t side = 0; side < 2; ++side) {
            if (silent)
                sweepSilentSide(frames, voice.volume[side]);
            else
                mixVoiceSide(samples, frames, voice.volume[side], state.voiceGains[index], buses.dry[side],
                             intoReverb ? &buses.wet[side] : nullptr);
        }
    }
    if (!kUnmute.of(control))
        buses = {};
}

/// Queued frames are used up whether or not the input is on.
void mixCdInput(SpuState& state, size_t frames, Buses& buses)
{
    CdInput& cd = state.cd;
    const u16 control = state.written(kControl);
    const std::array volume{wrap16(state.written(kCdVolumeLeft)), wrap16(state.written(kCdVolumeRight))};
    for (size_t frame = 0; frame < frames && cd.queued > 0; ++frame) {
        for (size_t side = 0; side < 2 && kCdInputOn.of(control); ++side) {
            const s32 sample = cd.gain * (volume[side] * cd.frames[cd.readIndex][side] >> 15) >> 15;
            buses.dry[side][frame] += sample;
            if (kCdIntoReverb.of(control))
                buses.wet[side][frame] += sample;
        }
        cd.readIndex = (cd.readIndex + 1) % Spu::kCdInputFrames;
        --cd.queued;
    }
}

void mixOutput(SpuState& state, const Buses& buses, std::span<s16> out)
{
    const bool reverbWrites = kReverbWrites.of(state.written(kControl));
    const std::array depth{wrap16(state.written(kReverbVolumeLeft)), wrap16(state.written(kReverbVolumeRight))};
    const size_t frames = out.size() / 2;
    std::array<StereoFrame, kRunFrames> reverbs;
    for (size_t frame = 0; frame < frames; ++frame)
        reverbs[frame] = {saturate<s16>(buses.wet[0][frame]), saturate<s16>(buses.wet[1][frame])};
    state.reverb.processReverb(std::span(reverbs).first(frames), state.ram, reverbWrites);
    for (size_t frame = 0; frame < frames; ++frame) {
        const StereoFrame& reverb = reverbs[frame];
        for (size_t side = 0; side < 2; ++side) {
            const s32 sum = saturate<s16>(buses.dry[side][frame] + (depth[side] * reverb[side] >> 15));
            out[2 * frame + side] = saturate<s16>(sum * state.mainVolume[side].level >> 15);
            state.mainVolume[side].tick();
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
