/*
 * Turns 16-bit samples into ADPCM blocks by trying each filter and shift and keeping the pair
 * whose decoded result lies nearest the input. writeAdpcm cuts the samples into blocks and passes
 * one history through encodeAdpcmBlock, so blocks must be encoded in playing order. Each block
 * becomes two header bytes, then its samples two to a byte.
 */
#include "Formats/AdpcmWriter.h"

#include "base/Flags.h"

#include <algorithm>

namespace sample {

EncodedBlock encodeAdpcmBlock(std::span<const s16, kAdpcmBlockSamples> samples, AdpcmHistory& history, u32 filterCount)
{
    // Trials start from this copy, because history is overwritten whenever a better pair turns up.
    const AdpcmHistory before = history;
    EncodedBlock best;
    s64 leastError = std::numeric_limits<s64>::max();
    for (u8 filter = 0; filter < filterCount; ++filter) {
        for (u8 shift = 0; shift <= kAdpcmMaxShift; ++shift) {
            EncodedBlock block{shift, filter};
            AdpcmHistory trial = before;
            s64 error = 0;
            const u32 stepBits = kAdpcmMaxShift - shift;
            for (size_t n = 0; n < samples.size() && error < leastError; ++n) {
                // Half a step is added so that the shift rounds to nearest: with stepBits 4, a
                // difference of 24 gives (24 + 8) >> 4 = 2.
                const s32 steps = (samples[n] - trial.predict(filter) + (1 << stepBits >> 1)) >> stepBits;
                block.nibbles[n] = std::clamp(steps, -8, 7) & 0xF;
                // Measured on decoded output, so what clamping loses counts as well.
                const s64 miss = samples[n] - trial.decode(block.nibbles[n], shift, filter);
                error += miss * miss;
            }
            if (error < leastError) {
                leastError = error;
                best = block;
                history = trial;
            }
        }
    }
    return best;
}

Bytes writeAdpcm(std::vector<s16> samples, std::optional<size_t> loopStart)
{
    if (loopStart && (*loopStart % kAdpcmBlockSamples != 0 || samples.size() % kAdpcmBlockSamples != 0))
        refuse("a sample's loop does not fall on ADPCM blocks");
    samples.resize(roundUp(samples.size(), kAdpcmBlockSamples));

    Bytes bytes;
    AdpcmHistory history;
    for (size_t first = 0; first < samples.size(); first += kAdpcmBlockSamples) {
        const EncodedBlock block =
            encodeAdpcmBlock(std::span(samples).subspan(first).first<kAdpcmBlockSamples>(), history);
        Flags<AdpcmFlag> flags;
        // Without a loop, the first block is marked as the start.
        flags.set(AdpcmFlag::LoopStart, first == loopStart.value_or(0));
        flags.set(AdpcmFlag::Repeat, loopStart && first >= *loopStart);
        flags.set(AdpcmFlag::End, first + kAdpcmBlockSamples == samples.size());

        bytes.push_back(static_cast<u8>(block.filter << 4 | block.shift));
        bytes.push_back(flags.bits());
        // The earlier sample takes the low nibble.
        for (size_t n = 0; n < kAdpcmBlockSamples; n += 2)
            bytes.push_back(static_cast<u8>(block.nibbles[n + 1] << 4 | block.nibbles[n]));
    }
    return bytes;
}

} // namespace sample
