// The sound processing unit: 24 voices, 512 KiB of sound RAM, reverb and an input for CD audio, mixed to stereo at
// 44,100 Hz. It does no locking; callers hold `lockSoundDriver`.
#pragma once

#include "sound/spu/SpuRegisters.h"

#include <memory>

namespace corvath {

struct SpuState;

class Spu {
public:
    /// The CD input holds two seconds.
    static constexpr size_t kCdInputFrames = 2 * kSoundSampleRate;

    Spu();
    virtual ~Spu();

    virtual void writeSpuRegister(u32 offset, u16 value);
    virtual u16 readSpuRegister(u32 offset) const;

    /// Copies to the transfer address, which advances and wraps.
    virtual void writeSpuRam(ByteSpan bytes);

    /// Overwrites `out` with interleaved stereo frames. An odd last sample is left alone.
    void render(std::span<s16> out);

    /// Queues as many of the interleaved stereo frames as fit, and gives that number.
    size_t pushCdAudio(std::span<const s16> samples);
    size_t cdAudioQueued() const;
    void clearCdAudio();

    /// The player's volume settings, from 0 to `kUnityGain`.
    void setVoiceGain(u32 voice, s32 gain);
    void setCdGain(s32 gain);

private:
    std::unique_ptr<SpuState> state_;
};

} // namespace corvath
