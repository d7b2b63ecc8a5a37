/*
 * Converts between WAVE bytes and WaveAudio, refusing in both directions what the player cannot
 * use. Reading first walks all chunks into a Chunks record and then judges them together, so the
 * format, data and sampler chunks may come in whatever order. Writing puts out format, data and,
 * for looped audio, sampler chunk, then fills in the total size. Loop ends are inclusive in the
 * file and exclusive in WaveAudio, and each direction converts them.
 */
#include "sound/music/WaveFile.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <array>

namespace corvath {

namespace {

constexpr u16 kIntegerPcm = 1;
constexpr u16 kSampleBits = 16;
constexpr size_t kIdSize = 4;
constexpr size_t kChunkHeaderSize = 8;

/// With more, the file's size would not fit in its 32 bits.
constexpr size_t kMostSamples = 2'147'483'595;

// Its fields lie in the file's order and fill 16 bytes without padding, so it is loaded and
// written as one piece.
struct FormatChunk {
    u16 tag = 0;
    u16 channels = 0;
    u32 rate = 0;
    u32 bytesPerSecond = 0;
    u16 blockSize = 0;
    u16 sampleBits = 0;
};

// These 36 bytes come before the loops; the reader uses nothing of them but loopCount.
struct SamplerHeader {
    std::array<u32, 2> maker{};
    u32 periodNanoseconds = 0;
    u32 unityNote = 60;
    std::array<u32, 3> pitchAndTimeCode{};
    u32 loopCount = 0;
    u32 extraSize = 0;
};

/// Zeros mean forward, on a whole frame, and for ever.
struct SamplerLoop {
    u32 cuePoint = 0;
    u32 type = 0;
    u32 firstFrame = 0;
    u32 lastFrame = 0;
    u32 fraction = 0;
    u32 playCount = 0;
};

struct Chunks {
    std::optional<FormatChunk> format;
    std::optional<ByteSpan> data;
    std::optional<SamplerLoop> loop;
};

bool isPlayable(u32 rate, u32 channels)
{
    return (channels == 1 || channels == 2) && rate >= 8'000 && rate <= 192'000;
}

// Counts in frames, not samples. The channel count must have passed isPlayable, as it divides
// here.
bool hasSoundLoop(const WaveAudio& audio)
{
    return !audio.hasLoop ||
           (audio.loopStart < audio.loopEnd && audio.loopEnd <= audio.samples.size() / audio.channels);
}

Outcome readFormat(ByteSpan body, Chunks& chunks)
{
    const auto format = loadAt<FormatChunk>(body, 0);
    if (chunks.format || format.tag != kIntegerPcm || format.sampleBits != kSampleBits)
        return failure("Music replacements require 16-bit integer PCM WAVE.");
    // The redundant fields must agree: stereo at 44,100 Hz needs a block size of 4 and 176,400
    // bytes per second.
    if (!isPlayable(format.rate, format.channels) || format.blockSize != sizeof(s16) * format.channels ||
        format.bytesPerSecond != format.blockSize * format.rate)
        return failure("WAVE music must be mono or stereo at 8,000 to 192,000 Hz with valid PCM alignment.");
    chunks.format = format;
    return {};
}

Outcome readSampler(ByteSpan body, Chunks& chunks)
{
    ByteReader in(body);
    const auto loops = in.array<SamplerLoop>(in.read<SamplerHeader>().loopCount);
    if (in.overran())
        return failure("WAVE sampler loop table is incomplete.");
    // The last sampler chunk counts: it replaces the loop of an earlier one, or clears it if it
    // lists none.
    chunks.loop.reset();
    if (loops.empty())
        return {};
    const SamplerLoop& loop = loops.front();
    if (loops.size() > 1 || loop.type != 0 || loop.fraction != 0 || loop.playCount != 0)
        return failure("WAVE music supports one infinite forward loop without a fractional endpoint.");
    // readWave adds one to this frame, which would wrap to 0 in 32 bits.
    if (loop.lastFrame == 0xFFFFFFFF)
        return failure("WAVE sampler loop ends beyond the sample data.");
    chunks.loop = loop;
    return {};
}

Result<Chunks> readChunks(ByteReader in)
{
    Chunks chunks;
    while (!in.atEnd()) {
        if (in.remaining() < kChunkHeaderSize)
            return failure("WAVE file has an incomplete chunk header.");
        const std::string_view id = asText(in.bytes(kIdSize));
        const ByteSpan body = in.bytes(in.read<u32>());
        // Chunks start at even offsets, and the filler byte is not in the stated size: a body of 5
        // bytes takes up 6.
        in.skip(body.size() % 2);
        if (in.overran())
            return failure("WAVE chunk extends beyond its RIFF data.");

        // Chunks with other names are passed over.
        if (id == "fmt ") {
            CORVATH_CHECK(readFormat(body, chunks));
        } else if (id == "smpl") {
            CORVATH_CHECK(readSampler(body, chunks));
        } else if (id == "data") {
            if (chunks.data)
                return failure("WAVE file has more than one sample data chunk.");
            chunks.data = body;
        }
    }
    return chunks;
}

void writeChunkHeader(ByteWriter& out, std::string_view id, size_t size)
{
    out.text(id);
    out.write<u32>(static_cast<u32>(size));
}

} // namespace

Result<WaveAudio> readWave(ByteSpan file)
{
    ByteReader in(file);
    const bool riff = asText(in.bytes(kIdSize)) == "RIFF";
    const u32 size = in.read<u32>();
    if (!riff || asText(in.bytes(kIdSize)) != "WAVE")
        return failure("Music replacement is not a RIFF WAVE file.");
    // The size includes the "WAVE" already read, hence the four bytes taken off. Testing for less
    // than four first keeps the subtraction from wrapping; bytes after the stated size are
    // ignored.
    if (size < kIdSize || size - kIdSize > in.remaining())
        return failure("WAVE file ends before its RIFF data.");

    CORVATH_TRY(chunks, readChunks(ByteReader(in.bytes(size - kIdSize))));
    const ByteSpan data = chunks.data.value_or(ByteSpan());
    // A format that got this far has a block size of 2 or 4, so the remainder is well defined.
    if (!chunks.format || data.empty() || data.size() % chunks.format->blockSize != 0)
        return failure("WAVE music lacks a format or complete sample frames.");

    WaveAudio audio{chunks.format->rate, chunks.format->channels,
                    ByteReader(data).array<s16>(data.size() / sizeof(s16))};
    if (chunks.loop) {
        audio.loopStart = chunks.loop->firstFrame;
        // A loop over frames 100 to 199 in the file becomes 100 to 200 here.
        audio.loopEnd = chunks.loop->lastFrame + 1;
        audio.hasLoop = true;
    }
    if (!hasSoundLoop(audio))
        return failure("WAVE sampler loop lies outside the sample data.");
    return audio;
}

Result<Bytes> writeWave(const WaveAudio& audio)
{
    const size_t count = audio.samples.size();
    // isPlayable has to come first, since it rules out zero channels before the remainder and the
    // loop check divide by them.
    if (!isPlayable(audio.rate, audio.channels) || count == 0 || count > kMostSamples || count % audio.channels != 0 ||
        !hasSoundLoop(audio))
        return failure("Cannot write WAVE music with an invalid format, sample data or sampler loop.");

    ByteWriter out;
    writeChunkHeader(out, "RIFF", 0);
    out.text("WAVE");
    const u16 blockSize = sizeof(s16) * audio.channels;
    writeChunkHeader(out, "fmt ", sizeof(FormatChunk));
    out.write<FormatChunk>({kIntegerPcm, audio.channels, audio.rate, audio.rate * blockSize, blockSize, kSampleBits});
    writeChunkHeader(out, "data", count * sizeof(s16));
    out.array<s16>(audio.samples);
    if (audio.hasLoop) {
        writeChunkHeader(out, "smpl", sizeof(SamplerHeader) + sizeof(SamplerLoop));
        // The period is cut to whole nanoseconds: 44,100 Hz gives 22,675.
        out.write<SamplerHeader>({.periodNanoseconds = 1'000'000'000 / audio.rate, .loopCount = 1});
        out.write<SamplerLoop>({.firstFrame = audio.loopStart, .lastFrame = audio.loopEnd - 1});
    }
    // The size was written as 0 and can be filled in only now; it leaves out its own 8-byte
    // header. With the most samples and a loop, 4,294,967,190 bytes of data and 104 others make
    // 4,294,967,294, which just fits.
    out.writeAt<u32>(kIdSize, static_cast<u32>(out.size() - kChunkHeaderSize));
    return out.take();
}

} // namespace corvath
