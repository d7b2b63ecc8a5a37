/*
 * Expands a 16-byte block to 28 samples: the first byte gives shift and filter, the second is
 * skipped, and the other 14 hold two samples each, low half first.
 */
#include "sound/spu/Adpcm.h"

#include <algorithm>

namespace corvath {

void decodeAdpcmBlock(std::span<const u8, kAdpcmBlockSize> block, AdpcmHistory& history,
                      std::span<s16, kAdpcmBlockSamples> samples)
{
    constexpr u32 kReservedShiftActsAs = 9;
    const u32 statedShift = bitField(block[0], 0, 4);
    const u32 shift = statedShift > kAdpcmMaxShift ? kReservedShiftActsAs : statedShift;
    // Three bits reach 7, but the predictor tables end at 4.
    const u32 filter = std::min(bitField(block[0], 4, 3), kAdpcmFilterCount - 1);

    AdpcmHistory running = history;
    size_t next = 0;
    for (const u8 pair : block.subspan<2>()) {
        samples[next++] = running.decode(pair, shift, filter);
        samples[next++] = running.decode(pair >> 4, shift, filter);
    }
    history = running;
}

} // namespace corvath
