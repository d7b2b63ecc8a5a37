// Zstandard frames (RFC 8878), without dictionaries, into a buffer of known size.
#pragma once

#include "disc/codecs/zstd/ZstdLiterals.h"
#include "disc/codecs/zstd/ZstdSequences.h"

namespace corvath {

/// Storage that is kept from one hunk to the next.
struct ZstdDecoder {
    ZstdLiterals literals;
    ZstdSequences sequences;

    void resetFrame();
};

/// True only when the input is nothing but sound frames, and they fill the output exactly.
bool decodeZstdHunk(ZstdDecoder& decoder, ByteSpan input, std::span<u8> output);

} // namespace corvath
