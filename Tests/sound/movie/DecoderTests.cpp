/*
 * Checks the movie path from raw disc sectors to pixels against ffmpeg, recorded digests and
 * hand-made codes. pumpMovieSectors assembles a picture's chunks and resamples the sound on the
 * way; decodeMovieBitstream turns the picture's bytes into MDEC codes, and decodeMdec turns those
 * into planes of luminance and colour. decodeMovieFrame does the last two in one pass and is
 * compared with them. A reader moves on as it is pumped, so every test that goes through a movie
 * makes its own.
 */
#include "Game/Movies.h"
#include "Support/Mutation.h"
#include "Support/SampleDiscs.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Sha1.h"
#include "sound/movie/CoefficientCodes.h"
#include "sound/movie/Mdec.h"
#include "sound/movie/MovieBitstream.h"
#include "sound/movie/MovieSectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace corvath::test {
namespace {

Result<MdecPicture> decode(const MovieFrameData& frame)
{
    CORVATH_TRY(codes, decodeMovieBitstream(frame.bytes, frame.width, frame.height));
    return decodeMdec(codes, frame.width, frame.height, defaultMdecTables());
}

Bytes throughFfmpeg(ByteSpan sectors, std::string_view output)
{
    const TemporaryFolder folder;
    folder.write("in.str", sectors);
    folder.run(concat("ffmpeg -v error -f psxstr -i in.str ", output, " out.raw"));
    return readBytes(folder / "out.raw");
}

/// Compares the luminance of the pictures with ffmpeg's of the same sectors.
void expectFfmpegsLuminance(ByteSpan sectors, const std::vector<MdecPicture>& pictures, int tolerance)
{
    const Bytes theirs = throughFfmpeg(sectors, "-an -fps_mode passthrough -f rawvideo");
    const size_t area = pictures.at(0).luma.size();
    // A raw ffmpeg frame is the luminance and two colour planes of a quarter its size, 3 / 2 of
    // the area. The passthrough mode keeps ffmpeg from repeating or dropping pictures, which would
    // spoil this size.
    ASSERT_EQ(theirs.size(), pictures.size() * area * 3 / 2);
    int worst = 0;
    // Luminance is held in sixteenths about zero: 2056 is 128 * 16 for the offset and 8 for
    // rounding, so a sample of 0 gives 128. One picture in five is compared.
    for (size_t frame = 0; frame < pictures.size(); frame += 5)
        for (size_t n = 0; n < area; ++n)
            worst = std::max(worst, std::abs(saturate<u8>((pictures[frame].luma[n] + 2056) >> 4) -
                                             theirs[frame * area * 3 / 2 + n]));
    EXPECT_LE(worst, tolerance);
}

TEST(MovieDecoding, TheOpeningsSoundAndLuminanceAreFfmpegs)
{
    const sample::OpenedDisc disc = openSampleDisc();
    const MovieExtent extent = disc.index.movieExtent(16).value();
    MovieSectorReader reader{&disc.image, extent.firstSector, extent.firstSector + extent.sectorCount};
    ByteWriter sectors;
    std::vector<s16> samples, resampled;
    XaHistory history;
    // Only the reader's bounds are used here, so it still stands at the first sector when the
    // pictures are pumped below.
    for (u32 sector = reader.nextSector; sector < reader.endSector; ++sector) {
        sectors.bytes(*disc.image.readRawSector(sector));
        if (const SectorHeader header = *disc.image.sectorHeader(sector); header.submode.has(Submode::Audio))
            decodeXaSector(*disc.image.sectorData(sector), readXaCoding(header.codingInfo), history, samples);
    }
    const Bytes sound = throughFfmpeg(sectors.data(), "-vn -f s16le");
    EXPECT_TRUE(samples == ByteReader(sound).array<s16>(sound.size() / 2));
    EXPECT_GT(*std::ranges::max_element(samples), 5000);

    std::vector<MdecPicture> pictures;
    while (const auto frame = *pumpMovieSectors(reader, resampled))
        pictures.push_back(*decode(*frame));
    EXPECT_EQ(resampled.size(), samples.size() / 6 * 7);
    // Each coefficient may be one apart, as ffmpeg truncates where the console first adds a half. In a busy block
    // those add up.
    expectFfmpegsLuminance(sectors.data(), pictures, 5);
}

TEST(MovieDecoding, DamagedSectorsAreAssembledDecodedAndResampledOrRefused)
{
    const sample::OpenedDisc disc = openSampleDisc();
    const MovieExtent extent = disc.index.movieExtent(16).value();
    // The opening's first sectors, pictures and sound together, as an image of their own.
    ByteWriter sectors;
    for (u32 sector = extent.firstSector; sector < extent.firstSector + std::min(extent.sectorCount, 60u); ++sector)
        sectors.bytes(*disc.image.readRawSector(sector));

    // play leaves its results here, so the run over undamaged sectors can be checked for pictures
    // and sound before the mutations.
    size_t frames = 0;
    std::vector<s16> sound;
    const auto play = [&](const Bytes& bytes) {
        const DiscImage image = makeDiscImage(sample::makeMemorySource(bytes), kRawSectorSize, 0);
        MovieSectorReader reader{&image, 0, image.sectorCount};
        frames = 0;
        sound.clear();
        for (;; ++frames) {
            const Result<std::optional<MovieFrameData>> frame = pumpMovieSectors(reader, sound);
            EXPECT_EQ(sound.size() % 2, 0u);
            if (frame.failed())
                return false;
            if (!*frame)
                return true;
            (void)decode(**frame);
        }
    };
    ASSERT_TRUE(play(sectors.data()));
    ASSERT_GT(frames, 2u);
    ASSERT_FALSE(sound.empty());
    EXPECT_GT(forEachMutation(sectors.data(), play, {.cases = 400, .seed = 16}), 0);
}

TEST(MovieDecoding, EveryCodeAndTheEscapeMeanWhatTheyDoToFfmpeg)
{
    // One coefficient to a block, large enough for a level that is off by one to show.
    std::vector<u16> coefficients{makeMdecCode(0, 41), makeMdecCode(40, -2), makeMdecCode(62, 3)};
    // The three above need the escape: level 41 and the runs 40 and 62 are beyond the table. Run
    // 62 after a block's first code lands on 63, its last place. The table's entries are added
    // with both signs.
    for (const CoefficientCode& code : kCoefficientCodes)
        coefficients.insert(coefficients.end(),
                            {makeMdecCode(code.run, code.level), makeMdecCode(code.run, -code.level)});
    std::vector<u16> codes;
    for (size_t block = 0, next = 0; block < 64 * 6; ++block) {
        codes.push_back(makeMdecCode(8, 0));
        // Blocks 0 and 1 of each six are colour. Only luminance is compared with ffmpeg, so the
        // coefficients go to the four after them.
        if (block % 6 >= 2)
            codes.push_back(coefficients[next++ % coefficients.size()]);
        codes.push_back(kMdecEndCode);
    }
    const MovieFrameData frame{1, 128, 128, sample::writeMovieBitstream(codes)};
    EXPECT_EQ(*decodeMovieBitstream(frame.bytes, 128, 128), codes);

    sample::SectorWriter track;
    for (const sample::XaSector& sector : sample::writeMovie({&frame, 1}))
        track.addSector(sector);
    expectFfmpegsLuminance(track.take(), {*decode(frame)}, 1);
    EXPECT_GT(forEachMutation(frame.bytes, [](const Bytes& bytes) { return decode({1, 128, 128, bytes}).ok(); }), 0);
}

std::string digestOf(const MdecPicture& picture)
{
    Sha1 digest;
    for (const std::vector<s16>* plane : {&picture.luma, &picture.cb, &picture.cr})
        digest.update({reinterpret_cast<const u8*>(plane->data()), plane->size() * sizeof(s16)});
    return sha1Hex(digest.finish());
}

// The digests were recorded from the decoder as it stood before its transform was rewritten for speed, so they stand
// outside that rewrite: every sample of the opening, and of blocks full of large levels at every scale, which clamp
// before and after the transform.
TEST(MovieDecoding, PicturesKeepTheirSamples)
{
    const sample::OpenedDisc disc = openSampleDisc();
    const MovieExtent extent = disc.index.movieExtent(16).value();
    MovieSectorReader reader{&disc.image, extent.firstSector, extent.firstSector + extent.sectorCount};
    std::vector<s16> sound;
    Sha1 opening;
    while (const auto frame = *pumpMovieSectors(reader, sound))
        opening.update(asBytes(digestOf(*decode(*frame))));
    EXPECT_EQ(sha1Hex(opening.finish()), "50071192f104232c033ee8a9dbab739b0c1c8cc8");

    // mt19937 gives the same numbers with every standard library; distributions may not, so none
    // is used. The digest rests on the number and order of draws, and a run's length is drawn only
    // when the draw before it is a multiple of 4.
    std::mt19937 random(5);
    std::vector<u16> codes;
    for (size_t block = 0; block < 20 * 6; ++block) {
        codes.push_back(makeMdecCode(block % 64, static_cast<s32>(random() % 1024) - 512));
        // index counts the places after the first, 63 in all, and may overshoot: at 60 a run of 7
        // goes to 68. Full blocks thus come with and without an end code after them.
        for (u32 index = 0; index < 63;) {
            const u32 run = random() % 4 == 0 ? random() % 8 : 0;
            index += run + 1;
            codes.push_back(makeMdecCode(run, static_cast<s32>(random() % 1024) - 512));
        }
        if (random() % 2)
            codes.push_back(kMdecEndCode);
    }
    EXPECT_EQ(digestOf(*decodeMdec(codes, 64, 80, defaultMdecTables())), "5c64c9c1d1f1a1f5ed3935b2b875d2de7b9d09fb");
}

/// The picture or the sentence, to compare the one-pass decoder with the two steps.
std::string outcomeOf(const Result<MdecPicture>& picture)
{
    return picture.ok() ? digestOf(*picture) : picture.error();
}

// Decoding while reading gives what reading every code first and then decoding gives, picture or sentence, even where
// the two disagree on where a block ends or the picture is whole before the bitstream's faults.
TEST(MovieDecoding, DecodingAsTheCodesAreReadGivesWhatTheTwoStepsGive)
{
    const auto compare = [](const Bytes& bytes, s32 width, s32 height) {
        const std::string once = outcomeOf(decodeMovieFrame(bytes, width, height, defaultMdecTables()));
        EXPECT_EQ(once, outcomeOf(decode({1, u16(width), u16(height), bytes})));
        return once;
    };
    const sample::OpenedDisc disc = openSampleDisc();
    const MovieExtent extent = disc.index.movieExtent(16).value();
    MovieSectorReader reader{&disc.image, extent.firstSector, extent.firstSector + extent.sectorCount};
    std::vector<s16> sound;
    std::optional<MovieFrameData> first;
    while (const auto frame = *pumpMovieSectors(reader, sound)) {
        compare(frame->bytes, frame->width, frame->height);
        first = first ? first : frame;
    }
    ASSERT_TRUE(first);
    forEachMutation(first->bytes,
                    [&](const Bytes& bytes) { return compare(bytes, first->width, first->height).size() == 40; },
                    {.cases = 200, .seed = 52});

    // The first block's 70 codes are more than a block holds: the picture decoder takes the rest as the next blocks'
    // and is whole before the bitstream's last block.
    std::vector<u16> codes{makeMdecCode(4, 10)};
    // A block takes its first code and 63 more, so 7 of these 70 are left over. The picture
    // decoder reads them, up to the end code, as block 1. The bitstream's blocks 1 to 4 then fill
    // the last four, and its block 5 is not needed.
    for (int n = 0; n < 70; ++n)
        codes.push_back(makeMdecCode(0, 1 + n % 5));
    codes.push_back(kMdecEndCode);
    for (size_t block = 1; block < kBlocksPerMacroblock; ++block)
        codes.insert(codes.end(), {makeMdecCode(4, 20), kMdecEndCode});
    const Bytes bytes = sample::writeMovieBitstream(codes);
    EXPECT_EQ(compare(bytes, 16, 16).size(), 40u);
    Bytes broken = bytes;
    // The damage lies in block 5, after the picture is whole, and still has to be reported.
    broken[broken.size() - 6] = broken[broken.size() - 5] = 0;
    EXPECT_EQ(compare(broken, 16, 16), "invalid coefficient code in block 5");
    EXPECT_EQ(compare(Bytes(bytes.begin(), bytes.begin() + 40), 16, 16), "invalid coefficient code in block 0");
    EXPECT_EQ(compare(bytes, 32, 16), "the frame's data ends after 6 blocks");
    EXPECT_EQ(compare(bytes, 16, 8), "a movie picture is made of whole 16x16 macroblocks");
}

// A lowest row of cosines at full scale carries the transform's sums further than the default's do.
TEST(MovieDecoding, ALoneLevelSpreadsOverItsBlockByTheLowestCosines)
{
    struct Case {
        s16 lowestCosine;
        s16 sample;
    };
    // 23170 is 32768 / sqrt(2). The row is used once across and once down, so raising it to 32767
    // multiplies the result by about 1.414 twice: 400 becomes 800.
    for (const auto [lowestCosine, sample] : {Case{23170, 400}, Case{32767, 800}}) {
        MdecTables tables = defaultMdecTables();
        std::fill_n(tables.transform.begin(), kMdecBlockSide, lowestCosine);
        std::vector<u16> codes;
        for (size_t block = 0; block < kBlocksPerMacroblock; ++block)
            codes.insert(codes.end(), {makeMdecCode(0, 100), kMdecEndCode});
        const MdecPicture picture = *decodeMdec(codes, 16, 16, tables);
        for (const std::vector<s16>* plane : {&picture.luma, &picture.cb, &picture.cr})
            EXPECT_TRUE(std::ranges::all_of(*plane, [&](s16 each) { return each == sample; })) << lowestCosine;
    }
}

TEST(MovieDecoding, ColoursReachVram)
{
    const sample::MoviePicture orange{16, 16, std::vector<sample::Light>(256, {244, 132, 20})};
    // Five bits of each part are kept, red lowest: 244 >> 3 = 30, 132 >> 3 = 16, 20 >> 3 = 2. The
    // second pixel lies outside the span and has to stay 0.
    std::array<u16, 2> pixels{};
    decode(sample::encodeMovieFrame(1, orange, 1))->toPixels15(std::span(pixels).first(1));
    EXPECT_EQ(pixels, (std::array<u16, 2>{30 | 16 << 5 | 2 << 10, 0}));
}

TEST(MovieDecoding, DamageIsNamed)
{
    const auto errorOf = [](Bytes bytes) { return decodeMovieBitstream(bytes, 16, 16).error(); };
    EXPECT_EQ(errorOf({0, 0, 0, 0x38}), "not a movie frame bitstream");
    EXPECT_EQ(errorOf({0, 0, 0, 0x38, 1, 0, 3, 0}), "unsupported movie bitstream version 3");
    // The data is read as little-endian words from the highest bit. 0x7FC0 starts with 0111111111,
    // which ends the frame; 0x0020 is ten bits of level 0, then 10, which closes block 0.
    EXPECT_EQ(errorOf({0, 0, 0, 0x38, 1, 0, 2, 0, 0xC0, 0x7F}), "the frame's data ends after 0 blocks");
    EXPECT_EQ(errorOf({0, 0, 0, 0x38, 1, 0, 2, 0, 0x20, 0}), "invalid coefficient code in block 1");
    EXPECT_EQ(errorOf({0, 0, 0, 0x38, 1, 0, 2, 0, 0x11, 0}), "the frame's data ends inside block 0");
    // 0xFC00 is scale 63 as a block's first code and a run of 63 as its second, which goes past
    // the block's end. Each block thus takes two codes, and 12 codes fill only six of the 12
    // blocks.
    EXPECT_EQ(decodeMdec(std::vector<u16>(12, 0xFC00), 32, 16, defaultMdecTables()).error(),
              "the codes end inside macroblock 1");
}

TEST(MovieDecoding, AFrameThatLacksAChunkIsLost)
{
    MovieFrameAssembler assembler;
    const auto add = [&](u16 chunk, u32 frame) {
        Bytes sector(2048);
        storeAt<MovieChunkHeader>(sector, 0, {MovieChunkHeader::kMagic, chunk, 3, frame, 5000, 16, 16});
        return assembler.addSector(sector);
    };
    // One assembler takes all the calls, so their order matters. A chunk out of turn loses frame
    // 1, and sending the gap later does not bring it back. Frame 2 is broken by a chunk of frame
    // 3, while the unfinished frame 4 does not hinder frame 5.
    EXPECT_FALSE(add(0, 1) || add(2, 1) || add(1, 1) || add(2, 1));
    EXPECT_FALSE(add(0, 2) || add(1, 3) || add(2, 2));
    EXPECT_FALSE(add(0, 4) || add(0, 5) || add(1, 5));
    // Three chunks carry 3 * 2016 = 6,048 bytes, each sector being 2,048 less a header of 32. The
    // frame is cut to the 5,000 its header gives.
    EXPECT_EQ(add(2, 5).value().bytes.size(), 5000u);
}

TEST(MovieSubtitleFile, GivesPremultipliedLinesAndRefusesOnesOutsideIt)
{
    Bytes file(64 + 32);
    // Colour 1 of the palette has alpha 0x40, half of the full 0x80. Each part is halved with it,
    // C8 to 64, 64 to 32 and 0A to 05, red and blue change places, and alpha becomes 0x80 of 0xFF.
    storeAt<u32>(file, 4, 0x40'C8'64'0A);
    // Strips are 16 pixels wide at 4 bits each: 8 bytes a row, 16 for two rows. The low half of a
    // byte is the left pixel, so colour 1 falls at x = 16 + 1, y = 1.
    file[64 + 16 + 8] = 0x10; // The second strip's second row.
    SubtitleSegment line{3, 5, 0, 0, 32, 2, 64};
    MovieSubtitles subtitles = *parseMovieSubtitles(file, {&line, 1});
    EXPECT_FALSE(subtitleForFrame(subtitles, 2));
    EXPECT_EQ(loadAt<u32>(subtitleForFrame(subtitles, 3)->pixels, 4 * (32 + 17)), 0x80'05'32'64u);
    EXPECT_FALSE(subtitleForFrame(subtitles, 5));
    forEachMutation(file, [&](const Bytes& bytes) { return parseMovieSubtitles(bytes, {&line, 1}).ok(); });

    // 32 x 2 pixels take 32 bytes, so 64 is the last offset that fits the 96-byte file. A negative
    // offset gets the same sentence.
    for (const s32 offset : {65, -8}) {
        line.pictureOffset = offset;
        EXPECT_EQ(parseMovieSubtitles(file, {&line, 1}).error(),
                  "a movie's subtitle line lies past the end of its file");
    }
}

} // namespace
} // namespace corvath::test
