/*
 * Checks how a disc is recognised from its boot executable and how the file index and movie table
 * inside that executable are read. The cases build small executables in memory, cut, patch or
 * mutate them, and compare what the readers return, error sentences included. Digests are taken
 * from the very bytes under test, so a made-up executable can pass for a known release. The tables
 * are read through the image that makeExeImage gives, while checkKnownExecutable takes the file's
 * bytes directly.
 */
#include "Formats/MovieTableWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/TestFiles.h"
#include "base/ByteWriter.h"
#include "disc/SmallDisc.h"
#include "disc/identity/DiscIdentity.h"
#include "disc/identity/KnownDigestFiles.h"

#include <gmock/gmock.h>

#include <set>

namespace corvath::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// The text loads at 0x80010000 and follows a 2,048-byte header, so text offset n is file byte 2048
// + n; the tests below cut and change files by that sum.
Bytes executableOfSize(size_t textSize)
{
    sample::MemoryImage text(0x80010000);
    text.place("filler", 0x80010000, patternedBytes(textSize));
    return sample::writeExecutable(text);
}

KnownDigests knowing(std::string_view key, ByteSpan bytes)
{
    KnownDigests digests;
    digests.set(key, sha1(bytes));
    return digests;
}

TEST(ExeImage, GivesOnlyWhatLiesInsideTheText)
{
    Bytes file = executableOfSize(4096);
    file.resize(2048 + 100);
    const ExeImage executable = makeExeImage(file).value();
    EXPECT_EQ(executable.textSize, 100u);
    // Offset 0x62 is 98, so two bytes end exactly at 100. From 99 they would end at 101, and
    // nothing is given rather than the one byte that exists.
    EXPECT_THAT(executable.bytesAt(0x80010062, 2), ElementsAre(98, 99));
    EXPECT_TRUE(executable.bytesAt(0x80010063, 2).empty());
    EXPECT_TRUE(executable.bytesAt(0x8000FFFF, 1).empty());
    // Address plus length wraps round to 1 in 32 bits, so a check of the sum alone would let this
    // through.
    EXPECT_TRUE(executable.bytesAt(0xFFFFFFFF, 2).empty());
    EXPECT_EQ(readDiscFileIndex(executable, {}).error(), "the executable holds no file index");

    file.resize(2047);
    EXPECT_EQ(makeExeImage(file).error(), "not a PS-X EXE");
    EXPECT_EQ(makeExeImage(Bytes(4096)).error(), "not a PS-X EXE");
}

TEST(ExeImage, FindsTheBootLine)
{
    // White space around the key is ignored, backslashes become slashes, and the device and
    // version are cut off. A BOOT line that names nothing gives way to the next one; a lower-case
    // key, a longer key or a missing equals sign does not count.
    EXPECT_EQ(parseBootExecutableName("TCB = 4\r\n BOOT\t= cdrom:\\DIR\\A.EXE;1\r\n").value(), "DIR/A.EXE");
    EXPECT_EQ(parseBootExecutableName("BOOT=cdrom:\nBOOT=B.EXE;1").value(), "B.EXE");
    EXPECT_EQ(parseBootExecutableName("boot=A\nBOOT2=A\nBOOT").error(), "SYSTEM.CNF names no boot executable");
}

TEST(DiscIdentity, ComesFromTheNameAndTheDigest)
{
    using enum DiscRelease;
    const Bytes file = executableOfSize(2048);
    const auto identify = [&](std::string_view name, std::string_view key) {
        return checkKnownExecutable(name, file, knowing(key, file));
    };
    EXPECT_THAT(identify("SLUS_081.52", "executable.usa.disc1").value(),
                FieldsAre(UsaDisc1, 1, "Tessarine (USA) Disc 1", false, false, true));
    EXPECT_THAT(identify("SLPS_093.41", "executable.jpn.disc2").value(),
                FieldsAre(JpnDisc2, 2, "Tessarine (Japan) Disc 2", false, false, false));
    EXPECT_THAT(
        identify("SLUS_081.57", "executable.french.undub.disc2").value(),
        FieldsAre(UsaUndubDisc2, 2, "Tessarine (French translation, Japanese voices) Disc 2", true, false, false));
    EXPECT_EQ(identify("slus_081.52", "executable.usa.disc1").error(),
              "not a supported disc (boot executable slus_081.52)");
    EXPECT_EQ(identify("SLUS_081.57", "executable.usa.disc1").error(),
              "SLUS_081.57 is a supported disc, but this release of it is not (executable " + sha1Hex(sha1(file)) +
                  ")");
    EXPECT_EQ(tableReleaseOf(UsaUndubDisc2), UsaDisc2);
    EXPECT_EQ(tableReleaseOf(JpnDisc1), JpnDisc1);
}

TEST(DiscIdentity, APatchIsKnownWhateverItsIndexAndTailHold)
{
    const Bytes file = executableOfSize(0x3F000);
    Bytes normalised = file;
    // This clears text offsets 4 to 0x8003, where the index records lie. The directory table that
    // follows at 0x8004 still counts towards the digest.
    std::fill_n(&normalised[2048 + 4], 0x8000, 0);
    std::fill(normalised.begin() + 2048 + 0x3EABC, normalised.end(), 0);
    const KnownDigests digests = knowing("normalised.japanese_commands.disc1", normalised);

    EXPECT_THAT(
        checkKnownExecutable("SLUS_081.52", file, digests).value(),
        FieldsAre(DiscRelease::UsaDisc1, 1, "Tessarine (USA, patched, Japanese commands) Disc 1", true, true, true));
    // The first byte after the cleared index and the last before the cleared tail: both must still
    // count, or the cleared stretches have grown.
    for (const size_t offset : {0x8004, 0x3EABB}) {
        Bytes changed = file;
        ++changed[2048 + offset];
        EXPECT_TRUE(checkKnownExecutable("SLUS_081.52", changed, digests).failed());
    }
}

TEST(KnownDigests, TheGamesFolderIsLaidOverTheShippedFile)
{
    const TemporaryFolder folder;
    const std::string abc = "A9993E364706816ABA3E25717850C26C9CD0D89D";
    const std::string empty = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
    folder.write("Content/KnownDigests.txt", concat("a = ", abc, "\nb = ", abc, " # a note\nc =\n"));
    const auto own = folder.write("Games/KnownDigests.txt", concat("# Mine\r\na=", empty, "\r\nb =\nc = 12\n", abc));

    const LoadedDigests loaded = loadKnownDigests(folder / "Content", folder / "Games");
    EXPECT_TRUE(loaded.digests.recognises("a", {}));
    EXPECT_FALSE(loaded.digests.recognises("a", asBytes("abc")));
    EXPECT_TRUE(loaded.digests.recognises("b", asBytes("abc")));
    EXPECT_FALSE(loaded.digests.matches("c", {}));
    EXPECT_THAT(loaded.problems, ElementsAre(testing::StartsWith(concat(own, ": line 4 ")),
                                             testing::StartsWith(concat(own, ": line 5 "))));
    forEachMutation(readBytes(own), [](const Bytes& text) { return KnownDigests().addLines(asText(text)).empty(); });
}

TEST(KnownDigests, TheShippedFileNamesEveryKeyOfAKnownDisc)
{
    const std::string shipped = readText(CORVATH_CONTENT_FOLDER "/KnownDigests.txt");
    EXPECT_THAT(KnownDigests().addLines(shipped), testing::IsEmpty());

    // Its index and tail are zeros, so it is its own normalised form.
    sample::MemoryImage text(0x80010000);
    text.padTo(0x3F000);
    const Bytes file = sample::writeExecutable(text);
    // The set keeps views after the identity they came from is gone, so a label must refer to text
    // that outlives it.
    std::set<std::string_view> labels;
    for (const std::string_view line : splitLines(shipped)) {
        if (!line.starts_with("executable.") && !line.starts_with("normalised."))
            continue;
        const KnownDigests digests = knowing(trim(line.substr(0, line.find('='))), file);
        for (const char* name : {"SLUS_081.52", "SLUS_081.57", "SLPS_093.40", "SLPS_093.41"}) {
            if (const auto identity = checkKnownExecutable(name, file, digests); identity.ok())
                labels.insert(identity->label);
        }
    }
    EXPECT_EQ(labels.size(), 14u);
}

TEST(DiscFileIndex, ReadsSevenByteRecordsUpToTheEndMark)
{
    sample::MemoryImage text(0x80010000);
    // A record is a three-byte sector and a signed four-byte size, low byte first: 1, 2, 3 gives
    // 0x030201, and 0xFD, 255, 255, 255 gives -3. A sector of three 255s ends the list.
    text.place("records", 0x80010004, Bytes{1, 2, 3,      0xFD, 255, 255, 255, /**/ 9, 0, 0,        0,   1,
                                            0, 0, /**/ 7, 0,    0,   5,   0,   0,      0, /**/ 255, 255, 255});
    text.place("directories", 0x80018004, std::array<u16, 61>{0xFFFF, 0, 2, 3, 2});
    const DiscFileIndex index = readDiscFileIndex(makeExeImage(sample::writeExecutable(text)).value(), {}).value();
    EXPECT_THAT(index.records, ElementsAre(FieldsAre(0x030201u, -3), FieldsAre(9u, 256), FieldsAre(7u, 5)));

    // File f of a directory starting at s is record s + f - 2, so file 1 of directory 2 is record
    // 2 + 1 - 2 = 1. Where the next directory starts is not checked.
    EXPECT_EQ(index.find(2, 1), &index.records[1]);
    EXPECT_EQ(index.find(2, 2), &index.records[2]) << "reaches into directory 3";
    for (const auto& [directory, file] : {std::pair{2, 3}, {2, 0}, {2, -1}, {0, 1}, {1, 1}, {61, 1}})
        EXPECT_EQ(index.find(directory, file), nullptr) << directory << " " << file;
    EXPECT_EQ(index.locate(0), std::nullopt);
    // Directories 2 and 4 both start at 2, and the lower number wins. Record 5 goes to directory
    // 3, the nearest start below it, as file 5 - 3 + 2 = 4, though no such record was read.
    EXPECT_EQ(index.locate(1), (DiscFileName{2, 1}));
    EXPECT_EQ(index.locate(5), (DiscFileName{3, 4}));

    // The filler has no end mark, so the count stops the reading: 4,680 records take 32,760 bytes
    // and end short of the directory table.
    EXPECT_EQ(readDiscFileIndex(makeExeImage(executableOfSize(0x9000)).value(), {})->records.size(), 4680u);
}

TEST(DiscFileIndex, FindsTheMovies)
{
    // Movie sizes count 2,336 bytes to a sector: 23,360 makes 10, and 4,672 makes 2, so the range
    // ends at 1500 + 2 = 1502. The single sector at 9000 does not widen it.
    DiscFileIndex index{.records = {{0, -3}, {1000, 23360}, {2000, 0}, {1500, 4672}, {9000, 2336}}};
    index.directoryStarts[25] = 1;
    EXPECT_EQ(movieSectorRange(index.records), (SectorRange{1000, 1502}));
    EXPECT_EQ(index.movieExtent(0), (MovieExtent{1000, 10}));
    for (const s32 movie : {-1, 1, 3})
        EXPECT_EQ(index.movieExtent(movie), std::nullopt) << movie;
    EXPECT_EQ(movieSectorRange(std::span(index.records).first(1)), SectorRange{});
}

TEST(DiscFileIndex, AKnownExecutableHasSubtitlesAmongItsRecords)
{
    // These two lie either side of the lower limit: 200 + 24 = 224 is kept, 201 + 24 = 225 is
    // dropped.
    const SubtitleSegment wide{10, 20, 0, 200, 320, 24, 64};
    const SubtitleSegment tooLow{30, 40, 16, 201, 32, 24, 64};
    sample::DiscBuilder builder = smallDisc();
    // Record 280 begins at text offset 4 + 280 * 7 = 0x7AC, so this code lies where index records
    // would and, read as such, looks like files.
    builder.executable().place("code", 0x800107AC, Bytes(680, 1));
    sample::placeMovieTable(builder.executable(), {{7, 1990, {wide, tooLow}}, {8, 1991, {}}}, 1982, 0x80019000);
    const ExeImage executable = builder.open().executable;
    const ByteSpan text = ByteSpan(executable.bytes).subspan(2048);

    const DiscFileIndex unknown = readDiscFileIndex(executable, {}).value();
    EXPECT_TRUE(unknown.movies.empty());
    EXPECT_TRUE(unknown.records[280].holdsFile());

    // With the text's digest known, records from 280 on are blanked and the movie table is read.
    // Movie 8 has no segments and is left out.
    const DiscFileIndex second = readDiscFileIndex(executable, knowing("subtitled_text.2", text)).value();
    for (const size_t record : {280, 376, 381})
        EXPECT_EQ(second.records[record], DiscFileRecord{}) << record;
    EXPECT_THAT(second.movies, ElementsAre(FieldsAre(7, 1990, ElementsAre(wide))));
    EXPECT_EQ(second.translationFieldRecord(), nullptr);

    builder.addTextDigest("subtitled_text.3");
    const DiscFileIndex third = builder.open().index;
    EXPECT_EQ(third.recordBase, 1982u);
    EXPECT_EQ(third.translationFieldRecord(), &third.records[383]);

    // The movie table is read directly, because a changed text no longer matches its digest and
    // the index would then skip the table.
    const auto read = [](const Bytes& file) {
        const Result<ExeImage> damaged = makeExeImage(file);
        return damaged.ok() && !readMovieTable(*damaged).empty();
    };
    EXPECT_GT(forEachMutation(executable.bytes, read, {.focusOffset = 2048 + 0x9000, .focusLength = 80}), 0);
}

} // namespace
} // namespace corvath::test
