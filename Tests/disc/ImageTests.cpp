/*
 * Checks the path from an image file to the bytes of a file on the disc: opening a source, finding
 * the sector layout or taking it from a cue sheet, reading sectors, and walking the ISO 9660 tree.
 * Images come from the small sample disc, are rearranged or damaged in memory or in a temporary
 * folder, and are read back against known patterns. makeDiscImage gives sectors alone;
 * readIso9660Index must follow before files can be looked up by name or through the index.
 * Refusals are compared by their whole sentence in most places, so the wording is part of what is
 * tested.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/ByteWriter.h"
#include "disc/SmallDisc.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/Iso9660.h"
#include "disc/image/CueSheet.h"
#include "disc/image/FileSource.h"
#include "disc/image/ImageFile.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <thread>

namespace corvath::test {
namespace {

// Each sector grows from 2,352 to 2,448 bytes. The input must be a whole number of raw sectors,
// since first(2352) may not reach past its end. The filler is not zero, so a reader that steps by
// the wrong length meets bytes that stand out.
Bytes withSubchannel(ByteSpan raw)
{
    ByteWriter out;
    for (; !raw.empty(); raw = raw.subspan(2352)) {
        out.bytes(raw.first(2352));
        out.fill(96, 0x55);
    }
    return out.take();
}

Bytes behind(size_t filler, ByteSpan bytes)
{
    ByteWriter out;
    out.fill(filler, 0x33);
    out.bytes(bytes);
    return out.take();
}

TEST(DiscImage, EveryKindOfImageGivesTheSameFiles)
{
    const Bytes raw = smallDisc().build().image;
    const TemporaryFolder folder;
    folder.write("raw.img", raw);
    folder.write("data.bin", sample::dataOnlyImage(raw));
    folder.write("sub.iso", withSubchannel(raw));
    folder.write("plain.CUE", sample::writeCueSheet("raw.img"));
    // CDG gives no sector size, so the layout has to be found from the file itself. The start at
    // sector 9 then has no effect: the disc is still read from the file's first byte, with its
    // full sector count.
    folder.write("unsized.cue", "FILE sub.iso BINARY\nTRACK 1 CDG\nINDEX 01 00:00:09");
    folder.write("late.bin", behind(2 * 2352, raw));
    // The audio track is passed over for the data track, whose start of two frames skips the two
    // filler sectors, 2 * 2352 bytes. The last sheet does the same with one sector of 2,448.
    folder.write("late.cue", "FILE late.bin BINARY\nTRACK 1 AUDIO\nTRACK 2 MODE2/2352\nINDEX 01 00:00:02");
    folder.write("latesub.bin", behind(2448, withSubchannel(raw)));
    folder.write("latesub.cue", "FILE latesub.bin BINARY\nTRACK 1 MODE2/2448\nINDEX 01 00:00:01");

    for (const std::string name :
         {"raw.img", "data.bin", "sub.iso", "plain.CUE", "unsized.cue", "late.cue", "latesub.cue"}) {
        SCOPED_TRACE(name);
        const DiscImage disc = readIso9660Index(openDiscImage(folder / name).value()).value();
        // Subchannel bytes are stepped over and are not part of the sector size, so the 2,448-byte
        // images report 2352 as well.
        EXPECT_EQ(disc.sectorSize, name == "data.bin" ? 2048u : 2352u);
        EXPECT_EQ(disc.sectorCount, raw.size() / 2352);
        const DiscFileIndex index = loadDiscFileIndex(disc).value();
        EXPECT_EQ(disc.readFileExact(*index.find(4, 1)).value(), patternedBytes(3000));
        EXPECT_EQ(disc.readFileExact(*index.find(4, 3)).value(), patternedBytes(20000, 7));
        // The exact read cuts the file to its 3,000 bytes; this one gives the whole sectors that
        // hold it, 2 * 2048.
        EXPECT_EQ(disc.readFile(*index.find(4, 1))->size(), 4096u);
    }
}

TEST(DiscImage, SaysWhyAFileCannotBeOpened)
{
    const TemporaryFolder folder;
    const auto bin = folder.write("a.bin", "short");
    const auto errorOfSheet = [&](std::string_view text) { return openDiscImage(folder.write("a.cue", text)).error(); };
    EXPECT_EQ(errorOfSheet("FILE a.bin\nTRACK 1 AUDIO"), concat(folder / "a.cue", " has no data track"));
    EXPECT_EQ(errorOfSheet("FILE a.bin\nTRACK 1 MODE2/2336"), concat(bin, ": unsupported sector size 2336"));
    EXPECT_EQ(errorOfSheet(""), concat(folder / "a.cue", ": the sheet has no tracks"));
    EXPECT_EQ(openDiscImage(folder / "b.cue").error(), concat("cannot open ", folder / "b.cue"));
    EXPECT_THAT(openDiscImage(folder / "b.iso").error(), testing::StartsWith("cannot read the size of "));

    const auto file = openFileSource(bin).value();
    Bytes byte(1);
    // The file is five bytes long: reading nothing at its end succeeds, and one byte more fails.
    // At the highest offset, offset plus length wraps to 0, so the sum alone cannot decide.
    EXPECT_TRUE(file->readAt(5, {}));
    EXPECT_FALSE(file->readAt(5, byte));
    EXPECT_FALSE(file->readAt(~u64{0}, byte));
}

TEST(DiscImage, ReadsAFileFromManyThreadsAtOnceInShortAndLongPieces)
{
    Bytes bytes(1 << 20);
    std::mt19937 random(5);
    std::ranges::generate(bytes, [&] { return static_cast<u8>(random()); });
    const TemporaryFolder folder;
    const auto path = folder.write("a.bin", bytes);
    const auto file = openFileSource(path).value();

    // Pieces on both sides of the length from which a read leaves the file's buffer.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (u32 reader = 0; reader < 8; ++reader) {
        // The reader number is captured by value because the loop goes on changing it while the
        // threads run. Each thread has its own generator, as a shared one would be a data race,
        // and failures go into an atomic count that is checked after the join.
        readers.emplace_back([&, reader] {
            std::mt19937 pick(reader);
            for (int i = 0; i < 200; ++i) {
                // A third of the pieces are 1 to 4,096 bytes long, the others 4,096 to 64,095. The
                // offset is drawn so that a piece ends within the file, so no failure is expected
                // here.
                const size_t size = i % 3 == 0 ? pick() % 4096 + 1 : pick() % 60000 + 4096;
                const size_t offset = pick() % (bytes.size() - size + 1);
                Bytes piece(size);
                if (!file->readAt(offset, piece) || !std::ranges::equal(piece, ByteSpan(bytes).subspan(offset, size)))
                    ++wrong;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);

    // A file cut short after it was opened fails the read of what it no longer has.
    std::filesystem::resize_file(path, 100000);
    Bytes piece(8192);
    // The first two reads would end at 104,192 and 101,000, past the new end of 100,000, one with
    // a long piece and one with a short. The third ends at 98,192 and must still work after those
    // failures.
    EXPECT_FALSE(file->readAt(96000, piece));
    EXPECT_FALSE(file->readAt(99000, std::span(piece).first(2000)));
    EXPECT_TRUE(file->readAt(90000, piece));
    EXPECT_TRUE(std::ranges::equal(piece, ByteSpan(bytes).subspan(90000, 8192)));
}

// Only a read that the system interrupted is tried again: an error number left over from before neither repeats a
// read that worked nor one that reached the end, and a read that fails for any other cause fails at once.
TEST(DiscImage, AFileReadIsTriedAgainOnlyWhenTheSystemInterruptedIt)
{
    const Bytes bytes = patternedBytes(20000, 3);
    const TemporaryFolder folder;
    const auto path = folder.write("a.bin", bytes);
    const auto file = openFileSource(path).value();
    Bytes piece(8192);
    errno = EINTR;
    EXPECT_TRUE(file->readAt(10000, piece));
    EXPECT_TRUE(std::ranges::equal(piece, ByteSpan(bytes).subspan(10000, 8192)));
    std::filesystem::resize_file(path, 12000);
    errno = EINTR;
    // The read would end at 18,192 in a file of 12,000 bytes. A loop that looked at the error
    // number alone would take this end of file for an interruption and never finish.
    EXPECT_FALSE(file->readAt(10000, piece));

    // A folder opens as a stream on this system, and every read of it fails.
    std::FILE* stream = std::fopen(folder.path().c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    // The stated size of 20,000 lets both reads past the range check, so that the failure comes
    // from the stream itself, for a short piece and a long one.
    const FileSource unreadable(stream, 20000);
    for (const size_t size : {size_t{100}, size_t{8192}})
        EXPECT_FALSE(unreadable.readAt(0, std::span(piece).first(size))) << size;
}

TEST(DiscImage, StreamsSectorsByTheirModeAndForm)
{
    const sample::OpenedDisc disc = smallDisc().open();
    const u32 first = disc.index.movieExtent(0)->firstSector;
    EXPECT_EQ(disc.image.sectorData(first).value(), patternedBytes(2048));
    EXPECT_EQ(disc.image.sectorData(first + 3).value(), patternedBytes(2324, 1));
    EXPECT_EQ(disc.image.sectorHeader(first + 1).value(), (SectorHeader{2, 1, 2, Flags<Submode>::fromBits(0x24), 5}));

    // In Mode 1 the bytes of the subheader are data, here with the Form 2 bit set.
    Bytes mode1 = behind(16, patternedBytes(2336 + 100, 0x20));
    // Byte 18, where a Mode 2 sector has its submode, holds 0x20 + 2 = 0x22 here. Taken as a
    // submode it would make this a Form 2 sector of 2,324 bytes, so the mode must be looked at
    // first. The 100 bytes beyond the first 2,352 do not make a second sector.
    mode1[15] = 1;
    const DiscImage plain = makeDiscImage(sample::makeMemorySource(mode1), 2352, 0);
    EXPECT_EQ(plain.sectorData(0).value(), patternedBytes(2048, 0x20));
    EXPECT_EQ(plain.readSectors(0, 10).value(), patternedBytes(10, 0x20));
    EXPECT_EQ(plain.sectorHeader(0).value(), (SectorHeader{1, 0, 0, Submode::Data, 0}));
    EXPECT_EQ(plain.sectorHeader(1).error(), "cannot read sector 1");
}

TEST(DiscImage, CountsTheSectorsReadThatTheirCheckCodesFindDamaged)
{
    Bytes raw = smallDisc().build().image;
    const auto open = [](const Bytes& image, u32 sectorSize) {
        return readIso9660Index(makeDiscImage(sample::makeMemorySource(image), sectorSize, 0)).value();
    };
    const DiscImage intact = open(raw, 2352);
    const DiscFileIndex index = loadDiscFileIndex(intact).value();
    const u32 file = index.find(4, 3)->firstSector;
    const u32 sound = index.movieExtent(0)->firstSector + 1;
    EXPECT_OK(intact.readFile(*index.find(4, 3)));
    EXPECT_OK(intact.sectorData(sound));
    EXPECT_EQ(intact.damagedSectors->count, 0u);

    // Data starts 24 bytes into a Mode 2 sector, after the sync pattern, header and subheader.
    // This flips byte 2 * 2048 + 100 of the file, and the next line flips a byte in a movie
    // sector.
    raw[(file + 2) * 2352 + 24 + 100] ^= 1;
    raw[sound * 2352 + 24 + 100] ^= 1;
    const DiscImage damaged = open(raw, 2352);
    // Copies of an image share one damage count, so what is read through the copy shows in the
    // original. Damage does not fail a read: the changed byte is handed over as it is.
    const DiscImage copy = damaged;
    EXPECT_EQ(copy.readFileExact(*index.find(4, 3))->at(2 * 2048 + 100), patternedBytes(20000, 7)[2 * 2048 + 100] ^ 1);
    EXPECT_OK(copy.sectorData(sound));
    EXPECT_EQ(damaged.damagedSectors->count, 2u);
    EXPECT_EQ(damaged.damagedSectors->first, file + 2);

    // An image of the data alone has no codes to go by.
    const DiscImage data = open(sample::dataOnlyImage(raw), 2048);
    EXPECT_OK(data.readFile(*index.find(4, 3)));
    EXPECT_EQ(data.damagedSectors->count, 0u);
}

TEST(DiscImage, ReadsARunIntoTheCallersBufferAsIntoItsOwn)
{
    Bytes raw = smallDisc().build().image;
    // Sector 20 lies within the run of five that starts at 17.
    raw[20 * 2352 + 24 + 5] ^= 1;
    for (const auto& [image, sectorSize] : {std::pair{raw, 2352u}, std::pair{sample::dataOnlyImage(raw), 2048u}}) {
        const DiscImage disc = makeDiscImage(sample::makeMemorySource(image), sectorSize, 0);
        // The buffer has to hold the sectors as stored, 5 * 2352 = 11,760 bytes for a raw image,
        // although the run that comes back is 10,239 bytes long.
        Bytes buffer(disc.storedBytes(5 * 2048 - 1));
        EXPECT_EQ(buffer.size(), 5u * sectorSize);
        const Result<std::span<const u8>> run = disc.readSectorsInto(17, 5 * 2048 - 1, buffer);
        ASSERT_OK(run);
        EXPECT_TRUE(std::ranges::equal(*run, *disc.readSectors(17, 5 * 2048 - 1))) << sectorSize;
        // Both reads met the damaged sector.
        EXPECT_EQ(disc.damagedSectors->count, sectorSize == 2352 ? 2u : 0u);
        // One byte more than five sectors of data needs a sixth, which is refused before anything
        // is read into a buffer too small for it.
        EXPECT_EQ(disc.readSectorsInto(17, 5 * 2048 + 1, buffer).error(),
                  "a run of 6 sectors does not fit the buffer it is read into");
        EXPECT_EQ(disc.readSectorsInto(disc.sectorCount - 1, 4096, buffer).error(),
                  concat("cannot read sector ", disc.sectorCount));
    }
}

TEST(DiscImage, NamesTheFirstSectorThatIsMissing)
{
    const auto source = sample::makeMemorySource(Bytes(10 * 2048 + 100));
    const DiscImage disc = makeDiscImage(source, 2048, 0);
    // Ten whole sectors are numbered 0 to 9, and the 100 bytes left over are not an eleventh. The
    // run starts on a good sector, so the error names the second one.
    EXPECT_EQ(disc.readSectors(9, 4096).error(), "cannot read sector 10");
    EXPECT_EQ(disc.readSectors(0xFFFFFFFF, 4096).error(), "cannot read sector 4294967295");
    EXPECT_EQ(disc.sectorHeader(10).error(), "sector 10 is outside the image");
    EXPECT_EQ(disc.readFile({7, -3}).error(), "index record at sector 7 holds no file");
    // A run of no bytes touches no sector, so it succeeds even past the end.
    EXPECT_OK(disc.readSectors(99, 0));
    // A start beyond the end of the source leaves no sectors, not a count wrapped below zero.
    EXPECT_EQ(makeDiscImage(source, 2048, 1 << 20).sectorCount, 0u);
}

constexpr std::string_view kTwoFileSheet = "REM a note\r\nFILE \"A game (1).bin\" BINARY\r\n  TRACK 01 MODE1/2048\r\n"
                                           "INDEX 00 00:00:00\r\nINDEX 01 01:02:03\r\n"
                                           "FILE b.bin BINARY\r\nTRACK\t02 AUDIO\r\nTRACK 3 MODE2/";

TEST(CueSheet, ReadsFilesTracksAndStarts)
{
    using testing::FieldsAre;
    // INDEX 01 sets the start, not INDEX 00: 01:02:03 is (60 + 2) * 75 + 3 = 4653 frames. Audio
    // counts as 2,352 bytes a sector, a mode without a number gives size 0, and a track without an
    // index starts at 0.
    EXPECT_THAT(parseCueSheet(kTwoFileSheet, "/rips").value(),
                testing::ElementsAre(FieldsAre(1u, "MODE1/2048", "/rips/A game (1).bin", 2048u, 4653u),
                                     FieldsAre(2u, "AUDIO", "/rips/b.bin", 2352u, 0u),
                                     FieldsAre(3u, "MODE2/", "/rips/b.bin", 0u, 0u)));
}

TEST(CueSheet, NamesTheMalformedLine)
{
    // Blank lines count towards the line number. A TRACK needs a FILE before it and an INDEX needs
    // a TRACK; 4294967296 is one more than 32 bits hold; a time needs all three fields, even for
    // INDEX 00. Keywords in lower case are passed over, not reported, which leaves the sheet
    // without tracks.
    const std::pair<const char*, const char*> cases[] = {
        {"\n\nTRACK 01 AUDIO", "malformed TRACK on line 3"},
        {"FILE a\nTRACK 01", "malformed TRACK on line 2"},
        {"FILE a\nTRACK 4294967296 AUDIO", "malformed TRACK on line 2"},
        {"FILE a\nINDEX 01 00:00:00", "malformed INDEX on line 2"},
        {"FILE a\nTRACK 1 AUDIO\nINDEX 01 00:02", "malformed INDEX on line 3"},
        {"FILE a\nTRACK 1 AUDIO\nINDEX 00 00::00", "malformed INDEX on line 3"},
        {"file a\ntrack 01 mode2/2352", "the sheet has no tracks"},
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(parseCueSheet(text, "").error(), sentence) << text;
    EXPECT_GT(
        forEachMutation(asBytes(kTwoFileSheet), [](const Bytes& text) { return parseCueSheet(asText(text), "").ok(); }),
        0);
}

TEST(Iso9660, ReadsWhatGenisoimageWrites)
{
    const TemporaryFolder folder;
    folder.write("tree/A/B/DEEP.BIN", patternedBytes(5000));
    for (int i = 0; i < 80; ++i) // More than one sector of records.
        folder.write(concat("tree/MANY/FILE", i, ".TXT"), concat("text ", i));
    folder.run("genisoimage -quiet -XA -o disc.iso tree");

    const DiscImage disc = readIso9660Index(openDiscImage(folder / "disc.iso").value()).value();
    // The 81 files and the folders A, A/B and MANY: folders are listed too.
    EXPECT_EQ(disc.isoFiles.size(), 84u);
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(asText(readDiscFileByName(disc, concat("many/file", i, ".txt")).value()), concat("text ", i));
    // A lookup ignores case, takes either slash, and drops a leading slash and the version.
    EXPECT_EQ(readDiscFileByName(disc, "\\a\\b\\DEEP.BIN;1").value(), patternedBytes(5000));
    EXPECT_EQ(readDiscFileByName(disc, "a/b").error(), "A/B is not a Form 1 data file");
    EXPECT_EQ(readBootExecutableName(disc).error(), "not a PlayStation disc: SYSTEM.CNF is not on the disc");

    IsoFileEntry deep = *findIsoFile(disc, "A/B/DEEP.BIN");
    EXPECT_EQ(deep.xaAttributes & 0xF800, 0x0800) << "Form 1";
    const Bytes whole = patternedBytes(5000);
    // The range crosses the sector boundary at 4096. The next one would end at 5001, one byte past
    // the file.
    EXPECT_EQ(readForm1File(disc, deep, 4000, 200).value(), Bytes(whole.begin() + 4000, whole.begin() + 4200));
    EXPECT_EQ(readForm1File(disc, deep, 4000, 1001).error(), "range outside A/B/DEEP.BIN");
    // The entry is a copy, so marking it as other than plain Form 1 leaves the disc's own list
    // alone.
    deep.xaAttributes |= 0x1000;
    EXPECT_EQ(readIsoFile(disc, deep).error(), "A/B/DEEP.BIN is not a Form 1 data file");
}

Result<DiscImage> readTree(const Bytes& iso)
{
    return readIso9660Index(makeDiscImage(sample::makeMemorySource(iso), 2048, 0));
}

TEST(Iso9660, RefusesADamagedTree)
{
    const Bytes sound = sample::dataOnlyImage(smallDisc().build().image);
    // The root directory is in sector 20. Its first two records, for itself and its parent, take
    // 34 bytes each, so the third is the first file's. In a record the sector is at offset 2, the
    // length at 10 and the flags at 25, where 2 marks a folder.
    const size_t firstFile = 20 * 2048 + 2 * 34;
    const auto withFolderAt = [&](u32 sector) {
        Bytes iso = sound;
        storeAt<u32>(iso, firstFile + 2, sector);
        storeAt<u32>(iso, firstFile + 10, 2048);
        iso[firstFile + 25] = 2;
        return readTree(iso).error();
    };
    // Sector 20 is the root itself, so the altered folder contains itself, and the walk must stop
    // by its own limit. Sector 9000 is past the end of the image, and the error names the folder
    // being read.
    EXPECT_EQ(withFolderAt(20), "directory tree is too deep or cyclic");
    EXPECT_EQ(withFolderAt(9000), "cannot read directory SLUS_081.52: cannot read sector 9000");
    EXPECT_EQ(readTree(Bytes(20 * 2048)).error(), "no ISO 9660 primary volume descriptor");

    const auto read = [](const Bytes& iso) {
        const Result<DiscImage> disc = readTree(iso);
        return disc.ok() && loadDiscFileIndex(*disc).ok();
    };
    // The root directory's record is 34 bytes at offset 156 of the volume descriptor, so 190 bytes
    // reach exactly to its end.
    EXPECT_GT(forEachMutation(sound, read, {.focusOffset = 16 * 2048, .focusLength = 190}), 0);
    EXPECT_GT(forEachMutation(sound, read, {.focusOffset = 20 * 2048, .focusLength = 160}), 0);
    EXPECT_GT(forEachMutation(sound, read, {.focusOffset = 21 * 2048, .focusLength = 32}), 0);
}

} // namespace
} // namespace corvath::test
