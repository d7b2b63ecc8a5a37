// The calls through which the sound driver programs the sound unit. Each is a few register reads and writes.
#pragma once

#include "base/Flags.h"
#include "sound/spu/SpuRegisters.h"

#include <array>

namespace corvath {

class Spu;

constexpr size_t kReverbTypeCount = 10;

struct ReverbPreset {
    /// Of the work area, in sound RAM units.
    u16 start = 0;
    std::array<u16, spu::kReverbRegisterCount> registers{};
};

/// What the game's executable holds for programming the unit.
struct SpuTables {
    std::array<ReverbPreset, kReverbTypeCount> reverbPresets{};

    /// The ADPCM block that every voice plays until it is first used.
    std::array<u16, 8> initialBlock{};
};

constexpr u32 kInitialBlockAddress = 0x1000;

enum class CommonAttribute : u32 {
    MainVolumeLeft = 0x1,
    MainVolumeRight = 0x2,
    CdVolumeLeft = 0x40,
    CdVolumeRight = 0x80,
    CdReverb = 0x100,
    CdEnable = 0x200,
};

struct CommonAttributes {
    /// The members that are to be sent.
    Flags<CommonAttribute> mask;

    /// 0x3FFF is full; a negative volume inverts the phase.
    s16 mainVolumeLeft = 0;
    s16 mainVolumeRight = 0;
    s16 cdVolumeLeft = 0;
    s16 cdVolumeRight = 0;
    bool cdReverb = false;
    bool cdEnable = false;
};

class SpuControl {
public:
    SpuControl(Spu& spu, const SpuTables& tables) : spu_(spu), tables_(tables) {}

    void initSpu();
    void disableSpuInterrupt();
    void setCommonAttributes(const CommonAttributes& attributes);

    /// Leaves the depth at 0.
    void setReverbMode(u32 mode);
    u32 reverbMode() const { return reverbMode_; }
    void setReverbDepth(s16 left, s16 right);

    /// Only the two echo modes have a delay and a feedback, each up to 127.
    void setReverbDelay(s32 delay);
    void setReverbFeedback(s32 feedback);
    void enableReverb();

    void setNoiseClock(s32 clock);
    void transferToSoundRam(u32 address, ByteSpan data);
    u16 voiceEnvelopeLevel(u32 voice) const;

    void write(u32 offset, s32 value);
    void writeField(u32 offset, BitRange field, u32 value);
    void writeVoiceMask(spu::Register mask, u32 voices);

private:
    bool inEchoMode() const { return reverbMode_ == 7 || reverbMode_ == 8; }
    void writeReverb(u32 index, s32 value) { write(spu::kFirstReverbRegister + 2 * index, value); }
    void silenceOutputs();
    void parkVoices();

    Spu& spu_;
    const SpuTables& tables_;
    u32 reverbMode_ = 0;
};

} // namespace corvath
