// The sound unit's dimensions, its register offsets and the fields inside its registers.
#pragma once

#include "base/Arithmetic.h"

namespace corvath {

constexpr u32 kSoundSampleRate = 44100;
constexpr u32 kSoundRamSize = 0x80000;
constexpr u32 kSpuVoiceCount = 24;

/// Registers hold sound RAM addresses in units of this many bytes.
constexpr u32 kSoundRamUnit = 8;

/// Gains are Q15.
constexpr s32 kUnityGain = 0x8000;

namespace spu {

/// Relative to a voice's first register.
enum VoiceRegister : u32 {
    kVolumeLeft = 0x0,
    kVolumeRight = 0x2,
    kPitch = 0x4,
    kStartAddress = 0x6,
    kAdsrLow = 0x8,
    kAdsrHigh = 0xA,
    kEnvelopeLevel = 0xC,
    kRepeatAddress = 0xE,
};

constexpr u32 kVoiceStride = 16;

constexpr u32 voiceRegister(u32 voice, VoiceRegister which)
{
    return voice * kVoiceStride + which;
}

/// A voice mask takes two registers: voices 0 to 15, then 16 to 23.
constexpr u32 kHighVoices = 2;

enum Register : u32 {
    kMainVolumeLeft = 0x180,
    kMainVolumeRight = 0x182,
    kReverbVolumeLeft = 0x184,
    kReverbVolumeRight = 0x186,
    kKeyOn = 0x188,
    kKeyOff = 0x18C,
    kPitchModulationEnable = 0x190,
    kNoiseEnable = 0x194,
    kReverbEnable = 0x198,
    kEndFlags = 0x19C,
    kReverbStart = 0x1A2,
    kTransferAddress = 0x1A6,
    kTransferData = 0x1A8,
    kControl = 0x1AA,
    kTransferControl = 0x1AC,
    kStatus = 0x1AE,
    kCdVolumeLeft = 0x1B0,
    kCdVolumeRight = 0x1B2,
    kExternalVolumeLeft = 0x1B4,
    kExternalVolumeRight = 0x1B6,
    kFirstReverbRegister = 0x1C0,
};

/// Counted from `kFirstReverbRegister`. Each pair is the left register, then the right.
enum ReverbRegister : u32 {
    kAllPass1Offset = 0,
    kAllPass2Offset = 1,
    kReflectionVolume = 2,
    kComb1Volume = 3,
    kComb2Volume = 4,
    kComb3Volume = 5,
    kComb4Volume = 6,
    kWallVolume = 7,
    kAllPass1Volume = 8,
    kAllPass2Volume = 9,
    kSameSidePair = 10,
    kComb1Pair = 12,
    kComb2Pair = 14,
    kSameSideSourcePair = 16,
    kOtherSidePair = 18,
    kComb3Pair = 20,
    kComb4Pair = 22,
    kOtherSideSourcePair = 24,
    kAllPass1Pair = 26,
    kAllPass2Pair = 28,
    kInputVolumePair = 30,
    kReverbRegisterCount = 32,
};

// The control word.
constexpr BitRange kCdInputOn{0, 1};
constexpr BitRange kCdIntoReverb{2, 1};
constexpr BitRange kTransferMode{4, 2};
constexpr BitRange kStatusBits{0, 6};
constexpr BitRange kInterruptEnable{6, 1};
constexpr BitRange kReverbWrites{7, 1};
constexpr BitRange kNoiseStep{8, 2};
constexpr BitRange kNoiseShift{10, 4};
constexpr BitRange kNoiseClock{8, 6};
constexpr BitRange kUnmute{14, 1};

// The low ADSR word.
constexpr BitRange kSustainLevel{0, 4};
constexpr BitRange kDecayShift{4, 4};
constexpr BitRange kAttackRate{8, 7};
constexpr BitRange kAttackExponential{15, 1};

// The high ADSR word.
constexpr BitRange kReleaseShift{0, 5};
constexpr BitRange kReleaseExponential{5, 1};
constexpr BitRange kSustainRate{6, 7};
constexpr BitRange kSustainDecreasing{14, 1};
constexpr BitRange kSustainExponential{15, 1};

// A volume register.
constexpr BitRange kSweepRate{0, 7};
constexpr BitRange kSweepNegativePhase{12, 1};
constexpr BitRange kSweepDecreasing{13, 1};
constexpr BitRange kSweepExponential{14, 1};
constexpr BitRange kSweeping{15, 1};

} // namespace spu

} // namespace corvath
