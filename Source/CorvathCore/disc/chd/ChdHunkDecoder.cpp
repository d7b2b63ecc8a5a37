/*
 * Turns one compressed hunk into plain bytes by passing it to the decoder its codec names. The CD
 * codecs split their input into a sector stream and a subcode stream, decode each into a scratch
 * buffer and then weave the two together frame by frame. `decodeCdHunk` does this by calling
 * `decompress` again with plain codecs, so the recursion is one level deep. Scratch buffers and
 * codec states are members, so a decoder can serve only one call at a time.
 */
#include "disc/chd/ChdHunkDecoder.h"

#include "disc/image/CdSectorEcc.h"

namespace corvath {

namespace {

constexpr size_t kSubcodeBytes = kSubchannelSectorSize - kRawSectorSize;

} // namespace

bool ChdHunkDecoder::decompress(ChdCodec codec, ByteSpan input, std::span<u8> output)
{
    switch (codec) {
    case ChdCodec::Zlib: return inflateHunk(inflater_, input, output);
    case ChdCodec::Lzma: return decodeLzmaHunk(lzma_, input, output);
    case ChdCodec::Huff: return decodeHuffHunk(huffman_, input, output);
    case ChdCodec::Flac: return decodeTaggedFlacHunk(input, output);
    case ChdCodec::Zstd: return decodeZstdHunk(zstd_, input, output);
    case ChdCodec::CdZlib: return decodeCdHunk(ChdCodec::Zlib, ChdCodec::Zlib, input, output);
    case ChdCodec::CdLzma: return decodeCdHunk(ChdCodec::Lzma, ChdCodec::Zlib, input, output);
    case ChdCodec::CdZstd: return decodeCdHunk(ChdCodec::Zstd, ChdCodec::Zstd, input, output);
    case ChdCodec::CdFlac: return decodeCdFlacHunk(input, output);
    default: return false;
    }
}

/// A letter in front gives the samples' byte order.
bool ChdHunkDecoder::decodeTaggedFlacHunk(ByteSpan input, std::span<u8> output)
{
    ByteReader in(input);
    const char letter = in.read<char>();
    return (letter == 'L' || letter == 'B') && output.size() % 4 == 0 &&
           decodeFlacHunk(flacChannels_, in.rest(), output, letter == 'B' ? std::endian::big : std::endian::little);
}

bool ChdHunkDecoder::decodeCdHunk(ChdCodec sectorCodec, ChdCodec subcodeCodec, ByteSpan input, std::span<u8> output)
{
    const size_t frames = output.size() / kSubchannelSectorSize;
    ByteReader in(input);
    // One bit for each frame comes first, rounded up to whole bytes, then the sector stream's
    // length in 2 or 3 bytes, then that stream; the subcode is whatever remains. A hunk of 8
    // frames has 1 byte of bits.
    BitReaderLsb lacksEcc(in.bytes((frames + 7) / 8));
    const ByteSpan sectorStream = in.bytes(in.readBigEndian(output.size() <= UINT16_MAX ? 2 : 3));
    // `prepareCdStreams` must run before either `decompress`, since the sizes it gives the scratch
    // buffers are the sizes the codecs have to fill.
    if (in.overran() || !prepareCdStreams(output.size()) || !decompress(sectorCodec, sectorStream, sectors_) ||
        !decompress(subcodeCodec, in.rest(), subcode_))
        return false;

    interleaveCdStreams(output);
    for (size_t frame = 0; frame < frames; ++frame) {
        // A bit is taken for every frame, set or not, to stay in step. The rebuild works on the
        // woven output, so it follows `interleaveCdStreams`, and it is given the sector without
        // its subcode.
        if (lacksEcc.read(1))
            rebuildCdSectorEcc(output.subspan(frame * kSubchannelSectorSize).first<kRawSectorSize>());
    }
    return true;
}

bool ChdHunkDecoder::decodeCdFlacHunk(ByteSpan input, std::span<u8> output)
{
    if (!prepareCdStreams(output.size()))
        return false;
    // No length is stored here: the FLAC decoder reports how many bytes it used, and the deflated
    // subcode starts right there.
    const std::optional<size_t> used = decodeFlacHunk(flacChannels_, input, sectors_, std::endian::big);
    if (!used || !inflateHunk(inflater_, input.subspan(*used), subcode_))
        return false;
    interleaveCdStreams(output);
    return true;
}

bool ChdHunkDecoder::prepareCdStreams(size_t outputBytes)
{
    const size_t frames = outputBytes / kSubchannelSectorSize;
    sectors_.resize(frames * kRawSectorSize);
    subcode_.resize(frames * kSubcodeBytes);
    return outputBytes % kSubchannelSectorSize == 0;
}

// `output` must be a whole number of frames, as `prepareCdStreams` has checked, because the loop
// stops only on meeting its end exactly.
void ChdHunkDecoder::interleaveCdStreams(std::span<u8> output) const
{
    auto to = output.begin();
    for (size_t frame = 0; to != output.end(); ++frame) {
        to = std::copy_n(sectors_.begin() + frame * kRawSectorSize, kRawSectorSize, to);
        to = std::copy_n(subcode_.begin() + frame * kSubcodeBytes, kSubcodeBytes, to);
    }
}

} // namespace corvath
