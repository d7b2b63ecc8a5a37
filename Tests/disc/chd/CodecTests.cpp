#include "Encoders.h"
#include "Support/Mutation.h"
#include "base/ByteWriter.h"
#include "disc/chd/ChdHunkDecoder.h"
#include "disc/codecs/Checksums.h"
#include "disc/codecs/LzmaDecoder.h"

#include <gtest/gtest.h>

namespace corvath::test {

namespace {

Bytes joined(Bytes front, const Bytes& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

struct Encoder {
    const char* name;
    ChdCodec codec;
    Bytes (*encode)(ByteSpan);
};

const Encoder kEncoders[] = {
    {"zlib 0", ChdCodec::Zlib, [](ByteSpan data) { return deflateWithZlib(data, 0); }},
    {"zlib 1, fixed codes", ChdCodec::Zlib, [](ByteSpan data) { return deflateWithZlib(data, 1, true); }},
    {"zlib 9", ChdCodec::Zlib, [](ByteSpan data) { return deflateWithZlib(data, 9); }},
    {"lzma 0, end marker", ChdCodec::Lzma, [](ByteSpan data) { return encodeWithLiblzma(data, 0, true); }},
    {"lzma 9", ChdCodec::Lzma, [](ByteSpan data) { return encodeWithLiblzma(data, 9, false); }},
    {"flac 0", ChdCodec::Flac, [](ByteSpan data) { return joined({'L'}, encodeWithFlac(data, 0, 192)); }},
    {"flac 8", ChdCodec::Flac, [](ByteSpan data) { return joined({'L'}, encodeWithFlac(data, 8, 4096)); }},
    {"flac 8, predictors to order 32", ChdCodec::Flac,
     [](ByteSpan data) { return joined({'L'}, encodeWithFlac(data, 8, 4096, 32)); }},
    {"zstd -5", ChdCodec::Zstd, [](ByteSpan data) { return encodeWithLibzstd(data, -5); }},
    {"zstd 3, checksum", ChdCodec::Zstd, [](ByteSpan data) { return encodeWithLibzstd(data, 3, true); }},
    {"zstd 19", ChdCodec::Zstd, [](ByteSpan data) { return encodeWithLibzstd(data, 19); }},
};

std::optional<Bytes> decoded(ChdCodec codec, const Bytes& input, size_t size)
{
    static ChdHunkDecoder decoder;
    Bytes output(size);
    return decoder.decompress(codec, input, output) ? std::optional(output) : std::nullopt;
}

} // namespace

TEST(Codecs, ReadWhatOutsideEncodersWrite)
{
    for (const Texture texture : {Texture::Words, Texture::Skewed, Texture::Runs, Texture::Noise, Texture::Music}) {
        for (const size_t size : {4, 300, 5004, 280'000}) {
            const Bytes data = makeData(texture, size);
            for (const Encoder& encoder : kEncoders) {
                EXPECT_TRUE(decoded(encoder.codec, encoder.encode(data), size) == data)
                    << encoder.name << ", texture " << int(texture) << ", " << size << " bytes";
            }
        }
    }
}

TEST(Codecs, AStreamMustBeWholeAndFillItsOutputExactly)
{
    const Bytes data = makeData(Texture::Words, 2000);
    for (const Encoder& encoder : kEncoders) {
        Bytes stream = encoder.encode(data);
        EXPECT_FALSE(decoded(encoder.codec, stream, 2004)) << encoder.name;
        // FLAC alone drops what its last frame has too much.
        EXPECT_EQ(decoded(encoder.codec, stream, 1996).has_value(), encoder.codec == ChdCodec::Flac) << encoder.name;
        if (encoder.codec == ChdCodec::Lzma || encoder.codec == ChdCodec::Zstd) {
            EXPECT_FALSE(decoded(encoder.codec, joined(stream, {0}), 2000)) << encoder.name;
        }
        stream.pop_back();
        EXPECT_FALSE(decoded(encoder.codec, stream, 2000)) << encoder.name;
    }
}

TEST(Codecs, DamagedStreamsStayInsideTheirBuffers)
{
    for (const Encoder& encoder : kEncoders) {
        const Bytes data = makeData(encoder.codec == ChdCodec::Flac ? Texture::Music : Texture::Words, 6000);
        const auto accepts = [&](const Bytes& stream) {
            return decoded(encoder.codec, stream, data.size()).has_value();
        };
        EXPECT_GT(forEachMutation(encoder.encode(data), accepts, {.cases = 1500}), 0) << encoder.name;
    }
}

/// Writes each value's bits most significant first, as FLAC stores them.
class MsbBits {
public:
    void put(u64 value, u32 count)
    {
        for (u32 bit = count; bit > 0; --bit) {
            if (used_ % 8 == 0)
                bytes_.push_back(0);
            bytes_.back() |= static_cast<u8>((value >> (bit - 1) & 1) << (7 - used_ % 8));
            ++used_;
        }
    }
    void unary(u32 zeros)
    {
        for (; zeros > 0; --zeros)
            put(0, 1);
        put(1, 1);
    }
    void alignToByte() { used_ = bytes_.size() * 8; }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    size_t used_ = 0;
};

// The CHD codecs fix lc 3, lp 0 and pb 2; a decoder made with other properties takes them from itself.
TEST(Lzma, ADecoderWithOtherPropertiesReadsWhatLiblzmaWritesWithThem)
{
    for (const LzmaShape shape : {LzmaShape{0, 0, 0}, LzmaShape{1, 3, 1}, LzmaShape{4, 0, 4}, LzmaShape{3, 0, 2}}) {
        LzmaDecoder decoder(shape.lc, shape.lp, shape.pb);
        for (const Texture texture : {Texture::Words, Texture::Music}) {
            const Bytes data = makeData(texture, 20'000);
            Bytes output(data.size());
            EXPECT_TRUE(decodeLzmaHunk(decoder, encodeWithLiblzma(data, 6, false, shape), output) && output == data)
                << shape.lc << shape.lp << shape.pb << ", texture " << int(texture);
        }
    }
}

// The range coder's five opening bytes: a zero, then a code that is not all ones; what is left must be used up.
TEST(Lzma, AStreamOpensWithAZeroAndACodeAndEndsWithItsLastByte)
{
    const struct {
        Bytes input;
        size_t outputSize;
        bool decodes;
    } cases[] = {
        {{}, 0, false},
        {{0, 0, 0, 0}, 0, false},
        {{0, 0, 0, 0, 0}, 0, true},
        {{0, 0, 0, 0, 0, 0}, 0, false},
        {{1, 0, 0, 0, 0}, 0, false},
        {{0, 0xFF, 0xFF, 0xFF, 0xFF}, 0, false},
        // With a full output the stream ends only where its code has come to rest at 0.
        {{0, 0xFF, 0xFF, 0xFF, 0xFE}, 0, false},
        // A zero byte's nine bits take in one more byte than there is, though the output is full and the code 0.
        {{0, 0, 0, 0, 0}, 1, false},
    };
    for (const auto& [input, outputSize, decodes] : cases) {
        LzmaDecoder decoder(3, 0, 2);
        Bytes output(outputSize);
        EXPECT_EQ(decodeLzmaHunk(decoder, input, output), decodes)
            << testing::PrintToString(input) << " into " << outputSize;
    }
}

// A new decoder for each, so that its copy of the input is no longer than the cut and the symbol it may be in.
TEST(Lzma, AStreamCutAnywhereFailsAndIsReadOnlyInsideItsCopy)
{
    const Bytes data = makeData(Texture::Noise, 600);
    const Bytes stream = encodeWithLiblzma(data, 6, false);
    for (size_t length = 0; length < stream.size(); ++length) {
        LzmaDecoder decoder(3, 0, 2);
        Bytes output(data.size());
        EXPECT_FALSE(decodeLzmaHunk(decoder, ByteSpan(stream).first(length), output)) << length;
    }
}

TEST(Flac, AResidualLongerThanAWordAndThoseAtTheEndOfTheInputDecode)
{
    // One frame of 32 samples: the left channel by the fixed predictor of order 0, Rice parameter 0, so that each
    // residual is its folded value in unary; the right one constant.
    const std::vector<s32> left{1, -1, 0,  40, 2, -35, 0, 0, 3, 1, -2, 0, 31, 0, 1, 1,
                                0, 0,  -1, 5,  0, 0,   0, 2, 1, 0, 0,  0, -1, 0, 2, 1};
    constexpr s32 kRight = 5;
    MsbBits frame;
    frame.put(0xFFF8, 16);
    frame.put(6, 4); // a block size of 8 bits follows, less one
    frame.put(0, 4);
    frame.put(1, 4); // two independent channels
    frame.put(4, 3); // 16 bits
    frame.put(0, 1);
    frame.put(0, 8); // frame number 0
    frame.put(left.size() - 1, 8);
    frame.put(flacCrc8(frame.bytes()), 8);
    frame.put(8 << 1, 8); // fixed, order 0, no wasted bits
    frame.put(0, 2 + 4 + 4);
    for (const s32 residual : left)
        frame.unary(static_cast<u32>(residual >= 0 ? 2 * residual : -2 * residual - 1));
    frame.put(0, 8); // constant
    frame.put(kRight, 16);
    frame.alignToByte();
    frame.put(flacCrc16(frame.bytes()), 16);

    ByteWriter expected;
    for (const s32 sample : left) {
        expected.write<s16>(static_cast<s16>(sample));
        expected.write<s16>(kRight);
    }
    EXPECT_EQ(decoded(ChdCodec::Flac, joined({'L'}, frame.bytes()), expected.data().size()), expected.data());
}

TEST(Zstd, FramesFollowOneAnotherAndEachChecksumHolds)
{
    const Bytes first = makeData(Texture::Words, 700);
    const Bytes second = makeData(Texture::Skewed, 300);
    Bytes checked = encodeWithLibzstd(first, 3, true);
    const Bytes rest = joined({0x5F, 0x2A, 0x4D, 0x18, 2, 0, 0, 0, 9, 9}, encodeWithLibzstd(second, 3));
    EXPECT_EQ(decoded(ChdCodec::Zstd, joined(checked, rest), 1000), joined(first, second));
    checked.back() ^= 1;
    EXPECT_FALSE(decoded(ChdCodec::Zstd, joined(checked, rest), 1000));
}

TEST(Checksums, AgreeWithThePublishedCheckValues)
{
    const Bytes digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc16Ccitt(digits), 0x29B1);
    EXPECT_EQ(flacCrc8(digits), 0xF4);
    EXPECT_EQ(flacCrc16(digits), 0xFEE8);
    EXPECT_EQ(xxh64({}), 0xEF46DB3751D8E999U);
}

// Long runs are folded in blocks of 16 bytes where the processor can, and finished through the tables; the values are
// Python's binascii.crc_hqx and a bit-by-bit CRC with FLAC's polynomial.
TEST(Checksums, LongRunsAgreeWithABitByBitCrc)
{
    const auto bytes = [](size_t count) {
        Bytes data(count);
        for (size_t i = 0; i < count; ++i)
            data[i] = static_cast<u8>(i * 7 + 3 * (i >> 8));
        return data;
    };
    const struct {
        size_t length;
        u16 ccitt;
        u16 ccittFrom1D0F;
        u16 flac;
    } cases[] = {{64, 0xF60C, 0xF560, 0x2BC6}, {1000, 0x4F2E, 0x30F1, 0x5637}, {19584, 0xACBA, 0x07B4, 0xB335}};
    for (const auto& each : cases) {
        const Bytes data = bytes(each.length);
        EXPECT_EQ(crc16Ccitt(data), each.ccitt) << each.length;
        EXPECT_EQ(crc16Ccitt(data, 0x1D0F), each.ccittFrom1D0F) << each.length;
        EXPECT_EQ(flacCrc16(data), each.flac) << each.length;
    }
}

} // namespace corvath::test
