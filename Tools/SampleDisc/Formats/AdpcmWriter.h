// Encodes samples as the sound unit's 4-bit ADPCM.
#pragma once

#include "Formats/BuildError.h"
#include "sound/spu/Adpcm.h"

namespace sample {

struct EncodedBlock {
    u8 shift = 0;
    u8 filter = 0;
    std::array<u8, kAdpcmBlockSamples> nibbles{};
};

/// The closest of all shifts and the first `filterCount` filters. `history` is the decoder's, and moves on.
EncodedBlock encodeAdpcmBlock(std::span<const s16, kAdpcmBlockSamples> samples, AdpcmHistory& history,
                              u32 filterCount = kAdpcmFilterCount);

/// Whole blocks with their flags. A loop runs from `loopStart` to the end, and both must fall on a block's edge.
Bytes writeAdpcm(std::vector<s16> samples, std::optional<size_t> loopStart = std::nullopt);

} // namespace sample
