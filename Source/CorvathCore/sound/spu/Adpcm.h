// The 4-bit ADPCM of the sound unit's samples. CD-XA audio uses the same predictor.
#pragma once

#include "base/Arithmetic.h"

#include <array>

namespace corvath {

constexpr size_t kAdpcmBlockSize = 16;
constexpr size_t kAdpcmBlockSamples = 28;
constexpr u32 kAdpcmFilterCount = 5;
constexpr u32 kAdpcmMaxShift = 12;

/// The second byte of a block.
enum class AdpcmFlag : u8 {
    End = 1,
    Repeat = 2,
    LoopStart = 4,
};

/// The last two samples decoded.
struct AdpcmHistory {
    s32 s1 = 0;
    s32 s2 = 0;

    bool operator==(const AdpcmHistory&) const = default;

    static constexpr std::array<s32, kAdpcmFilterCount> kPositive{0, 60, 115, 98, 122};
    static constexpr std::array<s32, kAdpcmFilterCount> kNegative{0, 0, -52, -55, -60};

    s32 predict(u32 filter) const { return (kPositive[filter] * s1 + kNegative[filter] * s2 + 32) >> 6; }

    /// Decodes the low four bits of `nibble`.
    s16 decode(u32 nibble, u32 shift, u32 filter) { return add(wrap16(nibble << 12) >> shift, filter); }

    /// The next sample, `difference` plus the prediction. Added before the shift, as a whole number of 64ths, the
    /// difference stays out of the chain from one sample to the next.
    s16 add(s32 difference, u32 filter)
    {
        const s32 known = kNegative[filter] * s2 + 32 + difference * 64;
        s32 sample = (kPositive[filter] * s1 + known) >> 6;
        // A branch that is never taken keeps the clamp out of the chain from one sample to the next.
        if (sample != wrap16(sample)) [[unlikely]]
            sample = saturate<s16>(sample);
        s2 = s1;
        s1 = sample;
        return static_cast<s16>(sample);
    }
};

void decodeAdpcmBlock(std::span<const u8, kAdpcmBlockSize> block, AdpcmHistory& history,
                      std::span<s16, kAdpcmBlockSamples> samples);

} // namespace corvath
