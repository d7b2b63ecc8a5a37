/*
 * Encodes interleaved stereo samples into sound groups and packs kXaGroupCount groups into each
 * sector. One history per channel runs through the whole sound, so groups must be encoded in
 * playing order.
 */
#include "Formats/XaWriter.h"

#include "Formats/AdpcmWriter.h"
#include "sound/movie/XaAudio.h"

namespace sample {

namespace {

constexpr u8 kStereoCoding = 1;
constexpr size_t kUnits = 8;
constexpr size_t kGroupSamples = kUnits * kAdpcmBlockSamples;

void writeGroup(std::span<const s16> samples, XaHistory& history, std::span<u8> group)
{
    for (size_t unit = 0; unit < kUnits; ++unit) {
        const size_t channel = unit % 2;
        std::array<s16, kAdpcmBlockSamples> own;
        for (size_t n = 0; n < own.size(); ++n)
            own[n] = samples[(unit / 2 * own.size() + n) * 2 + channel];
        // Units 0, 2, 4 and 6 carry the left channel's successive blocks and the odd ones the
        // right's, so each history meets its blocks in order.
        const EncodedBlock block = encodeAdpcmBlock(own, history[channel], kXaFilterCount);

        // Each half of the parameters is stored twice.
        const size_t place = kXaParameterOffset + unit;
        // Unit 1 goes to places 1 and -3 from the offset, unit 5 to 5 and 9.
        group[place] = group[unit < 4 ? place - 4 : place + 4] = static_cast<u8>(block.filter << 4 | block.shift);
        // Two units share a byte, left in the low nibble and right in the high, so the group must
        // start zeroed.
        for (size_t n = 0; n < own.size(); ++n)
            group[kXaSampleOffset + kXaWordSize * n + unit / 2] |= block.nibbles[n] << 4 * channel;
    }
}

} // namespace

std::vector<XaSector> writeXaSectors(std::vector<s16> samples)
{
    samples.resize(roundUp(samples.size(), kXaGroupCount * kGroupSamples));
    std::vector<XaSector> sectors;
    XaHistory history;
    for (size_t group = 0; group < samples.size() / kGroupSamples; ++group) {
        if (group % kXaGroupCount == 0)
            sectors.push_back({.submode = {Submode::Audio, Submode::Form2, Submode::RealTime},
                               .codingInfo = kStereoCoding,
                               .data = Bytes(kForm2DataSize)});
        writeGroup(std::span(samples).subspan(group * kGroupSamples), history,
                   std::span(sectors.back().data).subspan(group % kXaGroupCount * kXaGroupSize));
    }
    return sectors;
}

} // namespace sample
