// A movie's sound: CD-XA ADPCM sectors, and their conversion from 37,800 Hz to the sound unit's 44,100 Hz.
#pragma once

#include "sound/spu/Adpcm.h"

namespace corvath {

constexpr u32 kXaRate = 37'800;
constexpr u32 kXaFilterCount = 4;

/// A sector holds groups, and a group holds units of 28 samples: first a parameter byte for each unit, and then
/// four bytes for each of the 28 moments.
constexpr size_t kXaGroupCount = 18;
constexpr size_t kXaGroupSize = 128;
constexpr size_t kXaParameterOffset = 4;
constexpr size_t kXaSampleOffset = 16;
constexpr size_t kXaWordSize = 4;

struct XaCoding {
    bool stereo = false;
    bool halfRate = false; ///< 18,900 Hz.
    bool eightBit = false;

    size_t channels() const { return stereo ? 2 : 1; }
    size_t unitsPerGroup() const { return eightBit ? 4 : 8; }
};

/// Of the left and the right channel. Mono uses the first.
using XaHistory = std::array<AdpcmHistory, 2>;

XaCoding readXaCoding(u8 codingInfo);

/// Appends the sector's samples, interleaved when they are stereo.
void decodeXaSector(ByteSpan userData, XaCoding coding, XaHistory& history, std::vector<s16>& samples);

/// The console's interpolator, which makes seven frames of every six.
struct XaResampler {
    static constexpr s32 kInputFrames = 6;
    using Ring = std::array<s16, 32>;

    Ring left{};
    Ring right{};
    u32 position = 0;
    s32 countdown = kInputFrames;
};

/// Takes whole frames of one or two channels, and appends stereo frames.
void resampleXa(XaResampler& resampler, std::span<const s16> samples, size_t channels, std::vector<s16>& out);

} // namespace corvath
