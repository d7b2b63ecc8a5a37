// Decodes one hunk of a CHD with whichever codec it names. Each thread has its own; nothing in it carries meaning
// from one hunk to the next.
#pragma once

#include "disc/chd/ChdHeader.h"
#include "disc/codecs/FlacDecoder.h"
#include "disc/codecs/HuffmanDecoder.h"
#include "disc/codecs/Inflater.h"
#include "disc/codecs/LzmaDecoder.h"
#include "disc/codecs/zstd/ZstdDecoder.h"

namespace corvath {

class ChdHunkDecoder {
public:
    /// True only when the codec accepts the input and fills the output exactly.
    bool decompress(ChdCodec codec, ByteSpan input, std::span<u8> output);

    /// Room for the caller to read a hunk's stored bytes into.
    Bytes compressed;
    /// Room for a hunk decoded on the decoder's thread, where no buffer of the caller's holds it.
    Bytes decoded;

private:
    bool decodeTaggedFlacHunk(ByteSpan input, std::span<u8> output);

    // The CD codecs store all the frames' sectors as one stream and their subcode as another.
    bool decodeCdHunk(ChdCodec sectorCodec, ChdCodec subcodeCodec, ByteSpan input, std::span<u8> output);
    bool decodeCdFlacHunk(ByteSpan input, std::span<u8> output);
    bool prepareCdStreams(size_t outputBytes);
    void interleaveCdStreams(std::span<u8> output) const;

    Bytes sectors_;
    Bytes subcode_;
    Inflater inflater_;
    LzmaDecoder lzma_{3, 0, 2};
    FlacChannels flacChannels_;
    HuffmanDecoder huffman_{256, 16};
    ZstdDecoder zstd_;
};

} // namespace corvath
