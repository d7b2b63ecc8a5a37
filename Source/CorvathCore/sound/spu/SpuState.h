// Everything inside the sound unit, in one allocation. Only its register file and its mixer see it.
#pragma once

#include "sound/spu/Spu.h"
#include "sound/spu/SpuReverb.h"

namespace corvath {

/// The ring through which movies feed their sound.
struct CdInput {
    std::array<StereoFrame, Spu::kCdInputFrames> frames{};
    size_t readIndex = 0;
    size_t queued = 0;
    s32 gain = kUnityGain;
};

struct NoiseGenerator {
    u16 level = 0;
    s32 countdown = 0;
};

struct SpuState {
    static constexpr u32 kOffsetMask = 0x3FE;

    SoundRam ram{};
    u32 transferAddress = 0;

    /// The last value written to each register.
    std::array<u16, kOffsetMask / 2 + 1> mirror{};

    std::array<SpuVoice, kSpuVoiceCount> voices;
    std::array<s32, kSpuVoiceCount> voiceGains{};
    AdpcmCache decodedBlocks;
    std::array<SweptVolume, 2> mainVolume;
    NoiseGenerator noise;
    SpuReverb reverb;
    CdInput cd;

    u16 written(u32 offset) const { return mirror[offset / 2]; }
    bool maskHas(spu::Register mask, u32 voice) const
    {
        return (written(mask + voice / 16 * spu::kHighVoices) >> voice % 16) & 1;
    }
};

} // namespace corvath
