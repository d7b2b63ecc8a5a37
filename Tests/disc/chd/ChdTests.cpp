/*
 * Checks that CHD files give back exactly the bytes they were made from, and that damaged or
 * unsuitable ones end in an error or a failed read. Most files come from the chdman program, which
 * the Chdman fixture runs on a disc and a raw file in a temporary folder. Where chdman cannot
 * write what a test needs, writeChd puts together a file of one hunk by hand. Both kinds are
 * opened as a DiscImage, read through its source and compared with the original bytes.
 */
#include "Encoders.h"
#include "Formats/OpenedDisc.h"
#include "Formats/SectorWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/ByteWriter.h"
#include "disc/SmallDisc.h"
#include "disc/chd/ChdFile.h"
#include "disc/chd/ChdImage.h"
#include "disc/codecs/Checksums.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/Iso9660.h"
#include "disc/image/ImageFile.h"

#include <algorithm>

namespace corvath::test {

namespace {

constexpr const char* kDamaged = "a damaged CHD: what it says of itself does not hold";
constexpr const char* kCutShort = "the CHD ends too soon: still being copied, or a copy cut short";

/// Something for every codec to win on, noise that none can pack, and stretches that repeat whole hunks.
Bytes mixedData()
{
    ByteWriter out;
    // Words comes twice, 160 sectors apart. That is 80 hunks of 4096 bytes, so with such hunks the
    // second stretch repeats the first one hunk for hunk.
    for (const Texture texture : {Texture::Words, Texture::Music, Texture::Noise, Texture::Skewed, Texture::Words})
        out.bytes(makeData(texture, 40 * kSectorDataSize));
    out.fill(100 * kSectorDataSize);
    return out.take();
}

Bytes readAll(const ByteSource& source)
{
    Bytes bytes(source.size());
    // A failed read gives an empty result, which no test data equals, so callers can compare
    // without asking about the failure.
    return source.readAt(0, bytes) ? bytes : Bytes{};
}

Result<DiscImage> openInMemory(Bytes file)
{
    return openChdImage(sample::makeMemorySource(std::move(file)));
}

/// A CHD of one hunk, for what chdman cannot be made to write.
Bytes writeChd(std::string_view codec, const Bytes& hunk, const Bytes& stored, u32 unitBytes,
               std::string_view track = "")
{
    // The file is laid out as header, stored hunk, metadata and map, and each offset below follows
    // from the sizes before it.
    constexpr size_t kHeaderBytes = 124;
    const size_t metadataOffset = kHeaderBytes + stored.size();
    ByteWriter entry;
    // Four bytes hold the codec's number, 0, and a 24-bit length, so the stored hunk must stay
    // below 16 MB. This unpacked form of the map entry is not written out: only its checksum goes
    // into the map's head.
    entry.writeBigEndian(stored.size(), 4);
    entry.writeBigEndian(kHeaderBytes, 6);
    entry.writeBigEndian(crc16Ccitt(hunk), 2);

    ByteWriter out;
    const auto numbers = [&](std::initializer_list<std::pair<u64, size_t>> list) {
        for (const auto& [value, width] : list)
            out.writeBigEndian(value, width);
    };
    out.text("MComprHD");
    numbers({{kHeaderBytes, 4}, {5, 4}, {chdTag(codec), 4}, {0, 4}, {0, 8}, {hunk.size(), 8}});
    // The 16 bytes of the metadata's head are written even for an empty track, so the map's offset
    // counts them either way. Only the pointer to the metadata becomes 0, which says that there is
    // none.
    numbers({{metadataOffset + 16 + track.size(), 8}, {track.empty() ? 0 : metadataOffset, 8}});
    numbers({{hunk.size(), 4}, {unitBytes, 4}});
    // The rest of the header holds digests, the parent's last. Left at zero, that one says the
    // file needs no parent.
    out.padTo(kHeaderBytes);
    out.bytes(stored);
    numbers({{chdTag("CHT2"), 4}, {track.size(), 4}, {0, 8}});
    out.text(track);
    // The map: sixteen codes of four bits, code 0, then a 24-bit length and the hunk's checksum.
    numbers({{7, 4}, {kHeaderBytes, 6}, {crc16Ccitt(entry.data()), 2}, {24, 1}, {0, 3}});
    numbers({{0x14D0, 2}, {stored.size(), 3}, {crc16Ccitt(hunk), 2}});
    return out.take();
}

Bytes writeCdChd(std::string_view track)
{
    // Eight frames of zeros, each a 2352-byte sector with 96 bytes of subchannel, make one hunk of
    // 19,584 bytes. A track description can therefore claim at most eight stored frames.
    const Bytes frames(8 * kSubchannelSectorSize);
    return writeChd("zlib", frames, deflateWithZlib(frames, 1), kSubchannelSectorSize, track);
}

Bytes withByte(Bytes file, size_t offset, u8 byte)
{
    file[offset] = byte;
    return file;
}

class Chdman : public testing::Test {
protected:
    Chdman()
    {
        // What the data track should come back as: raw sectors of mixedData, then one Form 2
        // sector of noise.
        sample::SectorWriter sectors;
        sectors.addFile(mixedData());
        sectors.addSector({.submode = Submode::Form2, .data = makeData(Texture::Noise, kForm2DataSize)});
        track = sectors.take();

        // An audio track whose length needs padding stands first, and the data track's pregap is stored.
        ByteWriter bin;
        // The audio fills frames 0 to 30 and the pregap the next 75, so the track's data begins at
        // frame 106. In the sheet that is 00:01:31, one second of 75 frames and 31 more.
        bin.bytes(makeData(Texture::Music, 31 * kRawSectorSize));
        bin.fill(75 * kRawSectorSize);
        bin.bytes(track);
        folder.write("disc.bin", bin.data());
        folder.write("disc.cue", "FILE \"disc.bin\" BINARY\n TRACK 01 AUDIO\n INDEX 01 00:00:00\n"
                                 " TRACK 02 MODE2/2352\n INDEX 00 00:00:31\n INDEX 01 00:01:31\n");
        folder.write("raw.bin", mixedData());
    }

    std::filesystem::path make(std::string_view arguments)
    {
        // Each call overwrites made.chd, so a test must finish with one file before it makes the
        // next.
        folder.run(concat("chdman ", arguments, " -np 2 -f -o made.chd"));
        return folder / "made.chd";
    }

    TemporaryFolder folder;
    Bytes track;
};

} // namespace

TEST_F(Chdman, TheDataTrackOfACdComesBackWithEachCodec)
{
    // An empty option leaves the choice of codecs to chdman. The last one makes hunks of 32
    // frames, 32 * 2448 = 78336 bytes.
    for (const char* options : {"-c cdlz", "-c cdzl", "-c cdfl", "", "-c none", "-hs 78336"}) {
        const Result<DiscImage> disc = openDiscImage(make(concat("createcd -i disc.cue ", options)));
        ASSERT_OK(disc) << options;
        EXPECT_EQ(disc->sectorSize, kRawSectorSize);
        EXPECT_TRUE(readAll(*disc->source) == track) << options;
    }
}

TEST_F(Chdman, AGamesDiscGivesTheSameFilesAsItsBin)
{
    folder.write("game.bin", smallDisc().build().image);
    folder.write("game.cue", sample::writeCueSheet("game.bin"));
    // The ISO 9660 index has to be read first, because the game's own file index is loaded from
    // the disc it returns.
    const DiscImage disc = readIso9660Index(openDiscImage(make("createcd -i game.cue")).value()).value();
    const DiscFileIndex index = loadDiscFileIndex(disc).value();
    EXPECT_EQ(disc.readFileExact(*index.find(4, 1)).value(), patternedBytes(3000));
    EXPECT_EQ(disc.readFileExact(*index.find(4, 3)).value(), patternedBytes(20000, 7));
    const u32 movie = index.movieExtent(0)->firstSector;
    // Picture and sound sectors alternate, so sector 3 of the movie is the sound of the second
    // pair, whose pattern starts at 1.
    EXPECT_EQ(disc.sectorData(movie + 3).value(), patternedBytes(2324, 1));
}

TEST_F(Chdman, PlainDataComesBackWithEachCodec)
{
    // Hunks hold two units of 2048 bytes, and the unit becomes the sector size of the image. The
    // last entry offers four codecs at once, so one file can mix them.
    for (const char* codec : {"zlib", "lzma", "huff", "flac", "none", "lzma,zlib,huff,flac"}) {
        const Result<DiscImage> disc = openDiscImage(make(concat("createraw -i raw.bin -hs 4096 -us 2048 -c ", codec)));
        ASSERT_OK(disc) << codec;
        EXPECT_EQ(disc->sectorSize, kSectorDataSize);
        EXPECT_TRUE(readAll(*disc->source) == mixedData()) << codec;
    }
}

// Short reads go through the cache of partly read hunks, long ones a hunk at a time on several threads; the raw
// track's sectors start in the middle of a hunk, behind its stored pregap.
TEST_F(Chdman, AnyRangeReadsAndNoneBeyondTheEnd)
{
    folder.write("mode1.cue", "FILE \"raw.bin\" BINARY\n TRACK 01 MODE1/2048\n INDEX 01 00:00:00\n");
    for (const auto& [cue, expected] : {std::pair{"disc.cue", track}, std::pair{"mode1.cue", mixedData()}}) {
        const DiscImage disc = openDiscImage(make(concat("createcd -i ", cue))).value();
        ASSERT_EQ(disc.source->size(), expected.size()) << cue;
        for (size_t i = 1; i <= 60; ++i) {
            // The step scatters the offsets, and the cube takes the lengths from 1 byte to 216,000
            // where enough is left. In the 614,400 bytes of mixedData, i = 6 reads 216 bytes at
            // 13,974.
            const size_t offset = i * 104'729 % expected.size();
            Bytes piece(std::min(i * i * i, expected.size() - offset));
            ASSERT_TRUE(disc.source->readAt(offset, piece));
            EXPECT_TRUE(std::ranges::equal(piece, ByteSpan(expected).subspan(offset, piece.size())))
                << cue << " " << offset;
        }
        // Two bytes still fit at the very end. One byte further on the read must fail as a whole,
        // not return the single byte that is there.
        std::array<u8, 2> two;
        EXPECT_TRUE(disc.source->readAt(expected.size() - 2, two));
        EXPECT_FALSE(disc.source->readAt(expected.size() - 1, two));
    }
}

TEST_F(Chdman, DamageEndsInASentenceOrAFailedReadAndNeverInOtherData)
{
    for (const char* arguments : {"createcd -i disc.cue", "createraw -i raw.bin -hs 4096 -us 2048 -c huff"}) {
        const Bytes file = readBytes(make(arguments));
        const Bytes sound = readAll(*openInMemory(file)->source);
        // std::get throws if the header was not read, so a bad file stops the test here.
        const size_t mapOffset = std::get<ChdHeader>(readChdHeader(*sample::makeMemorySource(file))).mapOffset;
        const auto accepts = [&](const Bytes& damaged) {
            const Result<DiscImage> disc = openInMemory(damaged);
            // Damage to the header or the track's description may give an image of another size,
            // which counts as refused. At the right size, a read must either fail or give the
            // sound bytes.
            const bool sameSize = disc.ok() && disc->source->size() == sound.size();
            const Bytes bytes = sameSize ? readAll(*disc->source) : Bytes{};
            EXPECT_TRUE(bytes.empty() || bytes == sound);
            return !bytes.empty();
        };
        EXPECT_GT(forEachMutation(file, accepts, {.cases = 120}), 0);
        // The map is a small part of the file that random damage would seldom reach, so a second
        // round aims at it.
        EXPECT_GT(forEachMutation(file, accepts, {.cases = 200, .focusOffset = mapOffset}), 0);
    }
}

TEST(Chd, BothZstandardCodecsRead)
{
    const Bytes data = makeData(Texture::Words, 4 * kSectorDataSize);
    EXPECT_EQ(readAll(*openInMemory(writeChd("zstd", data, encodeWithLibzstd(data, 9), kSectorDataSize))->source),
              data);

    sample::SectorWriter writer;
    writer.addFile(data);
    const Bytes sectors = writer.take();
    ByteWriter frames;
    for (size_t at = 0; at < sectors.size(); at += kRawSectorSize) {
        // Each sector is padded to a whole frame with 96 bytes of subchannel. The hunk's checksum
        // covers these too, so the decoder must restore both parts.
        frames.bytes(ByteSpan(sectors).subspan(at, kRawSectorSize));
        frames.alignTo(kSubchannelSectorSize);
    }
    // The first sector is stored without its sync pattern and parity.
    Bytes stripped = sectors;
    // The sync pattern is the first 12 bytes and the parity the last 276, from 2076 to 2351. The
    // decoder has to compute both again, or the hunk's checksum fails.
    std::fill_n(stripped.begin(), 12, 0);
    std::fill_n(stripped.begin() + 2076, 276, 0);
    const Bytes sectorStream = encodeWithLibzstd(stripped, 19);
    ByteWriter stored;
    // One bit for each frame, the lowest for the first, marks the sectors stripped this way. The
    // length of the sector stream follows in two bytes, enough for a hunk under 64 KB, and then
    // come the sector and subchannel streams.
    stored.write<u8>(0b0001);
    stored.writeBigEndian(sectorStream.size(), 2);
    stored.bytes(sectorStream);
    stored.bytes(encodeWithLibzstd(Bytes(4 * 96), 1));
    const Bytes file =
        writeChd("cdzs", frames.data(), stored.data(), kSubchannelSectorSize, "TRACK:1 TYPE:MODE2_RAW FRAMES:4");
    EXPECT_EQ(readAll(*openInMemory(file)->source), sectors);
}

TEST(Chd, AFileThatCannotBePlayedSaysWhy)
{
    // The version ends at byte 15, the fourth codec starts at 28, the data's size fills 32 to 39,
    // and byte 123 ends the parent's digest. A cut at 15 bytes loses part of the version, one at
    // 123 only the header's last byte. Nine frames do not fit the hunk's eight. A pregap of nine
    // fails too when its type starts with V, which says that it is stored, but passes without the
    // V because it then takes no room.
    const Bytes sound = writeCdChd("TRACK:1 TYPE:MODE1 FRAMES:8");
    const std::pair<Bytes, const char*> cases[] = {
        {sound, ""},
        {Bytes(sound.begin(), sound.begin() + 15), kDamaged},
        {Bytes(sound.begin(), sound.begin() + 123), kCutShort},
        {Bytes(sound.begin(), sound.end() - 1), kCutShort},
        {withByte(sound, 15, 4), "a CHD of an old version (chdman's copy command makes a new one of it)"},
        {withByte(sound, 28, 'x'), "a CHD packed in a way the game cannot unpack"},
        {withByte(sound, 123, 1),
         "a CHD that holds only its differences from another CHD, where the game needs a whole one"},
        // Billions of hunks, and then a few hundred, that the map does not back.
        {withByte(sound, 34, 0x20), kDamaged},
        {withByte(sound, 37, 0xFF), kDamaged},
        {withByte(sound, sound.size() - 1, sound.back() ^ 1), kDamaged},
        {writeChd("zlib", Bytes(2352), {}, 2352), "a CHD of something other than a CD"},
        {writeCdChd(""), "a CHD of a CD with no data track"},
        {writeCdChd("TRACK:1 TYPE:AUDIO FRAMES:8"), "a CHD of a CD with no data track"},
        {writeCdChd("TRACK:1 TYPE:MODE2_FORM_MIX FRAMES:8"),
         "a CHD whose data track keeps 2336 bytes of each sector, where the game reads 2352 or 2048"},
        {writeCdChd("TRACK:1a TYPE:MODE1 FRAMES:8"), kDamaged},
        {writeCdChd("TRACK:1 TYPE:MODE1 FRAMES:9"), kDamaged},
        {writeCdChd("TRACK:1 TYPE:MODE1 FRAMES:8 PREGAP:9 PGTYPE:VMODE1"), kDamaged},
        {writeCdChd("TRACK:1 TYPE:MODE1 FRAMES:8 PREGAP:9 PGTYPE:MODE1"), ""},
    };
    // An image that opens has an empty error, so the cases with "" are those that must succeed.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(openInMemory(cases[i].first).error(), cases[i].second) << "case " << i;
}

} // namespace corvath::test
