/*
 * Makes repeatable test data and packs it with zlib, liblzma, libzstd and libFLAC, so that a
 * decoder can be held against encoders from outside. makeData fills a buffer of the size asked
 * for, and the four encoders each take such bytes and return the bare stream, cut to its real
 * length. The functions share no state. Failures of zlib, liblzma and of libFLAC's start are
 * reported through gtest, so call these from within a test.
 */
#include "Encoders.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <FLAC/stream_encoder.h>
#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <cmath>
#include <random>

namespace corvath::test {

namespace {

/// A second of each way in which two channels can relate, so that an encoder tries every stereo coding.
void addMusicSample(ByteWriter& out, std::mt19937& random)
{
    // A stereo sample is 4 bytes, so the bytes written so far serve as the clock.
    const double time = static_cast<double>(out.size() / 4);
    const int tone = static_cast<int>(9000 * std::sin(time * 0.05) + 4000 * std::sin(time * 0.31));
    const int hiss = static_cast<int>(random() % 600) - 300;
    const std::pair<int, int> ways[] = {
        {tone + hiss, tone - hiss}, {tone, tone + hiss}, {tone + hiss, tone}, {tone & ~15, 77}, {hiss, tone}};
    // The relation changes every 16,384 bytes, or 4,096 stereo samples: byte 40,000 gives 2, the
    // third pair. After five it starts over.
    const auto [left, right] = ways[out.size() / 16384 % std::size(ways)];
    out.write<s16>(static_cast<s16>(left));
    out.write<s16>(static_cast<s16>(right));
}

} // namespace

Bytes makeData(Texture texture, size_t size)
{
    constexpr std::string_view kWords[] = {"the ",  "square ", "lantern ", "of ", "a quiet morning ",
                                           "robot", ".\n",     "zq"};
    std::mt19937 random(static_cast<u32>(texture));
    ByteWriter out;
    while (out.size() < size) {
        switch (texture) {
        case Texture::Words: out.text(random() % 9 ? kWords[random() % 8] : std::to_string(random() % 5000)); break;
        case Texture::Skewed: out.write<u8>(static_cast<u8>(std::countr_zero(random()))); break;
        // The remainder is taken before the shift, so runs are powers of two from 1 to 131,072
        // bytes.
        case Texture::Runs: out.fill(size_t{1} << random() % 18, static_cast<u8>(random())); break;
        case Texture::Noise: out.write<u32>(random()); break;
        case Texture::Music: addMusicSample(out, random); break;
        }
    }
    // The last piece may run past the size asked for, so the surplus is cut off.
    return Bytes(out.data().begin(), out.data().begin() + size);
}

Bytes deflateWithZlib(ByteSpan data, int level, bool fixedCodes)
{
    Bytes packed(2 * data.size() + 100);
    z_stream stream{const_cast<u8*>(data.data()), static_cast<uInt>(data.size()), 0, packed.data(),
                    static_cast<uInt>(packed.size())};
    // Negative window bits give raw deflate, without zlib's header and checksum, over a 32 KiB
    // window. Z_FIXED keeps dynamic Huffman codes out.
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -15, 8, fixedCodes ? Z_FIXED : Z_DEFAULT_STRATEGY), Z_OK);
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

Bytes encodeWithLiblzma(ByteSpan data, u32 preset, bool endMarker, std::optional<LzmaShape> shape)
{
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, preset);
    // The preset fills the whole structure, so the shape must be laid over it afterwards.
    if (shape) {
        options.lc = shape->lc;
        options.lp = shape->lp;
        options.pb = shape->pb;
    }
    options.dict_size = 1 << 20;
    // The extended LZMA1 filter makes the end marker optional. Without one, a decoder has to be
    // told the unpacked size.
    options.ext_flags = endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    Bytes packed(2 * data.size() + 100);
    size_t size = 0;
    EXPECT_EQ(lzma_raw_buffer_encode(filters, nullptr, data.data(), data.size(), packed.data(), &size, packed.size()),
              LZMA_OK);
    packed.resize(size);
    return packed;
}

Bytes encodeWithLibzstd(ByteSpan data, int level, bool checksum)
{
    ZSTD_CCtx* const context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, checksum);
    // One argument rules both: without a checksum the frame does not state its content size
    // either, which zstd would otherwise write by default.
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, checksum);
    Bytes packed(ZSTD_compressBound(data.size()));
    packed.resize(ZSTD_compress2(context, packed.data(), packed.size(), data.data(), data.size()));
    ZSTD_freeCCtx(context);
    return packed;
}

Bytes encodeWithFlac(ByteSpan samples, u32 level, u32 blockSize, u32 longestPredictor)
{
    const auto keepFrames = [](const FLAC__StreamEncoder*, const u8* bytes, size_t size, u32 sampleCount, u32,
                               void* out) {
        // libFLAC passes the stream's marker and metadata with a sample count of 0, so this test
        // leaves frames alone.
        if (sampleCount > 0)
            static_cast<ByteWriter*>(out)->bytes({bytes, size});
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    };
    const std::vector<s16> narrow = ByteReader(samples).array<s16>(samples.size() / 2);
    const std::vector<s32> wide(narrow.begin(), narrow.end());

    ByteWriter out;
    FLAC__StreamEncoder* const encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_compression_level(encoder, level);
    FLAC__stream_encoder_set_blocksize(encoder, blockSize);
    // This must follow the level, which sets a predictor order of its own. Orders above 12 are
    // refused at the default 44.1 kHz unless the subset is given up.
    if (longestPredictor > 0) {
        FLAC__stream_encoder_set_streamable_subset(encoder, longestPredictor <= 12);
        FLAC__stream_encoder_set_max_lpc_order(encoder, longestPredictor);
    }
    EXPECT_EQ(FLAC__stream_encoder_init_stream(encoder, keepFrames, nullptr, nullptr, nullptr, &out), 0);
    FLAC__stream_encoder_process_interleaved(encoder, wide.data(), static_cast<u32>(wide.size() / 2));
    // Finishing sends the last, possibly short, block through keepFrames, so it has to come before
    // the bytes are taken.
    FLAC__stream_encoder_finish(encoder);
    FLAC__stream_encoder_delete(encoder);
    return out.take();
}

} // namespace corvath::test
