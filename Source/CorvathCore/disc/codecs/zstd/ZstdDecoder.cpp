/*
 * Decodes a hunk frame by frame, each into what the earlier ones left of the output. A frame is a
 * header, then blocks up to the one marked last, then perhaps a checksum. A compressed block
 * passes through the literals decoder first, because the sequences decoder takes those literals as
 * its input. Any failure ends the whole hunk, and the output may by then be partly written.
 */
#include "disc/codecs/zstd/ZstdDecoder.h"

#include "base/Arithmetic.h"
#include "disc/codecs/Checksums.h"

#include <optional>

namespace corvath {

namespace {

constexpr u32 kFrameMagic = 0xFD2FB528;
/// With any value in its lowest four bits.
constexpr u32 kSkippableMagic = 0x184D2A50;

enum class BlockType : u32 { Raw, Rle, Compressed };

struct FrameHeader {
    std::optional<u64> contentSize;
    bool hasChecksum = false;
};

u64 readLittleEndian(ByteReader& in, size_t width)
{
    u64 value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= u64{in.read<u8>()} << (8 * i);
    return value;
}

std::optional<FrameHeader> readFrameHeader(ByteReader& in)
{
    constexpr size_t kDictionaryIdBytes[] = {0, 1, 2, 4};
    const u32 descriptor = in.read<u8>();
    const bool reserved = bitField(descriptor, 3, 1);
    const bool singleSegment = bitField(descriptor, 5, 1);
    const u32 sizeCode = bitField(descriptor, 6, 2);
    FrameHeader header{.hasChecksum = bitField(descriptor, 2, 1) != 0};

    // The window descriptor does not matter: the window is the whole output.
    in.skip(singleSegment ? 0 : 1);
    const u64 dictionary = readLittleEndian(in, kDictionaryIdBytes[bitField(descriptor, 0, 2)]);
    // The size takes 1, 2, 4 or 8 bytes, and the two-byte form counts from 256: a stored 44 means
    // 300. Code 0 means one byte in a single segment, and otherwise no size at all.
    if (sizeCode > 0 || singleSegment)
        header.contentSize = readLittleEndian(in, size_t{1} << sizeCode) + (sizeCode == 1 ? 256 : 0);
    if (reserved || dictionary != 0 || in.overran())
        return std::nullopt;
    return header;
}

bool decodeZstdBlock(ZstdDecoder& decoder, ByteSpan content, DecodeOutput& out)
{
    ByteReader block(content);
    return decoder.literals.decodeZstdLiterals(block) &&
           decoder.sequences.decodeZstdSequences(block, decoder.literals.bytes(), out);
}

// `size` counts input bytes, except for Rle, where one input byte is repeated `size` times. The
// two-bit type can also be 3, which matches no case and fails.
bool decodeBlockOfType(ZstdDecoder& decoder, BlockType type, size_t size, ByteReader& in, DecodeOutput& out)
{
    switch (type) {
    case BlockType::Raw: return out.put(in.bytes(size));
    case BlockType::Rle: return out.fill(in.read<u8>(), size);
    case BlockType::Compressed: return decodeZstdBlock(decoder, in.bytes(size), out);
    }
    return false;
}

bool decodeFrame(ZstdDecoder& decoder, ByteReader& in, DecodeOutput& out)
{
    const std::optional<FrameHeader> header = readFrameHeader(in);
    if (!header)
        return false;
    // Once a frame, not once a block: a Treeless block needs the Huffman table of an earlier
    // block.
    decoder.resetFrame();
    for (bool last = false; !last;) {
        // A header of 37 is binary 100101: the last block, type 2 (Compressed), size 4.
        const u32 block = static_cast<u32>(readLittleEndian(in, 3));
        const size_t size = bitField(block, 3, 21);
        last = bitField(block, 0, 1);
        if (size > kZstdMaxBlockSize ||
            !decodeBlockOfType(decoder, static_cast<BlockType>(bitField(block, 1, 2)), size, in, out) || in.overran())
            return false;
    }
    // A frame that states no size passes the first test. The checksum covers this frame's output
    // alone, and reading it past the end is left for decodeZstdHunk to notice.
    return header->contentSize.value_or(out.position()) == out.position() &&
           (!header->hasChecksum || in.read<u32>() == static_cast<u32>(xxh64(out.written())));
}

} // namespace

void ZstdDecoder::resetFrame()
{
    literals.resetFrame();
    sequences.resetFrame();
}

bool decodeZstdHunk(ZstdDecoder& decoder, ByteSpan input, std::span<u8> output)
{
    ByteReader in(input);
    while (!in.atEnd()) {
        // Each frame has an output of its own, so that no match reaches into the one before.
        DecodeOutput frame(output);
        const u32 magic = in.read<u32>();
        if ((magic & ~0xFU) == kSkippableMagic)
            in.skip(in.read<u32>());
        else if (magic != kFrameMagic || !decodeFrame(decoder, in, frame))
            return false;
        // A skippable frame has written nothing, so the output stays as it was.
        output = output.subspan(frame.position());
    }
    return !in.overran() && output.empty();
}

} // namespace corvath
