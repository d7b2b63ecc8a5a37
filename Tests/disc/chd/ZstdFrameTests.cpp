// Zstandard frames made by hand, for the cases that an encoder never writes. What each should give is what the
// reference decoder (the zstd command) makes of the same bytes.
#include "disc/codecs/zstd/ZstdDecoder.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

Bytes operator+(Bytes front, const Bytes& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

Bytes text(std::string_view characters)
{
    return Bytes(characters.begin(), characters.end());
}

/// A single-segment frame whose content size is one byte.
Bytes frame(u8 contentSize, const Bytes& blocks)
{
    return Bytes{0x28, 0xB5, 0x2F, 0xFD, 0x20, contentSize} + blocks;
}

/// A block of raw bytes.
Bytes rawBlock(const Bytes& bytes, bool last)
{
    const u32 header = static_cast<u32>(bytes.size()) << 3 | u32{last};
    return Bytes{u8(header), u8(header >> 8), u8(header >> 16)} + bytes;
}

/// A compressed block without literals whose sequences all take the same codes, each table being one symbol (RLE
/// mode): literal length 0, match length 3, and the given offset code, whose extra bits the stream holds.
Bytes sequenceBlock(u8 sequences, u8 offsetCode, u8 stream)
{
    return Bytes{0x3D, 0, 0, 0x00, sequences, 0x54, 0, offsetCode, 0, stream};
}

std::optional<Bytes> decode(const Bytes& input, size_t size)
{
    static ZstdDecoder decoder;
    Bytes output(size);
    return decodeZstdHunk(decoder, input, output) ? std::optional(output) : std::nullopt;
}

TEST(ZstdFrames, DecodeAsTheReferenceDecoderDoes)
{
    const Bytes eight = frame(8, rawBlock(text("ABCDEFGH"), true));
    // Frames with a content size of four bytes: 131,072 and 131,073.
    const Bytes largest{0x28, 0xB5, 0x2F, 0xFD, 0xA0, 0x00, 0x00, 0x02, 0x00};
    const Bytes tooLarge{0x28, 0xB5, 0x2F, 0xFD, 0xA0, 0x01, 0x00, 0x02, 0x00};

    const struct {
        const char* name;
        Bytes input;
        std::optional<Bytes> output;
        size_t size = output ? output->size() : 8;
    } cases[] = {
        {"one raw block", eight, text("ABCDEFGH")},
        {"a skippable frame first", Bytes{0x5F, 0x2A, 0x4D, 0x18, 2, 0, 0, 0, 9, 9} + eight, text("ABCDEFGH")},
        {"three bytes after the frame", eight + Bytes{0, 0, 0}, std::nullopt},
        {"a dictionary of id 0", Bytes{0x28, 0xB5, 0x2F, 0xFD, 0x21, 0, 8} + rawBlock(text("ABCDEFGH"), true),
         text("ABCDEFGH")},
        {"a dictionary of id 7", Bytes{0x28, 0xB5, 0x2F, 0xFD, 0x21, 7, 8} + rawBlock(text("ABCDEFGH"), true),
         std::nullopt},
        {"the largest block", largest + rawBlock(Bytes(131072, 5), true), Bytes(131072, 5)},
        {"a block larger than that", tooLarge + rawBlock(Bytes(131073, 5), true), std::nullopt, 131073},
        // Offset value 2 without literals names the third repeat offset, 8; value 3 then names the first less
        // one, 8 - 1.
        {"repeat offsets without literals", frame(14, rawBlock(text("ABCDEFGH"), false) + sequenceBlock(2, 1, 0x05)),
         text("ABCDEFGHABCEFG")},
        // Offset value 1 without literals names the second repeat offset, 4, which only the frame's own bytes
        // may serve.
        {"a match within its frame", eight + frame(7, rawBlock(text("WXYZ"), false) + sequenceBlock(1, 0, 0x01)),
         text("ABCDEFGHWXYZWXY")},
        {"a match into the frame before", eight + frame(3, sequenceBlock(1, 0, 0x01)), std::nullopt, 11},
    };
    for (const auto& each : cases)
        EXPECT_EQ(decode(each.input, each.size), each.output) << each.name;
}

} // namespace
} // namespace corvath::test
