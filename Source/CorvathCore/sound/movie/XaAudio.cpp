/*
 * Decodes XA sectors into 16-bit samples and resamples them by 7 to 6. A sector is taken group by
 * group and unit by unit, with each channel's ADPCM history carried from one unit to the next and
 * on into the next sector. The resampler likewise keeps its rings, position and countdown between
 * calls, so sectors must arrive in playing order and the joins between them are not heard as
 * restarts.
 */
#include "sound/movie/XaAudio.h"

#include "base/ByteReader.h"

namespace corvath {

namespace {

using XaGroup = std::array<u8, kXaGroupSize>;

/// What a shift above 12 acts as.
constexpr u32 kReservedShift = 9;

// Must not exceed the ring's 32 entries, or the oldest taps would read newer samples.
constexpr size_t kTaps = 29;

/// Q15 weights for each of the seven output frames, from the newest input frame back.
// clang-format off
constexpr s16 kPhases[7][kTaps]{
    {0, 0, 0, 0, 0, -2, 10, -34, 65, -84, 52, 9, -266, 1024, -2680, 9036, 26516, -6016, 3021, -1571, 848, -365,
     107, 10, -16, 17, -8, 3, -1},
    {0, 0, 0, -2, 0, 3, -19, 60, -75, 162, -227, 306, -67, -615, 3229, 29883, -4532, 2488, -1471, 882, -424, 166,
     -27, 5, 6, -8, 3, -1, 0},
    {0, 0, -1, 3, -2, -5, 31, -74, 179, -402, 689, -926, 1272, -1446, 31033, -1446, 1272, -926, 689, -402, 179,
     -74, 31, -5, -2, 3, -1, 0, 0},
    {0, -1, 3, -8, 6, 5, -27, 166, -424, 882, -1471, 2488, -4532, 29883, 3229, -615, -67, 306, -227, 162, -75, 60,
     -19, 3, 0, -2, 0, 0, 0},
    {-1, 3, -8, 17, -16, 10, 107, -365, 848, -1571, 3021, -6016, 26516, 9036, -2680, 1024, -266, 9, 52, -84, 65,
     -34, 10, -1, 0, 1, 0, 0, 0},
    {2, -8, 16, -35, 43, 26, -235, 635, -1352, 2810, -5882, 21472, 15367, -4681, 2062, -839, 347, -68, -23, 70,
     -35, 17, -5, 0, 0, 0, 0, 0, 0},
    {-5, 17, -35, 70, -23, -68, 347, -839, 2062, -4681, 15367, 21472, -5882, 2810, -1352, 635, -235, 26, 43, -35,
     16, -8, 2, 0, 0, 0, 0, 0, 0},
};
// clang-format on

void decodeUnit(const XaGroup& group, size_t unit, XaCoding coding, XaHistory& history, std::span<s16> groupSamples)
{
    const u8 parameter = group[kXaParameterOffset + unit];
    // The parameter byte holds the shift in its low four bits and the filter in the two above.
    const u32 shift = bitField(parameter, 0, 4) > kAdpcmMaxShift ? kReservedShift : bitField(parameter, 0, 4);
    const u32 filter = bitField(parameter, 4, 2);
    const size_t channels = coding.channels();
    const size_t channel = unit % channels;

    for (size_t n = 0; n < kAdpcmBlockSamples; ++n) {
        const size_t word = kXaSampleOffset + kXaWordSize * n;
        // `wrap16` drops the bits above the wanted nibble and makes its top bit the sign. From a
        // byte 0xA7, the even unit gets 0x7000 and the odd one 0xA000, which is negative, so the
        // later right shift keeps the sign.
        const s16 raw =
            wrap16(coding.eightBit ? group[word + unit] << 8 : group[word + unit / 2] >> unit % 2 * 4 << 12);
        // In stereo, units alternate between left and right. Unit 3 at n = 5 is the right
        // channel's frame 28 + 5 = 33, which is sample 67 of the group.
        const size_t frame = unit / channels * kAdpcmBlockSamples + n;
        groupSamples[frame * channels + channel] = history[channel].add(raw >> shift, filter);
    }
}

s16 interpolate(const XaResampler::Ring& ring, u32 position, const s16 (&weights)[kTaps])
{
    s32 sum = 0;
    // `position` is the slot to be written next, so the newest sample lies one before it. At
    // position 0 the unsigned subtraction wraps, and the remainder is still slot 31 because the
    // ring's size is a power of two.
    for (u32 tap = 0; tap < kTaps; ++tap)
        sum += ring[(position - 1 - tap) % ring.size()] * weights[tap] >> 15;
    return saturate<s16>(sum);
}

} // namespace

// In each two-bit field only the value 1 sets the flag; the others count as mono, full rate or
// four bits.
XaCoding readXaCoding(u8 codingInfo)
{
    return {bitField(codingInfo, 0, 2) == 1, bitField(codingInfo, 2, 2) == 1, bitField(codingInfo, 4, 2) == 1};
}

void decodeXaSector(ByteSpan userData, XaCoding coding, XaHistory& history, std::vector<s16>& samples)
{
    const size_t groupLength = coding.unitsPerGroup() * kAdpcmBlockSamples;
    ByteReader in(userData);
    for (size_t n = 0; n < kXaGroupCount; ++n) {
        const auto group = in.read<XaGroup>();
        samples.resize(samples.size() + groupLength);
        for (size_t unit = 0; unit < coding.unitsPerGroup(); ++unit)
            decodeUnit(group, unit, coding, history, std::span(samples).last(groupLength));
    }
}

// A 4-bit stereo sector gives 2,016 frames, which become 336 * 7 = 2,352. Mono puts its one sample
// in both rings. Input frames that do not fill a group of six stay in the rings, and the countdown
// remembers them for the next call.
void resampleXa(XaResampler& resampler, std::span<const s16> samples, size_t channels, std::vector<s16>& out)
{
    for (; samples.size() >= channels; samples = samples.subspan(channels)) {
        resampler.left[resampler.position] = samples[0];
        resampler.right[resampler.position] = samples[channels - 1];
        resampler.position = (resampler.position + 1) % resampler.left.size();
        if (--resampler.countdown > 0)
            continue;
        resampler.countdown = XaResampler::kInputFrames;
        for (const auto& weights : kPhases) {
            out.push_back(interpolate(resampler.left, resampler.position, weights));
            out.push_back(interpolate(resampler.right, resampler.position, weights));
        }
    }
}

} // namespace corvath
