/*
 * Encodes pictures as MDEC movie frames and interleaves them with XA sound. `encodeMovieFrame`
 * cuts a picture into macroblocks, turns them into run and level codes, and has
 * `writeMovieBitstream` pack those into variable-length bits. `writeMovie` then spreads each frame
 * over a fixed span of sectors, giving up every eighth sector of the movie to sound.
 * `addSubtitleLine` is separate: it appends a line's pixels to a file and returns the segment that
 * a movie table needs to find them.
 */
#include "Formats/MovieWriter.h"

#include "Formats/XaWriter.h"
#include "base/ByteWriter.h"
#include "sound/movie/CoefficientCodes.h"
#include "sound/movie/Mdec.h"
#include "sound/movie/MovieBitstream.h"

#include <algorithm>
#include <cmath>

namespace sample {

namespace {

constexpr int kSide = kMdecBlockSide;
constexpr size_t kSectorsPerFrame = 10;
constexpr size_t kSoundInterval = 8;

using Block = std::array<float, kMdecBlockSize>;

/// Transforms the rows and turns the block over, so two calls transform it whole.
Block transformRows(const Block& block)
{
    const s16* cosines = defaultMdecTables().transform.data();
    Block result;
    for (int row = 0; row < kSide; ++row) {
        for (int frequency = 0; frequency < kSide; ++frequency) {
            float sum = 0;
            for (int x = 0; x < kSide; ++x)
                sum += block[row * kSide + x] * cosines[frequency * kSide + x];
            // Row and column change places here, so the second call works on the columns and also
            // turns the block back upright.
            result[frequency * kSide + row] = sum / 65536;
        }
    }
    return result;
}

void encodeBlock(const Block& samples, u32 scale, std::vector<u16>& codes)
{
    const Block coefficients = transformRows(transformRows(samples));
    const MdecTables::Quantisers& quantisers = defaultMdecTables().luminance;
    // The first level is divided by its quantiser alone, without the scale. It is kept to at most
    // 510 because a frame's end is marked by a special level in this same position.
    codes.push_back(makeMdecCode(scale, std::clamp<s32>(std::lround(coefficients[0] / quantisers[0]), -512, 510)));
    u32 run = 0;
    for (size_t index = 1; index < kMdecBlockSize; ++index) {
        // A coefficient of 40 with scale 2 and quantiser 16 gives 40 * 8 / 32 = 10. Levels that
        // would round to 0 lengthen the run instead, and a run still open at the end is covered by
        // the end code.
        const float level = coefficients[kZigZag[index]] * 8 / (scale * quantisers[index]);
        if (std::abs(level) < 0.5f)
            ++run;
        else
            codes.push_back(makeMdecCode(std::exchange(run, 0), std::lround(level)));
    }
    codes.push_back(kMdecEndCode);
}

void encodeMacroblock(const MoviePicture& picture, int left, int top, u32 scale, std::vector<u16>& codes)
{
    std::array<Block, kBlocksPerMacroblock> blocks{};
    for (int y = 0; y < kMacroblockSide; ++y) {
        for (int x = 0; x < kMacroblockSide; ++x) {
            const Light light = picture.pixels[(top + y) * picture.width + left + x];
            const float luma = 0.299f * light.red + 0.587f * light.green + 0.114f * light.blue;
            // Colour has half the resolution, so four pixels add up in one cell, each with a
            // quarter of its value. Red difference comes first, then blue.
            blocks[0][y / 2 * kSide + x / 2] += (light.red - luma) / 1.402f / 4;
            blocks[1][y / 2 * kSide + x / 2] += (light.blue - luma) / 1.772f / 4;
            // Four luma blocks follow, left to right and then down. Pixel x 9, y 3 falls in block
            // 3, at column 1 of row 3.
            blocks[2 + y / kSide * 2 + x / kSide][y % kSide * kSide + x % kSide] = luma - 128;
        }
    }
    for (const Block& block : blocks)
        encodeBlock(block, scale, codes);
}

class WordBitWriter {
public:
    std::vector<u16> words;

    // Bits go out from the highest of `length` down, filling each word from bit 15: writing 5 with
    // length 3 into a new word gives 0xA000.
    void write(u32 bits, u32 length)
    {
        for (; length-- > 0; ++count_) {
            if (count_ % 16 == 0)
                words.push_back(0);
            words.back() |= (bits >> length & 1) << (15 - count_ % 16);
        }
    }

private:
    size_t count_ = 0;
};

void writeCoefficient(WordBitWriter& out, u16 code)
{
    const auto known = std::ranges::find_if(kCoefficientCodes, [code](const CoefficientCode& candidate) {
        return candidate.run == mdecRun(code) && candidate.level == std::abs(mdecLevel(code));
    });
    // The table lists levels without their sign, which follows as one more bit. A pair that is not
    // listed goes out whole behind the escape code.
    if (known != kCoefficientCodes.end())
        out.write(known->bits << 1 | (mdecLevel(code) < 0), known->length + 1);
    else
        out.write(kEscapeCode.bits << 16 | code, kEscapeCode.length + 16);
}

XaSector pictureSector(const MovieFrameData& frame, u16 chunk, u16 chunkCount)
{
    const u32 size = static_cast<u32>(frame.bytes.size());
    if (size > chunkCount * MovieChunkHeader::kChunkSize)
        refuse("movie frame ", frame.frameNumber, " is too large at ", size, " bytes");
    // A short frame still fills its share of sectors: chunks past its end have a header and no
    // data.
    const u32 first = std::min(size, chunk * MovieChunkHeader::kChunkSize);
    ByteWriter out;
    out.write<MovieChunkHeader>(
        {MovieChunkHeader::kMagic, chunk, chunkCount, frame.frameNumber, size, frame.width, frame.height});
    out.bytes(ByteSpan(frame.bytes).subspan(first, std::min(size - first, MovieChunkHeader::kChunkSize)));
    return {.submode = {Submode::Data, Submode::RealTime}, .data = out.take()};
}

} // namespace

Bytes writeMovieBitstream(std::span<const u16> codes)
{
    WordBitWriter bits;
    for (size_t n = 0; n < codes.size(); ++n) {
        if (codes[n] == kMdecEndCode)
            bits.write(kEndOfBlockCode.bits, kEndOfBlockCode.length);
        else if (n == 0 || codes[n - 1] == kMdecEndCode)
            bits.write(codes[n], kDcLevelBits);
        else
            writeCoefficient(bits, codes[n]);
    }
    bits.write(kEndOfFrameLevel, kDcLevelBits);

    ByteWriter out;
    // The count is rounded up to 64 codes and then halved: 100 codes become 128, written as 64.
    out.write<MovieBitstreamHeader>({.codeWords = static_cast<u16>(roundUp(codes.size(), 64) / 2),
                                     .magic = MovieBitstreamHeader::kMagic,
                                     .scale = static_cast<u8>(mdecRun(codes.front())),
                                     .version = MovieBitstreamHeader::kVersion});
    out.array<u16>(bits.words);
    out.alignTo(4);
    return out.take();
}

MovieFrameData encodeMovieFrame(u32 number, const MoviePicture& picture, u32 scale)
{
    std::vector<u16> codes;
    // Macroblocks run down each column before moving right, the order in which the console's
    // movies store them. Whole macroblocks are read, so both sides must be multiples of
    // `kMacroblockSide`.
    for (int left = 0; left < picture.width; left += kMacroblockSide)
        for (int top = 0; top < picture.height; top += kMacroblockSide)
            encodeMacroblock(picture, left, top, scale, codes);
    return {number, static_cast<u16>(picture.width), static_cast<u16>(picture.height), writeMovieBitstream(codes)};
}

std::vector<XaSector> writeMovie(std::span<const MovieFrameData> frames, std::vector<s16> sound)
{
    // Sound is cut or filled with silence to last exactly as long as the pictures. The 2 stands
    // for the two channels.
    sound.resize(frames.size() * 2 * kXaRate / kMovieFramesPerSecond);
    const std::vector<XaSector> soundSectors = writeXaSectors(std::move(sound));

    std::vector<XaSector> sectors;
    for (const MovieFrameData& frame : frames) {
        const size_t end = sectors.size() + kSectorsPerFrame;
        // Sound takes the sectors whose index is a multiple of 8. The first frame, sectors 0 to 9,
        // loses two and has 8 chunks; the second, 10 to 19, loses only sector 16 and has 9.
        const u16 chunkCount =
            kSectorsPerFrame - divideRoundingUp(end, kSoundInterval) + divideRoundingUp(sectors.size(), kSoundInterval);
        for (u16 chunk = 0; sectors.size() < end;)
            sectors.push_back(sectors.size() % kSoundInterval == 0 ? soundSectors[sectors.size() / kSoundInterval]
                                                                   : pictureSector(frame, chunk++, chunkCount));
    }
    return sectors;
}

SubtitleSegment addSubtitleLine(Bytes& file, const IndexedPicture& line, u32 y, u32 firstFrame, u32 endFrame)
{
    // An even number of strips can be centred on the grid of strips.
    const int width = static_cast<int>(roundUp(line.width(), 2 * kSubtitleStripWidth));
    const int margin = (width - line.width()) / 2;
    // The file's size is taken before the pixels are added, so it is where they start. A width of
    // 256 is centred on the 320-pixel screen at x 32.
    const SubtitleSegment segment{firstFrame, endFrame,           u32(320 - width) / 2, y,
                                  u32(width), u32(line.height()), u32(file.size())};
    // Pixels are stored strip by strip, each from top to bottom. Columns in the margins lie
    // outside the line, so `at` must accept them.
    for (int left = -margin; left < width - margin; left += kSubtitleStripWidth)
        for (int row = 0; row < line.height(); ++row)
            for (int x = left; x < left + int{kSubtitleStripWidth}; x += 2)
                file.push_back(static_cast<u8>(line.at(x + 1, row) << 4 | line.at(x, row)));
    return segment;
}

} // namespace sample
